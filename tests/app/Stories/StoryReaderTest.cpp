// The story pages and the reader on the virtual clock: the font table, the swipe threshold, the
// turn's timeline and its lock, one-page and empty stories, the picture repair against the
// stand-in, the buttons' states, the narration on the story channel, and leaving mid-turn.

#include <gtest/gtest.h>

#include <set>

#include "app/scene/Stories/Story.hpp"
#include "app/scene/Stories/StoryBotSelection.hpp"
#include "app/sceneWidgets/Stories/StoryButtons.hpp"
#include "app/sceneWidgets/Stories/StoryTextImageView.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"
#include "engine/display/Image.hpp"
#include "support/AiStandIn.hpp"
#include "support/AppHarness.hpp"
#include "support/RunCommand.hpp"

namespace fs = std::filesystem;
using app::Story;
using app::StoryImageLayer;
using app::StoryTextImageView;
using engine::TouchEvent;
using nlohmann::json;
using standin::AiStandIn;
using standin::Reply;

namespace {

constexpr const char* kId = "three_pages";

// A story of `n` pages in its folder: page k's text, picture and narration; `missing` names the
// pages whose picture file is not there (with the URL given), `silent` those without narration.
json writeStory(const fs::path& docs, int n, std::set<int> missing = {}, const std::string& url = "",
                std::set<int> silent = {}) {
  json pages = json::array();
  for (int k = 1; k <= n; ++k) {
    const std::string dir = std::string("stories/") + kId + "/";
    const std::string picture = dir + "p_" + std::to_string(k) + "_image_1.png";
    const std::string audio = dir + "audio_" + std::to_string(k) + ".mp3";
    if (!missing.count(k)) testsupport::writeText(docs / picture, AiStandIn::png());
    if (!silent.count(k)) testsupport::writeText(docs / audio, AiStandIn::mp3());
    pages.push_back({{"text", "Page " + std::to_string(k) + " of the tale."},
                     {"images", json::array({{{"name", picture}, {"url", missing.count(k) ? url : ""}}})},
                     {"audio", audio}});
  }
  json record = {{"title", "Three Pages"}, {"story_paragraphs", pages}};
  testsupport::writeText(docs / "stories" / kId / "story_info.json", record.dump());
  return pages;
}

// The pages alone, on the stage of a running app, at the centre of the content.
struct Pages {
  explicit Pages(const json& data = json::array(), const std::string& storyId = kId) {
    h.toMenu();
    h.quietMenu();
    make(data, storyId);
  }
  void make(const json& data, const std::string& storyId = kId) {
    if (view) {
      view->stop();
      view->removeSelf();
    }
    events.clear();
    view = StoryTextImageView::init(
        *h.s().widgets,
        {.data = data, .pageIndex = 1, .storyId = storyId, .callback = [this](const app::StoryPageEvent& e) {
           events.push_back(e.phase + (e.index ? " " + std::to_string(e.index) : ""));
         }});
    view->setPosition(h.s().geometry._w, h.s().geometry._h);
    h.engine->stage().insert(view);
  }
  // A press on the current page's text half, moved by (dx, dy) and lifted.
  void swipe(float dx, float dy) {
    auto* t = view->textLayer(view->getCurrentPageIndex());
    const engine::Point at = testsupport::centre(*t);
    auto& touch = h.engine->touch();
    touch.inject(TouchEvent::Began, at.x, at.y);
    touch.inject(TouchEvent::Moved, at.x + dx, at.y + dy);
    touch.inject(TouchEvent::Ended, at.x + dx, at.y + dy);
  }
  apptest::Harness h;
  std::shared_ptr<StoryTextImageView> view;
  std::vector<std::string> events;
};

json textPages(const std::vector<std::string>& texts) {
  json pages = json::array();
  for (const auto& t : texts) pages.push_back({{"text", t}, {"images", json::array()}, {"audio", ""}});
  return pages;
}

}  // namespace

