/*
 * Builds a column of thumbnails that load their own pictures, and shows the selected one large. A
 * thumbnail's available flag drives the rest: until it is set, the selected url and path read as
 * empty, so no large picture is made and save and share do nothing. An arriving picture calls back
 * into the overlay, which selects the current index again and so redraws the large picture. The
 * selection lives in the thumbnails' own flags, and indexes count from 1.
 */
#include "app/sceneWidgets/AIDoodle/DoodleImagesUI.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/AIDoodle/DoodleImageManager.hpp"
#include "app/sceneWidgets/AIDoodle/ShareDoodleImage.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ButtonUtility.hpp"
#include "app/utilities/PhotoLibrary.hpp"
#include "app/utilities/device.hpp"
#include "engine/display/Mask.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

DoodleThumbnail::DoodleThumbnail(const WidgetContext& context, std::string url, int index,
                                 std::function<void()> onArrived)
    : WidgetGroup(context.runtime),
      context_(context),
      url_(std::move(url)),
      imgPath_(AIDoodleController::getDoodleFilePathFromUrl(url_)),
      index_(index),
      onArrived_(std::move(onArrived)) {
  id = "doodle_thumb_" + std::to_string(index);
  xScale = yScale = kScale;
  spinner_ = Spinner::getSpinner(context);
  outline_ = std::make_shared<engine::Image>("assets/ai_doodle/small_outline.png", kSize, kSize);
  outline_->isVisible = false;
  // Runs after the spinner is made, because a stored picture drops it again; spinner_ is then null
  // and the next step inserts none.
  showPicture();
  if (spinner_) {
    insert(spinner_);
    spinner_->show();
  }
  insert(outline_);
}

// Called on construction and again when the file is there: it replaces the white placeholder with
// the picture. Both go in at index 0, which keeps them under the spinner and the outline.
void DoodleThumbnail::showPicture() {
  if (picture_) picture_->removeSelf();
  engine::Files& files = context_.platform->files();
  if (files.exists(imgPath_)) {
    auto img = std::make_shared<engine::Image>(imgPath_, kSize, kSize);
    img->id = id + "_image";
    picture_ = img;
    available_ = true;
    if (spinner_) {
      spinner_->hide();
      spinner_.reset();
    }
  } else {
    auto square = std::make_shared<engine::Rect>(kSize, kSize);
    square->setFillColor({1, 1, 1, 1});
    picture_ = square;
    available_ = false;
  }
  picture_->setMask(std::make_shared<engine::Mask>(files, "assets/ai_doodle/small_mask.png"));
  insert(0, picture_);
}

void DoodleThumbnail::fetch() {
  if (available_) return;
  // The file can have appeared since the last look, for instance through another request for the
  // same url, so the disk is checked again before a download starts.
  if (context_.platform->files().exists(imgPath_)) {
    showPicture();
    if (onArrived_) onArrived_();
    return;
  }
  DoodleImageManager::init(AIDoodleBinding::from(context_), url_,
                           tasks().guard([this](const DoodleImageResult& r) {
                             if (r.success && !r.fileName.empty()) {
                               showPicture();
                               if (onArrived_) onArrived_();
                             } else {
                               // A retry re-enters fetch from the top, with the disk check first;
                               // there is no limit on the number of tries.
                               tasks().timer(kRetryMs, [this] { fetch(); });
                             }
                           }));
}

void DoodleThumbnail::setSelected(bool on) {
  selected_ = on;
  outline_->isVisible = on;
}

