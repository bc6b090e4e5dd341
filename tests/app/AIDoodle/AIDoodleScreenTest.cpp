// The doodle screen and its overlays driven as a child would, on the virtual clock, with the AI
// services on the stand-in over real HTTP.

#include <gtest/gtest.h>

#include <thread>

#include "app/scene/Stories/AIDoodle.hpp"
#include "app/scene/Stories/AIDoodleHistory.hpp"
#include "app/sceneWidgets/AIDoodle/DoodleHistory.hpp"
#include "app/sceneWidgets/AIDoodle/DoodleImagesUI.hpp"
#include "app/sceneWidgets/AIDoodle/DoodlePrompt.hpp"
#include "app/sceneWidgets/AIDoodle/DoodleSpinner.hpp"
#include "app/sceneWidgets/AIDoodle/DrawingBoard.hpp"
#include "app/sceneWidgets/AIDoodle/ShareDoodleImage.hpp"
#include "engine/widgets/TextField.hpp"
#include "support/AiStandIn.hpp"
#include "support/AppHarness.hpp"
#include "support/RunCommand.hpp"
#include "support/ScriptRun.hpp"

namespace fs = std::filesystem;
using app::AIDoodle;
using engine::TouchEvent;
using standin::AiStandIn;
using standin::Reply;

