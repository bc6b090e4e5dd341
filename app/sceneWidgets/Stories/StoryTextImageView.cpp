/*
 * Builds a picture half and a text half for each page of the story record and turns pages by
 * folding one half, then unfolding another. A swipe or a forced move ends in moveForward or
 * moveBack, which check the turn lock, change the current page, report the start and call doSwipe.
 * That arranges the stack and chains the two animations through their completion callbacks, the
 * last of which reports the page as changed. The lock is open when no half is animating or
 * settling.
 */
#include "app/sceneWidgets/Stories/StoryTextImageView.hpp"

#include <cmath>

#include "app/sceneWidgets/Stories/StoryBotController.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ButtonUtility.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/Spinner.hpp"
#include "engine/Engine.hpp"
#include "engine/core/Easing.hpp"
#include "engine/display/Mask.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

namespace sb = StoryBotController;

namespace {
constexpr const char* kTextFont = "fonts/FranxurterTotallyMedium-gxwjp.ttf";
constexpr float kHalfY = -2;
}  // namespace

// ---- both halves ----

StoryHalf::StoryHalf(const WidgetContext& context, StoryTextImageView& view, int index, float foldX,
                     float openX)
    : WidgetGroup(context.runtime),
      context_(context),
      view_(view),
      index_(index),
      foldX_(foldX),
      openX_(openX) {
  inner_ = engine::make<engine::Group>(this);
  setPosition(openX_, kHalfY);
  addTouchListener([this](const engine::TouchEvent& e) { return onTouch(e); });
}

// Snaps to the folded state with no animation, so that an unfolding can start from the spine. The
// running transition is cancelled first, or it would go on writing xScale and x over these values.
// isActive_ is left alone, so openFolded right after this is accepted only by a half at rest.
void StoryHalf::setForceFold() {
  if (anim_) anim_->cancel();
  xScale = kFolded;
  x = foldX_;
}

// Starts one fold or unfold and holds the half active until the settle timer runs out. A refused
// call returns false and drops done without calling it.
bool StoryHalf::animate(bool fold, std::function<void()> done) {
  if (isActive_) return false;
  isActive_ = true;
  engine::TransitionParams p;
  p.xScale = fold ? kFolded : 1.0f;
  // The text half has the same edge folded and open (-1), so only its width changes; the picture's
  // edge also slides, from 58.5 to 0.5 when it folds.
  if (foldX_ != openX_) p.x = fold ? foldX_ : openX_;
  p.time = kFoldMs;
  p.easing = engine::easing::linear;
  // done runs while this half is still active. In a turn it starts the second half's animation, so
  // the lock has no gap between the two: 675 + 675 + 150 = 1500 ms from the first fold to the end
  // of the second settle.
  p.onComplete = [this, done = std::move(done)](engine::DisplayObject&) {
    if (done) done();
    setTouchActivationTimer();
  };
  anim_ = tasks().to(std::static_pointer_cast<engine::DisplayObject>(shared_from_this()), p);
  return true;
}

void StoryHalf::openFolded(std::function<void()> done) {
  animate(false, std::move(done));
}

void StoryHalf::setTouchActivationTimer() {
  stopTouchTimer();
  settle_ = tasks().timer(kSettleMs, [this] { isActive_ = false; });
}

void StoryHalf::stopTouchTimer() {
  if (settle_) settle_->cancel();
  settle_.reset();
}

void StoryHalf::stop() {
  if (anim_) anim_->cancel();
  stopTouchTimer();
  WidgetGroup::stop();
}

