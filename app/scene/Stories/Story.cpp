/*
 * Joins two widgets that know nothing of each other: the page view reports page changes, the
 * button row reports presses, and the scene's callbacks pass them across. A press on back or
 * forward goes to the page view; its began event then stops the narration and its changed event
 * sets the arrows for the new page. play() and pause() keep playing_, the button's picture and the
 * sound in step. The list's scroll offset is only carried through, from the entry parameters to
 * onHome().
 */
#include "app/scene/Stories/Story.hpp"

#include "app/Geometry.hpp"
#include "app/Services.hpp"
#include "app/game/GameController.hpp"
#include "app/sceneWidgets/Stories/StoryBotController.hpp"
#include "app/sceneWidgets/Stories/StoryButtons.hpp"
#include "app/sceneWidgets/Stories/StoryTextImageView.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/device.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

namespace {
ActivitySceneParams form() {
  ActivitySceneParams p;
  p.background = "assets/ai_stories/story_bg.jpg";
  p.contentStarts = ContentStart::OnCreate;
  p.home = HomeAction::Own;
  return p;
}
}  // namespace

Story::Story(Services& services) : ActivityScene(services, form()) {}

void Story::buildContent(const engine::SceneOptions& options) {
  Services& s = services();
  const WidgetContext& c = *s.widgets;
  const Geometry& g = s.geometry;
  // A missing or non-string id leaves the default from the header, so there is always some id to
  // look up.
  if (auto it = options.params.find("storyId"); it != options.params.end() && it->is_string())
    storyId_ = it->get<std::string>();
  if (auto it = options.params.find("scrollContentY"); it != options.params.end() && it->is_number())
    scrollContentY_ = it->get<float>();
  engine::Json story = StoryBotController::getStoryWithId(StoryBotBinding::from(s), storyId_);
  engine::Json pages = engine::Json::array();
  // A story without a paragraph array gives the page view an empty array instead of null.
  if (auto it = story.find("story_paragraphs"); it != story.end() && it->is_array()) pages = *it;

  // Off the iPad the book sits 20 units higher. The page view and the button row take their height
  // from the same value, so the three move together.
  const float bookY = s.device->is_iPad ? g._h : g._h - 20;
  auto book = engine::make<engine::Image>(&content(), "assets/ai_stories/book_bg.png", kBookW, kBookH);
  book->id = "story_book";
  book->setPosition(g._w, bookY);
  pages_ = addWidget(StoryTextImageView::init(
      c, {.data = pages, .pageIndex = 1, .storyId = storyId_, .callback = [this](const StoryPageEvent& e) {
            if (stopped()) return;
            // The narration stops when the turn begins, while the arrows wait for the end of the
            // turn, when the new index is known.
            if (e.phase == StoryTextImageView::kBeganPageChange) {
              pause();
            } else if (e.phase == StoryTextImageView::kPageChanged) {
              buttonStates(e.index);
            }
          }}));
  pages_->setPosition(g._w, bookY);
  buttons_ = addWidget(StoryButtons::init(c, {.callback = [this](const PhaseEvent& e) {
                                            if (stopped()) return;
                                            if (e.phase == StoryButtons::kMoveBack) {
                                              pages_->forceBack();
                                            } else if (e.phase == StoryButtons::kMoveForward) {
                                              pages_->forceForward();
                                            } else if (e.phase == StoryButtons::kPlay) {
                                              play();
                                            } else if (e.phase == StoryButtons::kPause) {
                                              pause();
                                            }
                                          }}));
  // Half the book (261) plus half the row puts the row's top edge on the book's bottom edge.
  buttons_->setPosition(g._w, bookY + kBookH / 2 + StoryButtons::kH / 2);
  // Matches the pageIndex of 1 given above; no page event is relied on for the first page.
  buttonStates(1);
}

// Pages count from 1. Of three pages, page 1 allows only forward, page 2 both and page 3 only
// back; a single page allows neither.
void Story::buttonStates(int page) {
  buttons_->setBackBtnState(page > 1);
  buttons_->setForwardBtnState(page < pages_->count());
}

void Story::play() {
  if (!pages_->isSwipeActive()) return;
  const std::string audio = pages_->getPageAudio();
  // Checked before any state changes, so a page without a narration file leaves playing_ and the
  // button as they were.
  if (audio.empty() || !services().platform.files().exists(audio)) return;
  playing_ = true;
  buttons_->setPlayPauseState("playing");
  // A narration stopped by a turn or a pause was answered by whoever stopped it; a late end after
  // the reader has gone reaches nothing.
  services().soundController->playStory(audio, tasks().guard([this](const engine::SoundCompletion& c) {
    // The natural end goes through pause() as well, which clears playing_ and turns the button
    // back.
    if (c.completed) pause();
  }));
}

// Also runs on page turns with nothing playing, so it sets the state outright and does not look at
// playing_ first.
void Story::pause() {
  playing_ = false;
  buttons_->setPlayPauseState("paused");
  if (SoundController* sounds = services().soundController.get()) sounds->stopStory();
}

void Story::onShow(engine::ScenePhase phase, const engine::SceneOptions&) {
  // Waits until the scene is fully shown; stopContent() takes the request back, so the two calls
  // must stay paired.
  if (phase == engine::ScenePhase::Did) services().platform.native().setKeepScreenAwake(true);
}

void Story::stopContent() {
  Services& s = services();
  if (pages_) pages_->stop();
  if (SoundController* sounds = s.soundController.get()) {
    sounds->stopInstruction();
    sounds->stopStory();
  }
  s.platform.native().setKeepScreenAwake(false);
}

void Story::onHome() {
  engine::SceneOptions o;
  o.effect = "fade";
  o.time = GameController::kFadeMs;
  // The list reads this key as "scrollY", although it sent the same value here as
  // "scrollContentY".
  o.params = {{"scrollY", scrollContentY_}};
  manager().gotoScene(kList, o);
}

}  // namespace app