namespace {

struct Screen {
  // options() uses ai while h is being built, which works because ai is declared, and so
  // constructed, before h. Answers set up in prepare are in place before the app starts.
  explicit Screen(std::function<void(AiStandIn&)> prepare = {}) : h(options(prepare)) {
    h.toMenu();
    EXPECT_TRUE(h.tapAndSettle("ai_doodle"));
    EXPECT_TRUE(h.advanceUntilScene(AIDoodle::kName));
  }
  apptest::HarnessOptions options(const std::function<void(AiStandIn&)>& prepare) {
    if (prepare) prepare(ai);
    apptest::HarnessOptions o;
    o.environment = ai.environment();
    o.environment["PIMBOLO_HTTP_TIMEOUT_MS"] = "4000";
    return o;
  }
  // Null when the scene does not exist or is of another type, so a test should check it before
  // relying on it.
  AIDoodle* screen() { return dynamic_cast<AIDoodle*>(h.scenes().getScene(AIDoodle::kName)); }
  engine::TouchInput& touch() { return h.engine->touch(); }
  // A pen stroke of n units from a point left of the board's centre, at height dy.
  void stroke(float dy, int n = 60) {
    // Positions are relative to the drawing surface's centre. With the default n the pen goes down
    // 200 units left of it, moves right in 60 steps of one unit and lifts at the last point.
    engine::Point c = h.centreOf("drawing_surface_1");
    float x = c.x - 200, y = c.y + dy;
    touch().inject(TouchEvent::Began, x, y);
    for (int i = 1; i <= n; ++i) touch().inject(TouchEvent::Moved, x + i, y);
    touch().inject(TouchEvent::Ended, x + n, y);
  }
  // The tap comes before the text, as it would for a child. Text is inserted into what the field
  // already holds, not put in its place. A failed ASSERT leaves this helper but not the test that
  // called it.
  void type(const std::string& text) {
    ASSERT_TRUE(h.tap(app::DoodleTitleField::kFieldId));
    auto* field = dynamic_cast<engine::TextField*>(h.find(app::DoodleTitleField::kFieldId));
    ASSERT_NE(field, nullptr);
    field->insertText(text);
  }
  // Waits in real time for the stand-in without moving the virtual clock.
  bool waitReal(const std::function<bool()>& cond, int ms = 15000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      h.engine->runtime().drainQueue();
      if (cond()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Time ran out. Some tests pass a condition that is always false and use this as a plain pause
    // in real time, to show that nothing more arrives.
    return false;
  }
  bool until(const std::function<bool()>& cond) { return h.engine->runtime().runUntil(cond, 20000); }
  std::optional<engine::AlertRecord> alert() { return h.native().openAlert(); }
  // Goes from an empty board to a started generation. Two strokes are drawn because one is refused
  // as too little.
  void generate(const std::string& prompt = "Happy Cat") {
    stroke(-100);
    stroke(100);
    ASSERT_TRUE(h.tap("next"));
    type(prompt);
    ASSERT_TRUE(h.tap("generate"));
  }

  // ai must stay above h: it is needed to build h, and it is destroyed after it, so the app is
  // gone before its server is.
  AiStandIn ai;
  apptest::Harness h;
};

}  // namespace

TEST(AIDoodleScreen, DrawPromptWaitSeeFourPicturesSaveAndShare) {
  Screen s;
  ASSERT_NE(s.screen(), nullptr);
  s.generate("happy cat  ");
  ASSERT_NE(s.screen()->spinner(), nullptr) << "the spinner is up while the pictures are made";
  // A thumbnail's "_image" object is found once its picture has loaded, so this holds when all
  // four have arrived, not merely when the overlay is up.
  auto allShown = [&] {
    for (int i = 1; i <= 4; ++i)
      if (!s.h.find("doodle_thumb_" + std::to_string(i) + "_image")) return false;
    return true;
  };
  ASSERT_TRUE(s.until(allShown));
  EXPECT_EQ(s.screen()->spinner(), nullptr);
  EXPECT_NE(s.h.find(app::DoodleImagesUI::kLargeId), nullptr);
  const auto cn = nlohmann::json::parse(s.ai.requests(AiStandIn::kControlNetPath).at(0).body);
  EXPECT_EQ(cn["prompt"], "Happy Cat") << "capitalised while typed, trailing blanks gone when taken";
  EXPECT_EQ(s.ai.problems(), std::vector<std::string>{});
  auto history = nlohmann::json::parse(testsupport::readText(s.h.docs() / "ai_doodle.json"));
  EXPECT_EQ(history["doodles_list"].size(), 4u);
  EXPECT_TRUE(s.until([&] {
    auto e = s.ai.events();
    return std::find(e.begin(), e.end(), "AI Doodle Creation Success") != e.end();
  }));

  // Save: the masked large picture goes to the photo library, and only a real save says so.
  ASSERT_TRUE(s.h.tap("download"));
  ASSERT_TRUE(s.until([&] { return s.alert().has_value(); }));
  EXPECT_EQ(s.alert()->request.title, "Alert");
  EXPECT_EQ(s.h.native().callsNamed("saveToPhotoLibrary").size(), 1u);
  // The alert has to be closed here, or the next wait for an open alert would be met at once by
  // this old one.
  s.h.native().pressAlertButton(0);
  s.h.native().photoLibraryWorks = false;
  ASSERT_TRUE(s.h.tap("download"));
  ASSERT_TRUE(s.until([&] { return s.alert().has_value(); }));
  EXPECT_EQ(s.alert()->request.title, "Error");
  EXPECT_EQ(s.alert()->request.message, "The image could not be saved. Please try again.");
  s.h.native().pressAlertButton(0);
  // With the library not usable, the next download asks for permission. One request in total also
  // shows that the two downloads before it did not ask.
  s.h.native().photoLibrary.usable = false;
  ASSERT_TRUE(s.h.tap("download"));
  auto asked = s.h.native().callsNamed("requestPermission");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].args["permission"], "photoLibrary");

  ASSERT_TRUE(s.h.tap("share"));
  ASSERT_EQ(s.h.native().shares().size(), 1u);
  EXPECT_EQ(s.h.native().shares()[0].message, app::kDoodleShareText);
  EXPECT_TRUE(s.h.native().shares()[0].image.has_value());

  // Closing shows the board with the same sketch.
  ASSERT_TRUE(s.h.tap("close"));
  EXPECT_EQ(s.screen()->results(), nullptr);
  // Two strokes were drawn and each is one undo step, so 2 means that the sketch came through the
  // whole generation.
  EXPECT_EQ(s.screen()->board()->pad().undoStack().size(), 2u);
}

