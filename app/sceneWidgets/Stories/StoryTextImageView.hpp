#pragma once
// The open book of the story reader: one spread per page, the picture on the left half and the
// text on the right, every page built at once and stacked in the same two places. A turn folds
// the current page's half flat onto the spine (675 ms, linear) and unfolds the facing half of the
// next or previous page from it (675 ms more); each half settles 150 ms after its animation, and
// no turn starts while any half is active. A horizontal swipe of more than 40 units turns, left
// for forward and right for back. A page whose picture file is missing shows a placeholder with
// "retry", which fetches the picture again once per press.
//
// Positions are measured from the view's origin, which the reader puts at the book's centre.
// Each half is a group whose origin is its fold edge, so a width scale folds it about that edge.

#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Text.hpp"
#include "engine/files/Json.hpp"

namespace app {

struct WidgetContext;
class Spinner;
class StoryTextImageView;

struct StoryPageEvent : PhaseEvent {
  int index = 0;  // "page_changed": the current page, from 1
};

// A page as the view reads it from its record.
struct StoryPageData {
  std::string text;  // "No Text For Story" when the record has none
  std::string imagePath, url;
  std::string audio;
};

// What both halves share: showing, the fold state, the settle timer and the swipe.
class StoryHalf : public WidgetGroup {
 public:
  static constexpr engine::Ms kFoldMs = 675, kSettleMs = 150;
  static constexpr float kSwipe = 40;
  static constexpr float kFolded = 0.001f;

  int index() const { return index_; }
  void hide() override { alpha = 0; }
  void show() override { alpha = 1; }
  bool canSwipe() const { return !isActive_; }
  bool isActive() const { return isActive_; }
  virtual void setForceFold();
  void openFolded(std::function<void()> done);
  void setTouchActivationTimer();
  void stopTouchTimer();
  void stop() override;
  const std::shared_ptr<engine::Group>& inner() const { return inner_; }

 protected:
  StoryHalf(const WidgetContext& context, StoryTextImageView& view, int index, float foldX, float openX);
  // Folds (to) or opens (!to) in kFoldMs; refused while active.
  bool animate(bool fold, std::function<void()> done);
  const WidgetContext& context_;
  StoryTextImageView& view_;
  int index_;
  float foldX_, openX_;  // where the fold edge lies folded and open
  std::shared_ptr<engine::Group> inner_;

 private:
  bool onTouch(const engine::TouchEvent& e);
  bool isActive_ = false;
  engine::TransitionHandle anim_;
  engine::TimerHandle settle_;
  float startX_ = 0, startY_ = 0;
};

class StoryTextLayer : public StoryHalf {
 public:
  static constexpr float kEdgeX = -1;  // the left edge, the fold edge
  static constexpr float kPageW = 454, kPageH = 518;
  StoryTextLayer(const WidgetContext& context, StoryTextImageView& view, int index,
                 const StoryPageData& page);
  void swipeLeft(std::function<void()> done) { animate(true, std::move(done)); }
  const std::shared_ptr<engine::Text>& text() const { return text_; }

 private:
  std::shared_ptr<engine::Text> text_;
};

class StoryImageLayer : public StoryHalf {
 public:
  static constexpr float kActualX = 58.5f;  // the right edge, the fold edge, when open
  static constexpr float kFoldingX = kActualX - 58;
  static constexpr float kSide = 518;
  static constexpr const char* kPlaceholder = "assets/ai_stories/no_image_page.png";
  StoryImageLayer(const WidgetContext& context, StoryTextImageView& view, int index,
                  const StoryPageData& page, bool hasImage);
  void swipeRight(std::function<void()> done) { animate(true, std::move(done)); }
  void showSpinner();
  void hideSpinner();
  void retryDownloading();
  bool hasImage() const { return hasImage_; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  const std::shared_ptr<engine::Group>& retryButton() const { return retry_; }

 private:
  StoryPageData page_;
  bool hasImage_;
  std::shared_ptr<engine::Image> picture_;
  std::shared_ptr<engine::Group> retry_;
  std::shared_ptr<Spinner> spinner_;
};

struct StoryTextImageViewDef {
  engine::Json data = engine::Json::array();  // the record's story_paragraphs
  int pageIndex = 1;
  std::string storyId;  // the folder the record's paths must lie in
  std::function<void(const StoryPageEvent&)> callback;
};

class StoryTextImageView : public WidgetGroup {
 public:
  static constexpr const char* kBeganPageChange = "began_page_change";
  static constexpr const char* kPageChanged = "page_changed";
  static constexpr const char* kNoText = "No Text For Story";

  static std::shared_ptr<StoryTextImageView> init(const WidgetContext& context, StoryTextImageViewDef def);
  // The font size of a page's text of this many bytes.
  static float fontSizeFor(size_t bytes);
  // The pages of a record's story_paragraphs (a bare-text picture reference is a path without URL).
  static std::vector<StoryPageData> pagesOf(const engine::Json& data);

  void moveForward(int index);
  void moveBack(int index);
  void forceForward();
  void forceBack();
  bool isSwipeActive() const;
  // The current page's narration, when it names a file of the story's folder; else empty.
  std::string getPageAudio() const;
  bool hasPage(int i) const { return i >= 1 && i <= count(); }
  int getCurrentPageIndex() const { return current_; }
  int count() const { return static_cast<int>(pairs_.size()); }
  void setActivePage(int index, int nextPageIndex);
  void doSwipe(int index, const std::string& direction);
  void stop() override;

  StoryImageLayer* imageLayer(int i) const { return hasPage(i) ? pairs_[i - 1].imgLayer.get() : nullptr; }
  StoryTextLayer* textLayer(int i) const { return hasPage(i) ? pairs_[i - 1].textLayer.get() : nullptr; }
  const WidgetContext& context() const { return context_; }
  const std::string& storyId() const { return def_.storyId; }

 private:
  StoryTextImageView(const WidgetContext& context, StoryTextImageViewDef def);
  void send(const char* phase, int index = 0);
  struct Pair {
    std::shared_ptr<StoryImageLayer> imgLayer;
    std::shared_ptr<StoryTextLayer> textLayer;
  };
  const WidgetContext& context_;
  StoryTextImageViewDef def_;
  std::vector<StoryPageData> pages_;
  std::vector<Pair> pairs_;
  int current_ = 1;
};

}  // namespace app