bool StoryHalf::onTouch(const engine::TouchEvent& e) {
  engine::TouchInput& touch = context_.touch;
  switch (e.phase) {
    case engine::TouchEvent::Began:
      touch.setFocus(shared_from_this(), e.id);
      startX_ = e.x;
      startY_ = e.y;
      break;
    case engine::TouchEvent::Moved: {
      if (touch.focus(e.id) != this) break;
      const float dx = e.x - startX_, dy = e.y - startY_;
      // A mostly vertical drag is ignored, and so is an exact diagonal. Measured from where the
      // touch began, dx = -45 with dy = 10 turns forward, while dx = -45 with dy = 50 does
      // nothing.
      if (std::fabs(dx) <= std::fabs(dy)) break;
      // Every move past the threshold asks again; the turn lock refuses the repeats.
      if (dx > kSwipe)
        view_.moveBack(index_);
      else if (dx < -kSwipe)
        view_.moveForward(index_);
      break;
    }
    case engine::TouchEvent::Ended:
    case engine::TouchEvent::Cancelled:
      if (touch.focus(e.id) == this) touch.setFocus(nullptr, e.id);
      break;
  }
  return true;
}

// ---- the text half ----

StoryTextLayer::StoryTextLayer(const WidgetContext& context, StoryTextImageView& view, int index,
                               const StoryPageData& page)
    : StoryHalf(context, view, index, kEdgeX, kEdgeX) {
  id = "page_text_" + std::to_string(index);
  const float centre = kPageW / 2;  // from the fold edge
  auto paper = engine::make<engine::Image>(inner_.get(), "assets/ai_stories/page_right.png", kPageW, kPageH);
  paper->setPosition(centre, 0);
  text_ = engine::make<engine::Text>(inner_.get(), context.fonts, page.text, kTextFont,
                                     StoryTextImageView::fontSizeFor(page.text.size()), kPageW - 30);
  text_->id = "page_words_" + std::to_string(index);
  text_->align = engine::TextAlign::Center;
  text_->color = engine::Color{233 / 255.0f, 151 / 255.0f, 79 / 255.0f, 1};
  text_->setPosition(centre, 0);
}

// ---- the picture half ----

StoryImageLayer::StoryImageLayer(const WidgetContext& context, StoryTextImageView& view, int index,
                                 const StoryPageData& page, bool hasImage)
    : StoryHalf(context, view, index, kFoldingX, kActualX), page_(page), hasImage_(hasImage) {
  id = "page_image_" + std::to_string(index);
  const float centre = -kSide / 2;  // from the fold edge
  picture_ =
      engine::make<engine::Image>(inner_.get(), hasImage_ ? page_.imagePath : kPlaceholder, kSide, kSide);
  picture_->id = "page_picture_" + std::to_string(index);
  picture_->setPosition(centre, 0);
  picture_->setMask(
      std::make_shared<engine::Mask>(context.engine->files(), "assets/ai_stories/mask-cover.png"));

  ButtonUtility::ButtonDef d;
  d.id = "retry";
  d.width = 130;
  d.height = 59;
  d.defaultFile = "assets/ai_stories/retry_btn.png";
  d.overRadius = 24;
  d.onRelease = [this](const engine::ButtonEvent&) {
    if (!hasImage_ && !page_.url.empty()) retryDownloading();
    return true;
  };
  retry_ = ButtonUtility::newButton(context.touch, context.fonts, d);
  retry_->setPosition(centre - 27, 170);
  retry_->isVisible = !hasImage_;
  inner_->insert(retry_);
}

void StoryImageLayer::showSpinner() {
  hideSpinner();
  spinner_ = Spinner::getSpinner(context_);
  spinner_->setPosition(retry_->x, retry_->y);
  inner_->insert(spinner_);
  spinner_->show();
}

void StoryImageLayer::hideSpinner() {
  if (spinner_) spinner_->hide();
  spinner_.reset();
}