// Three refusals in the order a child could meet them: a single stroke stops at the board, a blank
// prompt and a listed word stop in the popup. The upload count at the end covers all three.
TEST(AIDoodleScreen, TooLittleDrawnABlankPromptAndAListedWordAreRefused) {
  Screen s;
  s.stroke(-100);
  ASSERT_TRUE(s.h.tap("next"));
  ASSERT_TRUE(s.alert());
  EXPECT_EQ(s.alert()->request.message,
            "Please draw something on the board before requesting AI assistance.");
  s.h.native().pressAlertButton(0);
  EXPECT_FALSE(s.screen()->prompt()->isVisible);

  s.stroke(100);
  ASSERT_TRUE(s.h.tap("next"));
  EXPECT_TRUE(s.screen()->prompt()->isVisible);
  s.type("   ");
  ASSERT_TRUE(s.h.tap("generate"));
  ASSERT_TRUE(s.alert());
  EXPECT_EQ(s.alert()->request.title, "Error");
  EXPECT_EQ(s.alert()->request.message, "Please enter the doodle prompt text.");
  s.h.native().pressAlertButton(0);
  s.type("a cocaine cat");
  ASSERT_TRUE(s.h.tap("generate"));
  ASSERT_TRUE(s.alert());
  EXPECT_EQ(s.alert()->request.title, "Content Warning");
  s.h.native().pressAlertButton(0);
  EXPECT_TRUE(s.screen()->prompt()->isVisible) << "the popup stays with its text";
  EXPECT_TRUE(s.ai.requests(AiStandIn::kUploadPath).empty());

  // A chosen tab stays chosen when the popup opens again, with an empty field.
  ASSERT_TRUE(s.h.tap("tab_landscape"));
  ASSERT_TRUE(s.h.tap("close"));
  EXPECT_FALSE(s.screen()->prompt()->isVisible);
  ASSERT_TRUE(s.h.tap("next"));
  EXPECT_EQ(s.screen()->prompt()->getSelectedTab(), "Landscape");
  EXPECT_EQ(s.screen()->prompt()->field()->getText(), "");
}

TEST(AIDoodleScreen, AFailedGenerationAlertsAndKeepsTheSketch) {
  // The upload is the pipeline's first request, so dropping its connection fails the run before
  // any picture is asked for.
  Screen s([](AiStandIn& ai) { ai.queueUpload(Reply(200, "{}").dropped()); });
  s.generate();
  // A second tap on generate lands on the spinner, not on a second upload.
  s.h.tap("generate");
  ASSERT_TRUE(s.until([&] { return s.alert().has_value(); }));
  EXPECT_EQ(s.alert()->request.title, "Error");
  EXPECT_EQ(s.alert()->request.message, "Something went wrong. Please try again later.");
  // The count is taken after the failure was reported, so a second upload started by the extra tap
  // would be included.
  EXPECT_EQ(s.ai.requests(AiStandIn::kUploadPath).size(), 1u);
  EXPECT_EQ(s.screen()->spinner(), nullptr);
  EXPECT_EQ(s.screen()->board()->pad().undoStack().size(), 2u) << "the sketch stays on the board";
  EXPECT_TRUE(s.until([&] {
    auto e = s.ai.events();
    return std::find(e.begin(), e.end(), "AI Doodle Creation Failed") != e.end();
  }));
  s.h.native().pressAlertButton(0);
  ASSERT_TRUE(s.h.tap("next"));
  EXPECT_EQ(s.screen()->prompt()->field()->getText(), "");
}

TEST(AIDoodleScreen, TheHeavyTrafficBarShowsAtSixtySecondsAndNotOnTheNextRun) {
  // The answer is held back for 2500 ms of real time, which leaves room to move the virtual clock
  // past a minute while the generation is still waiting.
  Screen s([](AiStandIn& ai) { ai.queueControlNet(ai.outputAnswer(AiStandIn::names("d", 4)).delay(2500)); });
  s.generate();
  // Waits in real time, so that reaching the generation request does not use up any of the
  // spinner's virtual minute.
  ASSERT_TRUE(s.waitReal([&] { return !s.ai.requests(AiStandIn::kControlNetPath).empty(); }));
  app::DoodleSpinner* spinner = s.screen()->spinner();
  ASSERT_NE(spinner, nullptr);
  // 59000 ms is just short of the minute; the 1100 ms that follow bring the total to 60100, just
  // past it.
  s.h.advance(59000);
  EXPECT_FALSE(spinner->barShown());
  s.h.advance(1100);
  EXPECT_TRUE(spinner->barShown());
  ASSERT_TRUE(s.until([&] { return s.screen()->results() != nullptr; }));
  ASSERT_TRUE(s.h.tap("close"));

  ASSERT_TRUE(s.h.tap("next"));
  s.type("Dog");
  ASSERT_TRUE(s.h.tap("generate"));
  ASSERT_NE(s.screen()->spinner(), nullptr);
  // The second run must start without the bar, although the first one had already shown it.
  EXPECT_FALSE(s.screen()->spinner()->barShown());
}

