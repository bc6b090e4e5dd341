/*
 * Shows stored doodles as tiles in a sideways scroll, and a single picture enlarged over a dimmed
 * screen. The scroll creates its tiles at once but fetches nothing until requestImages, after
 * which step loads them one at a time. Each tile replaces its spinner with the picture or a
 * not-found text, and only a tile with a picture reports a press to the callback. The enlarged
 * view works from a file path and offers close, share and save buttons.
 */
#include "app/sceneWidgets/AIDoodle/DoodleHistory.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/AIDoodle/ShareDoodleImage.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ButtonUtility.hpp"
#include "app/utilities/PhotoLibrary.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Mask.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Fonts.hpp"

namespace app {

// fileName_ is made from url_ because the parameter has already been moved from. For that, url_
// must be declared before fileName_ in the class.
DoodleHistoryTile::DoodleHistoryTile(const WidgetContext& context, std::string url, int index)
    : WidgetGroup(context.runtime),
      context_(context),
      url_(std::move(url)),
      fileName_(AIDoodleController::getDoodleFilePathFromUrl(url_)) {
  id = "history_tile_" + std::to_string(index);
  auto frame = engine::make<engine::Image>(this, "assets/ai_doodle/history_frame.png", kSize, kSize);
  frame->id = id + "_frame";
  spinner_ = Spinner::getSpinner(context);
  insert(spinner_);
  spinner_->show();
  notFound_ = engine::make<engine::Text>(this, context.fonts, "Image Not Found",
                                         engine::Fonts::kSystemFontBold, 25, 128);
  notFound_->align = engine::TextAlign::Center;
  notFound_->color = engine::Color{0, 0, 0, 0.7f};
  notFound_->isVisible = false;
}

// May be called repeatedly, by the download's answer and by the scroll's stop; after the first
// call the pointer is empty and nothing happens.
void DoodleHistoryTile::stopSpinner() {
  if (spinner_) {
    spinner_->hide();
    spinner_.reset();
  }
}

void DoodleHistoryTile::downloadImage(std::function<void()> done) {
  DoodleImageManager::init(
      AIDoodleBinding::from(context_), url_, tasks().guard([this, done](const DoodleImageResult& r) {
        if (removed()) return;
        stopSpinner();
        if (r.success) {
          auto img = engine::make<engine::Image>(this, fileName_, kPictureSize, kPictureSize);
          img->id = id + "_image";
          available_ = true;
        } else {
          notFound_->isVisible = true;
        }
        // Runs after success and failure alike, so one missing picture does not hold up the tiles
        // behind it.
        if (done) done();
      }));
}

// Fills column by column, with i counted from 1. Tiles 1 and 2 share x 185 at y 250 and 480, and
// tile 3 starts the next column at x 415, y 250.
engine::Point DoodleHistoryScroll::tilePlace(int i) {
  const int column = (i + 1) / 2;
  return {185.0f + 230.0f * static_cast<float>(column - 1), i % 2 == 1 ? 250.0f : 480.0f};
}

float DoodleHistoryScroll::scrollWidthFor(size_t tiles, float screenWidth) {
  const size_t columns = (tiles + 1) / 2;
  // Returns before the subtraction below, which would wrap around for an unsigned zero.
  if (columns == 0) return screenWidth;
  const float grid = 200.0f + 230.0f * static_cast<float>(columns - 1);
  // Five tiles make three columns and a grid of 660. A screen 480 wide then scrolls over 830,
  // while one 1024 wide keeps its own width.
  return grid > screenWidth ? grid + 170 : screenWidth;
}

DoodleHistoryScroll::DoodleHistoryScroll(const WidgetContext& context, DoodleHistoryScrollDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  id = "doodle_history_scroll";
  const Geometry& g = context.geometry;
  auto title = engine::make<engine::Image>(this, "assets/ai_doodle/doodle_history.png", 366, 76);
  title->id = "doodle_history_title";
  title->setPosition(0, 76 - g._h);
  scroll_ = std::make_shared<engine::ScrollView>(context.runtime, context.touch, g._W, g._H - 20);
  scroll_->id = "doodle_history_grid";
  scroll_->verticalScroll = false;
  scroll_->hideBackground();
  insert(scroll_);
  scroll_->setScrollWidth(scrollWidthFor(def_.urlData.size(), g._W));
  // Sized before the loop because each tile's listener finds its tracker by index.
  presses_.resize(def_.urlData.size());
  for (size_t k = 0; k < def_.urlData.size(); ++k) {
    const int i = static_cast<int>(k) + 1;
    auto t = std::make_shared<DoodleHistoryTile>(context, def_.urlData[k], i);
    auto place = tilePlace(i);
    t->setPosition(place.x, place.y);
    // A drag in either direction gives the touch to the scroll view. The tile loses the focus
    // first, so the check at the end of the touch fails and no picture opens.
    presses_[k] = engine::PressTracker({.slop = kSlop,
                                        .order = engine::PressAxisOrder::HorizontalFirst,
                                        .horizontal =
                                            [this](const engine::TouchEvent& e) {
                                              context_.touch.setFocus(nullptr, e.id);
                                              scroll_->takeFocus(e);
                                              return true;
                                            },
                                        .vertical =
                                            [this](const engine::TouchEvent& e) {
                                              context_.touch.setFocus(nullptr, e.id);
                                              scroll_->takeFocus(e);
                                              return true;
                                            }});
    // The tile is captured as a raw pointer because it holds this listener itself; a shared
    // pointer would form a cycle and keep it alive.
    t->addTouchListener([this, k, tile = t.get()](const engine::TouchEvent& e) {
      engine::PressTracker& press = presses_[k];
      switch (e.phase) {
        case engine::TouchEvent::Began:
          context_.touch.setFocus(tile->shared_from_this(), e.id);
          press.begin(e.x, e.y);
          break;
        case engine::TouchEvent::Moved:
          if (context_.touch.focus(e.id) == tile) press.move(e);
          break;
        case engine::TouchEvent::Ended:
        case engine::TouchEvent::Cancelled:
          if (context_.touch.focus(e.id) != tile) break;
          context_.touch.setFocus(nullptr, e.id);
          // press.end() stands first so that the tracker is closed even when the tile has no
          // picture or there is no callback.
          if (press.end() && tile->isImageAvailable() && def_.callback) {
            OpenImageEvent ev;
            ev.phase = "open_img";
            ev.target = this;
            ev.imagePath = tile->fileName();
            def_.callback(ev);
          }
          break;
      }
      return true;
    });
    scroll_->insert(t);
    tiles_.push_back(t);
  }
  scroll_->setPosition(0, 0);
}

std::shared_ptr<DoodleHistoryScroll> DoodleHistoryScroll::init(const WidgetContext& context,
                                                               DoodleHistoryScrollDef def) {
  return std::shared_ptr<DoodleHistoryScroll>(new DoodleHistoryScroll(context, std::move(def)));
}

// Counts from 1 like the tile ids, and gives null for an index outside the list.
DoodleHistoryTile* DoodleHistoryScroll::tile(int i) const {
  return i >= 1 && i <= static_cast<int>(tiles_.size()) ? tiles_[i - 1].get() : nullptr;
}

void DoodleHistoryScroll::requestImages() {
  position_ = 0;
  step();
}

void DoodleHistoryScroll::step() {
  // A stored picture answers inside downloadImage; its completion only asks for another turn,
  // which this loop takes, so the stack stays flat however many are stored.
  if (stepping_) {
    again_ = true;
    return;
  }
  stepping_ = true;
  do {
    again_ = false;
    if (!active_ || position_ >= tiles_.size()) break;
    DoodleHistoryTile* t = tiles_[position_].get();
    ++started_;
    // If the answer comes at once, the inner step only sets again_ and the loop moves to the next
    // tile. If it comes later, the loop has already ended and the completion starts step afresh.
    t->downloadImage(tasks().guard([this] {
      ++position_;
      step();
    }));
  } while (again_);
  stepping_ = false;
}

// No further download starts after this. One already under way can still finish and update its
// tile.
void DoodleHistoryScroll::stop() {
  active_ = false;
  for (auto& t : tiles_) t->stopSpinner();
}

ViewSingleImage::ViewSingleImage(const WidgetContext& context, ViewSingleImageDef def)
    : WidgetGroup(context.runtime) {
  id = kId;
  const Geometry& g = context.geometry;
  auto dim = engine::make<engine::Rect>(this, g._WC, g._HC);
  dim->setFillColor({0, 0, 0, 0.6f});
  // Both listeners only return true, claiming touches and taps so that the screen under the dim
  // does not react.
  dim->addTouchListener([](const engine::TouchEvent&) { return true; });
  dim->addTapListener([](const engine::TapEvent&) { return true; });
  engine::make<engine::Image>(this, "assets/ai_doodle/board/view_image_board.png", 856, 604);
  picture_ = engine::make<engine::Image>(this, def.imgPath, 566, 566);
  picture_->id = "view_single_image_picture";
  picture_->setMask(
      std::make_shared<engine::Mask>(context.platform->files(), "assets/ai_doodle/large_mask.png"));
  auto close = ButtonUtility::newSquareButton(context.touch, context.fonts, "close",
                                              "assets/ai_doodle/buttons/cross_btn.png", 102,
                                              [this, cb = def.callback] {
                                                // The view reports the press but does not remove
                                                // itself, so closing it is up to the callback.
                                                PhaseEvent e{"close", this};
                                                if (cb) cb(e);
                                              });
  close->setPosition(-378, -252);
  insert(close);
  // The share and save buttons keep this pointer, so the context must outlive the view.
  const WidgetContext* c = &context;
  auto share = ButtonUtility::newSquareButton(context.touch, context.fonts, "share",
                                              "assets/ai_doodle/buttons/share_btn.png", 70,
                                              [c, path = def.imgPath] { shareDoodleImage(*c, path); });
  share->setPosition(350, -40);
  insert(share);
  auto save = ButtonUtility::newSquareButton(context.touch, context.fonts, "download",
                                             "assets/ai_doodle/buttons/download_btn.png", 70,
                                             [this, c] { saveToPhotoLibrary(*c, *picture_); });
  save->setPosition(350, 40);
  insert(save);
}

std::shared_ptr<ViewSingleImage> ViewSingleImage::init(const WidgetContext& context, ViewSingleImageDef def) {
  return std::shared_ptr<ViewSingleImage>(new ViewSingleImage(context, std::move(def)));
}

}  // namespace app