// The spinner takes the retry button's place while the request runs, so a press cannot start a
// second one. A success swaps in the downloaded picture; a failure brings the button back.
void StoryImageLayer::retryDownloading() {
  if (page_.url.empty() || !context_.platform) return;
  showSpinner();
  retry_->isVisible = false;
  sb::retryImageDownload(StoryBotBinding::from(context_),
                         {.url = page_.url,
                          .fileName = page_.imagePath,
                          // Nothing of a reader that has gone is touched by a late answer.
                          .onComplete = tasks().guard([this](const StoryStatus& s) {
                            if (s.status) {
                              hasImage_ = true;
                              if (!removed()) picture_->setName(page_.imagePath);
                            }
                            hideSpinner();
                            retry_->isVisible = !hasImage_;
                          })});
}

// ---- the view ----

float StoryTextImageView::fontSizeFor(size_t bytes) {
  // The limits are inclusive: 500 bytes give 28, 501 give 24. The count is of bytes, so text with
  // multi-byte characters reaches a smaller size with fewer letters.
  if (bytes <= 380) return 32;
  if (bytes <= 500) return 28;
  if (bytes <= 600) return 24;
  return 20;
}

// Every array element yields a page, even one that is not an object, so page numbers match
// positions in the record. Data that is not an array gives no pages. Of a page's images just the
// first is read.
std::vector<StoryPageData> StoryTextImageView::pagesOf(const engine::Json& data) {
  std::vector<StoryPageData> pages;
  if (!data.is_array()) return pages;
  for (const auto& p : data) {
    StoryPageData page;
    page.text = kNoText;
    if (p.is_object()) {
      if (auto t = p.find("text"); t != p.end() && t->is_string() && !t->get<std::string>().empty())
        page.text = t->get<std::string>();
      if (auto a = p.find("audio"); a != p.end() && a->is_string()) page.audio = a->get<std::string>();
      if (auto im = p.find("images"); im != p.end() && im->is_array() && !im->empty()) {
        const auto& ref = (*im)[0];
        if (ref.is_string()) {
          page.imagePath = ref.get<std::string>();
        } else if (ref.is_object()) {
          page.imagePath = ref.value("name", std::string());
          page.url = ref.value("url", std::string());
        }
      }
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

StoryTextImageView::StoryTextImageView(const WidgetContext& context, StoryTextImageViewDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  id = "story_pages";
  pages_ = pagesOf(def_.data);
  const engine::Files& files = context.engine->files();
  for (size_t i = 0; i < pages_.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    StoryPageData& page = pages_[i];
    // A path outside the story's folder names no file.
    auto safe = sb::pathInStory(def_.storyId, page.imagePath);
    // Cleared before the halves are built, because the picture half copies the page and uses this
    // path both as image name and as download target.
    if (!safe) page.imagePath.clear();
    const bool hasImage = safe && files.exists(*safe);
    Pair pair;
    pair.imgLayer = std::make_shared<StoryImageLayer>(context, *this, index, page, hasImage);
    pair.textLayer = std::make_shared<StoryTextLayer>(context, *this, index, page);
    insert(pair.imgLayer);
    insert(pair.textLayer);
    pairs_.push_back(std::move(pair));
  }
  current_ = def_.pageIndex;
  // When the book opens on its last page there is no next one and this call returns early. The
  // pairs were inserted in page order, so the last page already lies on top.
  setActivePage(def_.pageIndex, def_.pageIndex + 1);
}

std::shared_ptr<StoryTextImageView> StoryTextImageView::init(const WidgetContext& context,
                                                             StoryTextImageViewDef def) {
  return std::shared_ptr<StoryTextImageView>(new StoryTextImageView(context, std::move(def)));
}

// Leaves two spreads visible, the current and the target. Out-of-range pages are refused before
// anything is hidden, so the stack stays as it was.
void StoryTextImageView::setActivePage(int index, int nextPageIndex) {
  if (nextPageIndex > count() || nextPageIndex <= 0 || !hasPage(index)) return;
  for (auto& p : pairs_) {
    p.imgLayer->hide();
    p.textLayer->hide();
  }
  Pair& cur = pairs_[index - 1];
  Pair& next = pairs_[nextPageIndex - 1];
  for (StoryHalf* h :
       {static_cast<StoryHalf*>(cur.imgLayer.get()), static_cast<StoryHalf*>(cur.textLayer.get()),
        static_cast<StoryHalf*>(next.imgLayer.get()), static_cast<StoryHalf*>(next.textLayer.get())})
    h->show();
  // From below: the next picture, this picture, the next text, this text. The target page lies
  // under the current one.
  next.imgLayer->toFront();
  cur.imgLayer->toFront();
  next.textLayer->toFront();
  cur.textLayer->toFront();
}

// True when no half of any page is active, meaning that a turn may start.
bool StoryTextImageView::isSwipeActive() const {
  for (const auto& p : pairs_)
    if (p.imgLayer->isActive() || p.textLayer->isActive()) return false;
  return true;
}

// index is the page to turn from. current_ moves before the animation starts, so
// getCurrentPageIndex and getPageAudio already answer for the new page during the turn: from page
// 2, current_ becomes 3 while doSwipe folds page 2.
void StoryTextImageView::moveForward(int index) {
  if (!isSwipeActive() || current_ >= count()) return;
  ++current_;
  if (context_.sounds) context_.sounds->stopStory();
  send(kBeganPageChange);
  doSwipe(index, "left");
}

void StoryTextImageView::moveBack(int index) {
  if (!isSwipeActive() || current_ <= 1) return;
  --current_;
  if (context_.sounds) context_.sounds->stopStory();
  send(kBeganPageChange);
  doSwipe(index, "right");
}

// Stops the narration before asking, so it falls silent even when the turn is then refused, at the
// last page or during another turn.
void StoryTextImageView::forceForward() {
  if (context_.sounds) context_.sounds->stopStory();
  moveForward(current_);
}

void StoryTextImageView::forceBack() {
  if (context_.sounds) context_.sounds->stopStory();
  moveBack(current_);
}

void StoryTextImageView::doSwipe(int index, const std::string& direction) {
  if (!hasPage(index)) return;
  if (direction == "left") {
    const int target = index + 1;
    setActivePage(index, target);
    if (!hasPage(target)) return;
    StoryImageLayer* picture = pairs_[target - 1].imgLayer.get();
    StoryTextLayer* text = pairs_[target - 1].textLayer.get();
    // The next picture waits under the current one until this text is flat. It is then raised and
    // snapped to the spine in the same callback, so it unfolds over the current picture from
    // there.
    pairs_[index - 1].textLayer->swipeLeft([this, picture, text] {
      picture->toFront();
      picture->setForceFold();
      picture->openFolded([this, text] {
        // The picture reaches 58 units past the spine; the page's text lies over that strip.
        text->toFront();
        send(kPageChanged, current_);
      });
    });
  } else if (direction == "right") {
    const int target = index - 1;
    setActivePage(index, target);
    if (!hasPage(target)) return;
    StoryTextLayer* text = pairs_[target - 1].textLayer.get();
    // The previous page's text may lie flat from an earlier forward turn, or still be open if the
    // book started on a later page; setForceFold brings both cases to the same start.
    pairs_[index - 1].imgLayer->swipeRight([this, text] {
      text->toFront();
      text->setForceFold();
      text->openFolded([this] { send(kPageChanged, current_); });
    });
  }
}

std::string StoryTextImageView::getPageAudio() const {
  if (!hasPage(current_)) return "";
  auto safe = sb::pathInStory(def_.storyId, pages_[current_ - 1].audio);
  return safe ? *safe : "";
}

void StoryTextImageView::stop() {
  for (auto& p : pairs_) {
    p.imgLayer->stop();
    p.textLayer->stop();
  }
  WidgetGroup::stop();
}

void StoryTextImageView::send(const char* phase, int index) {
  if (!def_.callback) return;
  StoryPageEvent e;
  e.phase = phase;
  e.index = index;
  e.target = this;
  def_.callback(e);
}

}  // namespace app