TEST(AIDoodleScreen, ThumbnailsRetryEveryTwoSecondsKeepTheSelectionAndStopOnClose) {
  // Sets up three kinds of slow picture: the third arrives on its second try, the fourth on its
  // fourth, the second not at all. The third can therefore be selected while the fourth is still
  // being retried.
  Screen s([](AiStandIn& ai) {
    ai.fileNotReady("d3.png", 1);
    ai.fileNotReady("d4.png", 3);
    ai.server.setDefault("GET", "/files/d2.png", Reply(500, "broken"));
  });
  s.generate();
  ASSERT_TRUE(s.until([&] { return s.screen()->results() != nullptr; }));
  app::DoodleImagesUI* ui = s.screen()->results();
  ASSERT_TRUE(s.until([&] { return ui->thumbnail(3)->isImageAvailable(); }));
  ASSERT_TRUE(s.h.tap("doodle_thumb_3"));
  EXPECT_EQ(ui->getSelectedIndex(), 3);
  ASSERT_TRUE(s.until([&] { return ui->thumbnail(4)->isImageAvailable(); }));
  EXPECT_EQ(ui->getSelectedIndex(), 3) << "a later picture does not move the selection";
  EXPECT_NE(s.h.find(app::DoodleImagesUI::kLargeId), nullptr);

  // The second never arrives: retried every 2000 ms, and not at all once closed.
  auto gets = [&] { return s.ai.requests("/files/d2.png").size(); };
  ASSERT_TRUE(s.h.tap("doodle_thumb_2"));
  EXPECT_EQ(s.h.find(app::DoodleImagesUI::kLargeId), nullptr) << "nothing large while it loads";
  const size_t before = gets();
  s.h.tap("share");
  EXPECT_TRUE(s.h.native().shares().empty());
  // Two more fetches than before show that the retrying goes on, not just that one fetch was still
  // under way.
  ASSERT_TRUE(s.until([&] { return gets() >= before + 2; }));
  ASSERT_TRUE(s.h.tap("close"));
  const size_t atClose = gets();
  s.h.advance(10000);
  s.waitReal([] { return false; }, 300);
  EXPECT_LE(gets(), atClose + 1) << "at most the fetch under way when it closed";
}

// Tiles are numbered from 1 and fill columns of two, with 230 units between columns and between
// rows. Tile 14 is the lower one in the seventh column: x = 185 + 230 * 6 = 1565, y = 480. The
// width is 200 + 230 * (columns - 1) + 170 but not less than the view: eight tiles need 1060 and
// get 1136, while 13 and 14 both fill seven columns and need 1750.
TEST(AIDoodleHistory, GridPlacesAndScrollWidths) {
  using app::DoodleHistoryScroll;
  const std::tuple<int, float, float> places[] = {
      {1, 185, 250}, {2, 185, 480}, {3, 415, 250}, {5, 645, 250}, {14, 1565, 480}};
  for (auto [i, x, y] : places) {
    EXPECT_FLOAT_EQ(DoodleHistoryScroll::tilePlace(i).x, x) << i;
    EXPECT_FLOAT_EQ(DoodleHistoryScroll::tilePlace(i).y, y) << i;
  }
  EXPECT_FLOAT_EQ(DoodleHistoryScroll::scrollWidthFor(0, 1136), 1136);
  EXPECT_FLOAT_EQ(DoodleHistoryScroll::scrollWidthFor(8, 1136), 1136) << "four columns fit";
  EXPECT_FLOAT_EQ(DoodleHistoryScroll::scrollWidthFor(13, 1136), 200 + 230 * 6 + 170);
  EXPECT_FLOAT_EQ(DoodleHistoryScroll::scrollWidthFor(14, 1136), 200 + 230 * 6 + 170);
}