TEST(StoryPages, TheFontSizeFollowsTheTextsLengthInBytes) {
  // "é" takes two bytes: 190 of them are 380 bytes, 190 and a letter 381.
  auto bytes = [](size_t n, bool wide) {
    std::string s;
    while (s.size() + (wide ? 2 : 1) <= n) s += wide ? "\xC3\xA9" : "a";
    while (s.size() < n) s += "a";
    return s;
  };
  const std::pair<size_t, float> table[] = {{380, 32}, {381, 28}, {500, 28}, {501, 24}, {600, 24}, {601, 20}};
  std::vector<std::string> texts;
  for (bool wide : {false, true})
    for (auto [n, size] : table) texts.push_back(bytes(n, wide));
  Pages p(textPages(texts));
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(std::to_string(texts[i].size()) + " bytes" + (i >= 6 ? ", two-byte letters" : ""));
    EXPECT_EQ(texts[i].size(), table[i % 6].first);
    EXPECT_EQ(p.view->textLayer(static_cast<int>(i) + 1)->text()->fontSize(), table[i % 6].second);
  }
  Pages none(json::array({{{"images", json::array()}}}));
  EXPECT_EQ(none.view->textLayer(1)->text()->text(), "No Text For Story");
}

TEST(StoryPages, OnlyAMostlyHorizontalSwipeOfMoreThan40UnitsTurns) {
  struct Case {
    float dx, dy;
    int page;  // after the swipe from page 2
  };
  const Case cases[] = {{-40, 0, 2},  {-41, 0, 3},   {40, 0, 2}, {41, 0, 1},
                        {-60, 60, 2}, {-60, -59, 3}, {60, 61, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    Pages p(textPages({"one", "two", "three"}));
    p.view->forceForward();
    p.h.advance(1600);
    ASSERT_EQ(p.view->getCurrentPageIndex(), 2);
    p.events.clear();
    p.swipe(c.dx, c.dy);
    EXPECT_EQ(p.view->getCurrentPageIndex(), c.page);
    EXPECT_EQ(p.events.empty(), c.page == 2);
  }
}

// Transitions move at frames (every 33 ms), timers at their exact time: each step of the turn is
// checked just before its time and a frame after it (two for the unfold, which starts at the
// frame that ends the fold).
TEST(StoryPages, ATurnFoldsThenUnfoldsAndRefusesRequestsUntilItSettles) {
  Pages p(textPages({"one", "two", "three"}));
  StoryTextImageView& v = *p.view;
  auto* text1 = v.textLayer(1);
  auto* picture2 = v.imageLayer(2);
  EXPECT_EQ(text1->alpha, 1);
  EXPECT_EQ(v.textLayer(3)->alpha, 0) << "only pages 1 and 2 are shown";
  const engine::Ms t0 = p.h.engine->runtime().now();
  auto at = [&](engine::Ms ms) { p.h.advance(t0 + ms - p.h.engine->runtime().now()); };
  constexpr engine::Ms kFrame = 34;
  v.forceForward();
  EXPECT_EQ(v.getCurrentPageIndex(), 2) << "the page changes as the turn starts";
  EXPECT_EQ(p.events, std::vector<std::string>{"began_page_change"});
  at(337);
  EXPECT_NEAR(text1->xScale, 0.5, 0.06);
  EXPECT_NEAR(text1->x, app::StoryTextLayer::kEdgeX, 1e-4) << "it folds about its left edge";
  at(674);
  EXPECT_GT(text1->xScale, 0.001f);
  EXPECT_NEAR(picture2->xScale, 1, 1e-4) << "the next picture has not begun";
  at(675 + kFrame);  // folded; the next picture opens from the spine, raised to the top
  EXPECT_NEAR(text1->xScale, 0.001, 1e-4);
  EXPECT_LT(picture2->xScale, 0.1);
  EXPECT_LT(picture2->x, StoryImageLayer::kActualX);
  EXPECT_EQ(v.indexOf(picture2), static_cast<int>(v.numChildren()) - 1);
  EXPECT_TRUE(text1->isActive());
  v.forceForward();
  v.forceBack();
  p.swipe(-60, 0);
  EXPECT_EQ(v.getCurrentPageIndex(), 2) << "requests inside the turn are ignored";
  at(825 + kFrame);  // the folded half has settled
  EXPECT_FALSE(text1->isActive());
  EXPECT_TRUE(picture2->isActive());
  at(1349);
  EXPECT_EQ(p.events.size(), 1u);
  at(1350 + 2 * kFrame);
  EXPECT_EQ(p.events, (std::vector<std::string>{"began_page_change", "page_changed 2"}));
  EXPECT_NEAR(picture2->xScale, 1, 1e-4);
  EXPECT_NEAR(picture2->x, StoryImageLayer::kActualX, 1e-4);
  EXPECT_FALSE(v.isSwipeActive());
  v.forceForward();
  EXPECT_EQ(v.getCurrentPageIndex(), 2);
  at(1500 + 2 * kFrame);
  EXPECT_TRUE(v.isSwipeActive());
  // Back again: page 2's picture folds towards the spine, page 1's text unfolds over page 2's.
  v.forceBack();
  EXPECT_EQ(v.getCurrentPageIndex(), 1);
  p.h.advance(675 + kFrame);
  EXPECT_NEAR(picture2->x, StoryImageLayer::kFoldingX, 1e-4);
  p.h.advance(675 + 2 * kFrame);
  EXPECT_NEAR(text1->xScale, 1, 1e-4);
  EXPECT_EQ(p.events.back(), "page_changed 1");
}

TEST(StoryPages, BeyondTheEndsNothingTurnsAndOneOrNoPageShowsAsItIs) {
  Pages p(textPages({"one", "two"}));
  p.view->forceBack();
  EXPECT_TRUE(p.events.empty());
  p.view->forceForward();
  p.h.advance(1600);
  p.events.clear();
  p.view->forceForward();
  p.swipe(-80, 0);
  p.h.advance(1600);
  EXPECT_TRUE(p.events.empty());
  EXPECT_EQ(p.view->getCurrentPageIndex(), 2);

  p.make(textPages({"only"}));
  EXPECT_EQ(p.view->textLayer(1)->alpha, 1);
  EXPECT_EQ(p.view->imageLayer(1)->alpha, 1);
  p.view->forceForward();
  p.swipe(80, 0);
  EXPECT_TRUE(p.events.empty());

  p.make(json::array());
  EXPECT_EQ(p.view->count(), 0);
  EXPECT_EQ(p.view->numChildren(), 0u);
  p.view->forceForward();
  EXPECT_EQ(p.view->getPageAudio(), "");
  EXPECT_TRUE(p.events.empty());
}

TEST(StoryPages, AMissingPictureShowsThePlaceholderAndRetryFetchesIt) {
  AiStandIn ai;
  ai.queueFile(Reply(404, "not here", "text/plain"));
  Pages p;
  const json pages = writeStory(p.h.docs(), 3, {1, 2}, ai.fileUrl("p1.png"));
  // Page 2's reference has no URL: its retry does nothing.
  json data = pages;
  data[1]["images"][0]["url"] = "";
  p.make(data);
  StoryImageLayer* one = p.view->imageLayer(1);
  EXPECT_FALSE(one->hasImage());
  EXPECT_EQ(one->picture()->name(), StoryImageLayer::kPlaceholder);
  EXPECT_TRUE(one->retryButton()->isVisible);
  EXPECT_FALSE(p.view->imageLayer(3)->retryButton()->isVisible);
  EXPECT_EQ(p.view->imageLayer(3)->picture()->name(), pages[2]["images"][0]["name"]);

  // The first answer is a 404: the button comes back.
  ASSERT_TRUE(p.h.tap("retry"));
  EXPECT_FALSE(one->retryButton()->isVisible);
  ASSERT_TRUE(p.h.engine->runtime().runUntil([&] { return one->retryButton()->isVisible; }, 10000));
  EXPECT_FALSE(one->hasImage());
  ASSERT_TRUE(p.h.tap("retry"));
  ASSERT_TRUE(p.h.engine->runtime().runUntil([&] { return one->hasImage(); }, 10000));
  EXPECT_EQ(one->picture()->name(), pages[0]["images"][0]["name"]);
  EXPECT_FALSE(one->retryButton()->isVisible);
  EXPECT_TRUE(fs::exists(p.h.docs() / pages[0]["images"][0]["name"].get<std::string>()));
  EXPECT_EQ(ai.requests(AiStandIn::kFiles + std::string("p1.png")).size(), 2u);

  p.view->forceForward();
  p.h.advance(1600);
  const size_t asked = ai.requests().size();
  ASSERT_TRUE(p.h.tap("retry"));
  p.h.advance(500);
  EXPECT_EQ(ai.requests().size(), asked) << "no URL, no request";
  EXPECT_TRUE(p.view->imageLayer(2)->retryButton()->isVisible);
}

TEST(StoryPages, ARepairAnswerAfterThePagesHaveGoneChangesNothing) {
  AiStandIn ai;
  ai.queueFile(Reply(200, AiStandIn::png(), "image/png").delay(300));
  Pages p;
  p.make(writeStory(p.h.docs(), 1, {1}, ai.fileUrl("late.png")));
  ASSERT_TRUE(p.h.tap("retry"));
  p.view->stop();
  p.view->removeSelf();
  auto* gone = p.view->imageLayer(1);
  EXPECT_TRUE(p.h.engine->runtime().runUntil([&] { return !ai.requests().empty(); }, 5000));
  p.h.engine->runtime().runUntil([] { return false; }, 800);
  EXPECT_FALSE(gone->hasImage());
}

namespace {

// The reader opened on a story of the documents folder, as the list opens it.
struct Reader {
  explicit Reader(std::function<void(const fs::path&)> prepare, std::string profile = "desktop")
      : h(options(std::move(profile))) {
    prepare(h.docs());
    h.toMenu();
    h.quietMenu();
    EXPECT_TRUE(h.tapAndSettle("ai_story_bot"));
    engine::SceneOptions o;
    o.params = {{"storyId", kId}, {"scrollContentY", -120}};
    h.scenes().gotoScene(Story::kName, o);
    h.advance(600);
  }
  static apptest::HarnessOptions options(std::string profile) {
    apptest::HarnessOptions o;
    o.profile = std::move(profile);
    return o;
  }
  Story* reader() { return dynamic_cast<Story*>(h.scenes().getScene(Story::kName)); }
  app::StoryButtons& buttons() { return *reader()->buttons(); }
  std::vector<std::string> narrations() {
    std::vector<std::string> out;
    for (const auto& p : h.audio().plays())
      if (p.channel == app::SoundController::kStory) out.push_back(p.name);
    return out;
  }
  bool narrating() { return h.audio().isPlaying(app::SoundController::kStory); }
  apptest::Harness h;
};

}  // namespace

TEST(StoryReader, TheButtonsFollowThePageOnceEachTurnHasUnfolded) {
  Reader r([](const fs::path& d) { writeStory(d, 3); });
  ASSERT_NE(r.reader(), nullptr);
  EXPECT_FALSE(r.buttons().backEnabled());
  EXPECT_TRUE(r.buttons().forwardEnabled());
  EXPECT_TRUE(r.buttons().playShown());
  ASSERT_TRUE(r.h.tap("forward"));  // the turn begins as the press ends, a frame into the tap
  r.h.advance(1300);
  EXPECT_FALSE(r.buttons().backEnabled()) << "unchanged until the turn has unfolded";
  r.h.advance(90);
  EXPECT_TRUE(r.buttons().backEnabled());
  EXPECT_TRUE(r.buttons().forwardEnabled());
  r.h.advance(200);
  ASSERT_TRUE(r.h.tap("forward"));
  r.h.advance(1600);
  EXPECT_EQ(r.reader()->pages()->getCurrentPageIndex(), 3);
  EXPECT_FALSE(r.buttons().forwardEnabled());
  EXPECT_TRUE(r.h.find("forward_disabled"));
  ASSERT_TRUE(r.h.tap("forward"));  // on the cover, which takes it
  r.h.advance(1600);
  EXPECT_EQ(r.reader()->pages()->getCurrentPageIndex(), 3);
}

TEST(StoryReader, NarrationPlaysOnlyWhenAskedAndATurnOrPauseStopsIt) {
  Reader r([](const fs::path& d) { writeStory(d, 3); });
  EXPECT_TRUE(r.narrations().empty()) << "never by itself";
  ASSERT_TRUE(r.h.tap("play"));
  ASSERT_EQ(r.narrations(), std::vector<std::string>{"stories/three_pages/audio_1.mp3"});
  EXPECT_TRUE(r.buttons().pauseShown());
  // Played to its end: play again, same page, nothing more.
  r.h.audio().finish(app::SoundController::kStory);
  r.h.advance(50);
  EXPECT_TRUE(r.buttons().playShown());
  EXPECT_EQ(r.reader()->pages()->getCurrentPageIndex(), 1);
  EXPECT_EQ(r.narrations().size(), 1u);
  // Pause forgets the position: play reads the page from its start.
  ASSERT_TRUE(r.h.tap("play"));
  ASSERT_TRUE(r.h.tap("pause"));
  EXPECT_FALSE(r.narrating());
  EXPECT_TRUE(r.buttons().playShown());
  ASSERT_TRUE(r.h.tap("play"));
  EXPECT_EQ(r.narrations().size(), 3u);
  // A swipe stops it at once; the next page is not read until play.
  const engine::Point at = testsupport::centre(*r.reader()->pages()->textLayer(1));
  r.h.press(at, {{-30, 0}, {-60, 0}});
  EXPECT_FALSE(r.narrating());
  EXPECT_TRUE(r.buttons().playShown());
  ASSERT_TRUE(r.h.tap("play"));
  EXPECT_EQ(r.narrations().size(), 3u) << "play during the turn is ignored";
  r.h.advance(1600);
  ASSERT_TRUE(r.h.tap("play"));
  EXPECT_EQ(r.narrations().back(), "stories/three_pages/audio_2.mp3");
  EXPECT_TRUE(r.narrating());
}

TEST(StoryReader, AMissingNarrationOrRecordPlaysNothing) {
  Reader r([](const fs::path& d) { writeStory(d, 2, {}, "", {1}); });
  ASSERT_TRUE(r.h.tap("play"));
  EXPECT_TRUE(r.narrations().empty());
  EXPECT_TRUE(r.buttons().playShown());

  Reader none([](const fs::path&) {});
  ASSERT_NE(none.reader(), nullptr);
  EXPECT_EQ(none.reader()->pages()->count(), 0);
  EXPECT_FALSE(none.buttons().backEnabled());
  EXPECT_FALSE(none.buttons().forwardEnabled());
  ASSERT_TRUE(none.h.tap("play"));
  EXPECT_TRUE(none.narrations().empty());
}

TEST(StoryReader, OnAnIPadTheBookSits20UnitsLower) {
  for (const char* profile : {"desktop", "ipad"}) {
    SCOPED_TRACE(profile);
    Reader r([](const fs::path& d) { writeStory(d, 1); }, profile);
    const float h = r.h.s().geometry._h;
    const float expected = std::string(profile) == "ipad" ? h : h - 20;
    EXPECT_NEAR(testsupport::centre(*r.h.find("story_book")).y, expected, 0.01);
    EXPECT_NEAR(r.reader()->pages()->y, expected, 0.01);
    EXPECT_NEAR(r.reader()->buttons()->y, expected + 293, 0.01);
  }
}

TEST(StoryReader, HomeDuringATurnAndANarrationLeavesNothingRunningAndGivesTheOffsetBack) {
  Reader r([](const fs::path& d) { writeStory(d, 3); });
  ASSERT_TRUE(r.h.tap("play"));
  r.reader()->pages()->forceForward();
  ASSERT_TRUE(r.h.tap("play"));  // refused: the turn runs
  r.h.advance(300);
  auto* pages = r.reader()->pages();
  ASSERT_TRUE(r.h.tap("home"));
  EXPECT_EQ(r.h.engine->runtime().liveCountsUnder(*pages).total(), 0u);
  EXPECT_FALSE(r.narrating());
  r.h.advance(2000);
  ASSERT_EQ(r.h.scene(), app::StoryBotSelection::kName);
  auto* list = dynamic_cast<app::StoryBotSelection*>(r.h.scenes().getScene(app::StoryBotSelection::kName));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->scrollView()->getContentPosition().y, 0) << "two stories fit: the offset is clamped";
  // The screen may dim again once the reader has gone.
  const auto awake = r.h.native().callsNamed("setKeepScreenAwake");
  ASSERT_GE(awake.size(), 2u);
  EXPECT_EQ(awake[awake.size() - 2].args["awake"], true);
  EXPECT_EQ(awake.back().args["awake"], false);
}