DoodleImagesUI::DoodleImagesUI(const WidgetContext& context, std::vector<DoodleImageRecord> imagesData,
                               PhaseCallback callback)
    : WidgetGroup(context.runtime), context_(context), callback_(std::move(callback)) {
  id = kId;
  const Geometry& g = context.geometry;
  auto dim = engine::make<engine::Rect>(this, g._WC, g._HC);
  dim->setFillColor({0, 0, 0, 0.6f});
  // Returning true for touches and taps keeps them from reaching what lies under the overlay.
  dim->addTouchListener([](const engine::TouchEvent&) { return true; });
  dim->addTapListener([](const engine::TapEvent&) { return true; });

  board_ = engine::make<engine::Group>(this);
  board_->id = "doodle_images_board";
  engine::make<engine::Image>(board_.get(), "assets/ai_doodle/board/images_board.png", 860, 610);
  auto list = engine::make<engine::Group>(board_.get());
  list->id = "doodle_thumbnail_list";
  const float scaled = DoodleThumbnail::kSize * DoodleThumbnail::kScale;
  // The column's centre in board coordinates: the 860 wide board starts at -430, the margin is 20
  // and half a scaled thumbnail is 148 * 0.88 / 2 = 65.12, which gives -344.88.
  list->setPosition(-430 + 20 + scaled / 2, 0);
  const int n = static_cast<int>(imagesData.size());
  for (int i = 0; i < n; ++i) {
    auto t = std::make_shared<DoodleThumbnail>(context, imagesData[i].url, i + 1, [this] {
      // Selecting the current index again leaves the choice as it was and rebuilds the large
      // picture, which matters when the arrival is the selected one.
      if (built_) changeSelection(getSelectedIndex());
    });
    // Centres the column on 0 for any count: four thumbnails stand at -222, -74, 74 and 222. The
    // step is the unscaled 148 while each is drawn 130.24 high, so 17.76 is left between them.
    t->setPosition(0, (i - (n - 1) / 2.0f) * DoodleThumbnail::kSize);
    t->addTouchListener([this, i](const engine::TouchEvent& e) {
      if (e.phase == engine::TouchEvent::Ended) changeSelection(i + 1);
      return true;
    });
    list->insert(t);
    thumbs_.push_back(t);
  }
  auto save = ButtonUtility::newSquareButton(context.touch, context.fonts, "download",
                                             "assets/ai_doodle/buttons/download_btn.png", 70, [this] {
                                               // Both checks are needed before large_ is
                                               // dereferenced: it is null whenever no picture could
                                               // be shown.
                                               if (getSelectedImgPath().empty() || !large_) return;
                                               saveToPhotoLibrary(context_, *large_);
                                             });
  save->setPosition(375, 40);
  board_->insert(save);
  auto share = ButtonUtility::newSquareButton(context.touch, context.fonts, "share",
                                              "assets/ai_doodle/buttons/share_btn.png", 70, [this] {
                                                const std::string path = getSelectedImgPath();
                                                if (!path.empty()) shareDoodleImage(context_, path);
                                              });
  share->setPosition(375, -40);
  board_->insert(share);
  auto close = ButtonUtility::newSquareButton(context.touch, context.fonts, kClose,
                                              "assets/ai_doodle/buttons/cross_btn.png", 102, [this] {
                                                PhaseEvent e{kClose, this};
                                                if (callback_) callback_(e);
                                              });
  if (context.device.is_iPad)
    close->setPosition(-440, -295);
  else
    close->setPosition(-470, -265);
  insert(close);

  // The selection comes before showLarge, which reads it. With no records nothing is selected, and
  // showLarge finds an empty url and makes no picture.
  if (!thumbs_.empty()) thumbs_[0]->setSelected(true);
  showLarge();
  for (auto& t : thumbs_) t->fetch();
  built_ = true;
}

std::shared_ptr<DoodleImagesUI> DoodleImagesUI::init(const WidgetContext& context,
                                                     std::vector<DoodleImageRecord> imagesData,
                                                     PhaseCallback callback) {
  return std::shared_ptr<DoodleImagesUI>(
      new DoodleImagesUI(context, std::move(imagesData), std::move(callback)));
}

void DoodleImagesUI::stop() {
  // Retry timers and guarded answers belong to each thumbnail's own tasks(), so every thumbnail is
  // stopped as well as the overlay.
  for (auto& t : thumbs_) t->stop();
  WidgetGroup::stop();
}

// Takes an index from 1; 0 or one past the count gives null, which the getters below test for.
DoodleThumbnail* DoodleImagesUI::thumbnail(int index) const {
  return index >= 1 && index <= static_cast<int>(thumbs_.size()) ? thumbs_[index - 1].get() : nullptr;
}

// An index outside the column clears every flag: after changeSelection(9) with four thumbnails no
// outline shows, and getSelectedIndex falls back to 1.
void DoodleImagesUI::changeSelection(int index) {
  for (size_t i = 0; i < thumbs_.size(); ++i) thumbs_[i]->setSelected(static_cast<int>(i) + 1 == index);
  showLarge();
}

int DoodleImagesUI::getSelectedIndex() const {
  for (size_t i = 0; i < thumbs_.size(); ++i)
    if (thumbs_[i]->getSelected()) return static_cast<int>(i) + 1;
  return 1;
}

// Empty while the selected picture has not arrived, and also when there are no thumbnails.
std::string DoodleImagesUI::getSelectedUrl() const {
  const DoodleThumbnail* t = thumbnail(getSelectedIndex());
  return t && t->isImageAvailable() ? t->url() : "";
}

std::string DoodleImagesUI::getSelectedImgPath() const {
  const DoodleThumbnail* t = thumbnail(getSelectedIndex());
  return t && t->isImageAvailable() ? t->imgPath() : "";
}

// The old picture goes first, so choosing a thumbnail that is still loading leaves the space empty
// and does not keep showing the previous choice.
void DoodleImagesUI::showLarge() {
  if (large_) {
    large_->removeSelf();
    large_.reset();
  }
  if (getSelectedUrl().empty()) return;
  large_ = std::make_shared<engine::Image>(getSelectedImgPath(), 566, 566);
  large_->id = kLargeId;
  large_->setMask(
      std::make_shared<engine::Mask>(context_.platform->files(), "assets/ai_doodle/large_mask.png"));
  large_->setPosition(45, 10);
  // Index 1 puts it directly above the board's own picture and below the thumbnail list and the
  // buttons.
  board_->insert(1, large_);
}

}  // namespace app