namespace {
// A history of n records whose pictures are all stored (every third without a text url too).
void storedHistory(const fs::path& docs, int n, AiStandIn& ai) {
  // Gives each of the n records a url and a picture file named after that url's last segment,
  // which is where the app looks for a stored picture.
  nlohmann::json list = nlohmann::json::array();
  fs::create_directories(docs / "doodle_images");
  for (int i = 1; i <= n; ++i) {
    const std::string name = "h" + std::to_string(i) + ".png";
    testsupport::writeText(docs / "doodle_images" / name, AiStandIn::png());
    list.push_back({{"url", ai.fileUrl(name)}});
  }
  // One more record, whose url is a number: it must neither get a tile nor keep the others from
  // showing.
  list.push_back({{"url", 7}});
  testsupport::writeText(docs / "ai_doodle.json", nlohmann::json{{"doodles_list", list}}.dump());
}
// Null until the history overlay exists, so call it after the tap on "history" and some time to
// open.
app::AIDoodleHistory* historyScene(apptest::Harness& h) {
  return dynamic_cast<app::AIDoodleHistory*>(h.scenes().getScene(AIDoodle::kHistoryScene));
}
}  // namespace

TEST(AIDoodleHistory, OpensOverTheScreenFetchesOneAtATimeAndATileOpensOnlyOnAStillPress) {
  Screen s;
  // A single stroke, kept to check at the end that opening and closing the history leaves the
  // drawing alone.
  s.stroke(0);
  // Three records: the first stored, the second missing on the stand-in, the third not stored yet.
  fs::create_directories(s.h.docs() / "doodle_images");
  testsupport::writeText(s.h.docs() / "doodle_images/a1.png", AiStandIn::png());
  s.ai.server.setDefault("GET", "/files/a2.png", Reply(404, "gone"));
  // The delay keeps this picture from being there at once, so the test has to see the tile fill in
  // later.
  s.ai.server.setDefault("GET", "/files/a3.png", Reply(200, AiStandIn::png(), "image/png").delay(300));
  nlohmann::json list = {{{"url", s.ai.fileUrl("a1.png")}},
                         {{"url", s.ai.fileUrl("a2.png")}},
                         {{"url", s.ai.fileUrl("a3.png")}},
                         {{"note", "no url"}}};
  testsupport::writeText(s.h.docs() / "ai_doodle.json",
                         nlohmann::json{{"doodles_list", list}, {"k", 1}}.dump());

  ASSERT_TRUE(s.h.tap("history"));
  s.h.advance(400);
  auto* scene = historyScene(s.h);
  ASSERT_NE(scene, nullptr);
  auto* grid = scene->grid();
  ASSERT_NE(grid->tile(3), nullptr);
  EXPECT_EQ(grid->tile(4), nullptr) << "a record without a url is not shown";
  // The third is the last one fetched, so once it is there the first two have been settled as well
  // and can be checked without further waiting.
  ASSERT_TRUE(s.until([&] { return grid->tile(3)->isImageAvailable(); }));
  EXPECT_TRUE(grid->tile(1)->isImageAvailable());
  EXPECT_TRUE(grid->tile(2)->notFoundShown());
  EXPECT_EQ(s.ai.requests("/files/a2.png").size(), 1u) << "one try per opening";

  // A press that moves 11 units scrolls; one that moves 10 and ends opens the picture.
  engine::Point c = s.h.centreOf("history_tile_1");
  s.h.press(c, {{11, 0}});
  EXPECT_EQ(scene->single(), nullptr);
  // The centre is looked up again because the press before may have scrolled the grid.
  s.h.press(s.h.centreOf("history_tile_1"), {{10, 0}});
  ASSERT_NE(scene->single(), nullptr);
  ASSERT_TRUE(s.h.tap("share"));
  EXPECT_EQ(s.h.native().shares().size(), 1u);
  ASSERT_TRUE(s.h.tap("close"));
  EXPECT_EQ(scene->single(), nullptr);
  s.h.press(s.h.centreOf("history_tile_2"));
  EXPECT_EQ(scene->single(), nullptr) << "a tile showing Image Not Found opens nothing";

  ASSERT_TRUE(s.h.tap("home"));
  s.h.advance(400);
  EXPECT_EQ(s.h.scene(), AIDoodle::kName);
  EXPECT_EQ(s.screen()->board()->pad().undoStack().size(), 1u) << "the drawing as it was";
  auto file = nlohmann::json::parse(testsupport::readText(s.h.docs() / "ai_doodle.json"));
  // The record without a url has no tile but stays in the file, and so does the key "k": looking
  // at the history must not drop what it does not show.
  EXPECT_EQ(file["doodles_list"].size(), 4u);
  EXPECT_EQ(file["k"], 1);
}

TEST(AIDoodleHistory, FiveHundredStoredPicturesShowAtOnceAndHidingStopsTheQueue) {
  Screen s;
  storedHistory(s.h.docs(), 500, s.ai);
  ASSERT_TRUE(s.h.tap("history"));
  s.h.advance(400);
  auto* grid = historyScene(s.h)->grid();
  ASSERT_NE(grid->tile(500), nullptr);
  EXPECT_TRUE(grid->tile(500)->isImageAvailable());
  // 500 tiles make 250 columns, so the expected width is 200 + 230 * 249 + 170 = 57640.
  EXPECT_EQ(grid->scroll().scrollWidth(), app::DoodleHistoryScroll::scrollWidthFor(500, s.h.s().geometry._W));
  EXPECT_TRUE(s.ai.requests("/files/h1.png").empty());
  ASSERT_TRUE(s.h.tap("home"));
  s.h.advance(400);

  // Missing pictures: at most one download runs, and none starts after the overlay hides.
  fs::remove_all(s.h.docs() / "doodle_images");
  // Each answer takes 400 ms of real time, which makes a download last long enough to be observed
  // while it runs.
  s.ai.server.setDefault("GET", "/files/*", Reply(200, AiStandIn::png(), "image/png").delay(400));
  ASSERT_TRUE(s.h.tap("history"));
  s.h.advance(400);
  ASSERT_TRUE(
      s.waitReal([&] { return s.ai.requests().size() > 0 && !s.ai.requests("/files/h1.png").empty(); }));
  // 200 ms is shorter than the answer's delay, so the first download is still running here and a
  // request for the second picture would mean two at once.
  s.waitReal([] { return false; }, 200);
  EXPECT_TRUE(s.ai.requests("/files/h2.png").empty()) << "one at a time";
  ASSERT_TRUE(s.h.tap("home"));
  s.h.advance(400);
  // Longer than the 400 ms delay, so the first download has had time to end. Had the queue gone on
  // after hiding, the second picture would have been requested by now.
  s.waitReal([] { return false; }, 900);
  EXPECT_TRUE(s.ai.requests("/files/h2.png").empty()) << "nothing after hide";
}

// Runs the real program with a script, so the services reach it through a settings file, not
// through the harness. The settings lie in a folder apart from the documents. The printed scenes
// are compared whole, and both output streams are searched for the API key.
TEST(AIDoodleScreen, AScriptThroughTheBinaryMakesFourPicturesAgainstTheStandIn) {
  AiStandIn ai;
  testsupport::TempDir docs, config;
  const fs::path settings = config.path() / "settings.json";
  testsupport::writeText(settings, ai.settings().dump());
  testsupport::ProgramRun run = testsupport::runAppScript(docs, "ai_doodle.txt", settings.string());
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Stories.AIDoodle\n"
            "scene: scene.Stories.AIDoodle\n"
            "scene: scene.MainScrollMenu\n");
  auto history = nlohmann::json::parse(testsupport::readText(docs.path() / "ai_doodle.json"));
  EXPECT_EQ(history["doodles_list"].size(), 4u);
  EXPECT_EQ(ai.problems(), std::vector<std::string>{});
  EXPECT_EQ(run.errors.find(AiStandIn::kApiKey), std::string::npos) << "the key reached the console";
  EXPECT_EQ(run.output.find(AiStandIn::kApiKey), std::string::npos);
}
