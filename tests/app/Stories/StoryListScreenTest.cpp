// The story list driven as a child would, on the virtual clock, with the AI services on the
// stand-in over real HTTP: the title checks, the demo rows' wait, deleting, the press-or-scroll
// rule, the kept scroll offset, and a creation's success and failure with their events.

#include <gtest/gtest.h>

#include <thread>

#include "app/scene/Stories/StoryBotSelection.hpp"
#include "app/sceneWidgets/Stories/StoryBotController.hpp"
#include "app/sceneWidgets/Stories/StorySpinner.hpp"
#include "app/sceneWidgets/Stories/StoryTitleBox.hpp"
#include "app/sceneWidgets/Stories/StoryTitleField.hpp"
#include "engine/widgets/TextField.hpp"
#include "support/AiStandIn.hpp"
#include "support/AppHarness.hpp"
#include "support/RunCommand.hpp"
#include "support/ScriptRun.hpp"

namespace fs = std::filesystem;
using app::StoryBotSelection;
using app::StoryTitleField;
using engine::TouchEvent;
using nlohmann::json;
using standin::AiStandIn;
using standin::Reply;

namespace {

// A stored story of the library, as a creation leaves it: its entry and its folder with a record.
void writeStory(const fs::path& docs, const std::string& id, const std::string& name) {
  // Just the record is written here: the picture and the narration it names are given paths but no
  // files. The nested braces make `images` an array holding one object, the shape a record has
  // with one picture per paragraph.
  json record = {
      {"title", name},
      {"story_paragraphs",
       json::array({{{"text", "Once upon a time."},
                     {"images", json::array({{{"name", "stories/" + id + "/p_1_image_1.png"}, {"url", ""}}})},
                     {"audio", "stories/" + id + "/audio_1.mp3"}}})}};
  testsupport::writeText(docs / "stories" / id / "story_info.json", record.dump());
}

// A library of the two demo entries after `created` stories of our own (stories.json as the
// resource's version writes it), with each created story's folder.
void writeLibrary(const fs::path& docs, int created) {
  // The order of this list is the order of the rows the tests expect, so the created stories come
  // first and the two demos last. With `created` at 3 the ids are story_1, story_2, story_3, then
  // the demos, five entries in all. With 0 the file is still written, holding the demos.
  json list = json::array();
  for (int i = 1; i <= created; ++i) {
    const std::string id = "story_" + std::to_string(i);
    list.push_back({{"name", "Story " + std::to_string(i)}, {"id", id}, {"notDeleteable", false}});
    writeStory(docs, id, "Story " + std::to_string(i));
  }
  list.push_back({{"name", "The Lion King"}, {"id", "the_lion_king"}, {"notDeleteable", true}});
  list.push_back({{"name", "Timmy The Adventure Loving Turtle"},
                  {"id", "timmy_the_adventure_loving_turtle"},
                  {"notDeleteable", true}});
  testsupport::writeText(docs / "stories.json", json{{"version", 1}, {"stories_list", list}}.dump());
}

struct ListScreen {
  struct Options {
    static Options withCreated(int n) {
      Options o;
      o.created = n;
      return o;
    }
    int created = -1;  // stories of our own written before the app starts; -1: a fresh folder
    std::function<void(AiStandIn&)> prepare;
    std::map<std::string, std::string> resources;
  };
  ListScreen() : ListScreen(Options{}) {}
  // The library and the queued replies must exist before the app starts, so `options` does that
  // work while `h` is being initialised. The checks are EXPECT because the ASSERT forms return
  // from the function and cannot be used in a constructor; a test that needs the screen has to
  // check it itself.
  explicit ListScreen(Options o) : h(options(o)) {
    h.toMenu();
    EXPECT_TRUE(h.tapAndSettle("ai_story_bot"));
    EXPECT_TRUE(h.advanceUntilScene(StoryBotSelection::kName));
  }
  // Runs before `h` exists, so it may touch `ai` and `docs` but not the harness. Besides building
  // the options it has side effects: it lets the test queue replies and writes the library.
  apptest::HarnessOptions options(const Options& o) {
    if (o.prepare) o.prepare(ai);
    // Zero counts as a request for a library, one with just the demos; the default of -1 writes
    // nothing and leaves the app to start from an empty folder.
    if (o.created >= 0) writeLibrary(docs.path(), o.created);
    apptest::HarnessOptions ho;
    ho.documents = &docs;
    ho.environment = ai.environment();
    ho.environment["PIMBOLO_HTTP_TIMEOUT_MS"] = "4000";
    ho.resources = o.resources;
    return ho;
  }
  // Looked up again on each call, so no pointer is held across a scene change. Gives null when the
  // scene is absent or of another type; the helpers below dereference it unchecked and need the
  // list to be present.
  StoryBotSelection* screen() {
    return dynamic_cast<StoryBotSelection*>(h.scenes().getScene(StoryBotSelection::kName));
  }
  std::optional<engine::AlertRecord> alert() { return h.native().openAlert(); }
  std::vector<std::string> rowIds() {
    std::vector<std::string> ids;
    for (const auto& r : screen()->rows()) ids.push_back(r->storyId());
    return ids;
  }
  // The pointer is borrowed from the screen's own rows, so look the row up again after a deletion.
  // Null means no row has that id, which is how the delete test sees that a row has gone.
  app::StoryTitleBox* row(const std::string& id) {
    for (const auto& r : screen()->rows())
      if (r->storyId() == id) return r.get();
    return nullptr;
  }
  // Create, the field, the typed text.
  void type(const std::string& text) {
    // A failed ASSERT here leaves this helper but not the test that called it, which goes on with
    // its next line.
    ASSERT_TRUE(h.tap(StoryBotSelection::kCreateId));
    ASSERT_TRUE(h.tap(StoryTitleField::kFieldId));
    auto* field = dynamic_cast<engine::TextField*>(h.find(StoryTitleField::kFieldId));
    ASSERT_NE(field, nullptr);
    field->insertText(text);
  }
  // Events and AI answers travel over real HTTP, so the tests wait on a condition rather than a
  // fixed advance. A false result means the condition did not hold before the limit.
  bool until(const std::function<bool()>& cond) { return h.engine->runtime().runUntil(cond, 20000); }
  // The properties of the relay's events of this type, in order.
  std::vector<json> events(const std::string& type) {
    std::vector<json> out;
    for (const auto& r : ai.requests(AiStandIn::kLogEventPath)) {
      // Parsing with exceptions off turns a malformed body into a discarded value, which is not an
      // object and so is skipped. An event that has no properties is kept as null.
      auto body = json::parse(r.body, nullptr, false);
      if (body.is_object() && body.value("event_type", "") == type) out.push_back(body["event_properties"]);
    }
    return out;
  }
  bool eventArrives(const std::string& type) {
    return until([&] { return !events(type).empty(); });
  }

  // The order of these three members matters. `h` is initialised from `ai` and `docs`, so both
  // must be declared before it; destruction runs the other way, so the app is gone before its
  // folder and its server.
  AiStandIn ai;
  testsupport::TempDir docs;
  apptest::Harness h;
};

}  // namespace

TEST(StoryList, FromTheMenuTheDemoStoriesAreListedFromTheTopUnderTheBand) {
  ListScreen s;
  ASSERT_NE(s.screen(), nullptr);
  EXPECT_EQ(s.rowIds(), (std::vector<std::string>{"the_lion_king", "timmy_the_adventure_loving_turtle"}));
  EXPECT_EQ(s.screen()->scrollView()->getContentPosition().y, 0);
  // Rows 106 apart, the first 20 + 43 below the list's top edge, just under the band.
  const engine::Bounds first = s.h.find("the_lion_king")->contentBounds();
  const engine::Bounds second = s.h.find("timmy_the_adventure_loving_turtle")->contentBounds();
  EXPECT_NEAR(first.yMin, StoryBotSelection::kBandH + 20, 0.01);
  EXPECT_NEAR(second.yMin - first.yMin, 106, 0.01);
  EXPECT_TRUE(s.h.find(StoryBotSelection::kCreateId));
  EXPECT_FALSE(s.h.find(StoryTitleField::kFieldId)) << "the title field waits behind the create button";
  // The event is matched by its screen name, not by type alone, since another screen may have
  // logged the same type on the way here.
  EXPECT_TRUE(s.until([&] {
    for (const auto& e : s.events("Screen Opened"))
      if (e.value("screen_name", "") == "StoryBotSelection") return true;
    return false;
  }));
}

// Each case types a title on a library of a given size and expects one alert, or a creation when
// the title is empty.
TEST(StoryList, TheSendChecksInTheirOrder) {
  struct Case {
    // The list also holds the two demos, so 58 here means 60 rows.
    int created;
    std::string typed;
    std::string title, message;  // the alert; empty: the creation starts
  };
  const std::string exists =
      "We apologize, but a story with the title \"The Lion King\" already exists. Please delete the previous "
      "story before creating a new one with the same title.";
  const std::string limit =
      "We apologize, but you have reached your story creation limit. Kindly delete a previous one to make "
      "room for the new addition.";
  // The pairs sit on either side of each boundary. "abc" is too short while "abc " passes, so a
  // trailing blank counts towards the length; "  ab" is also four characters but fails once its
  // leading blanks are gone. With 58 created, 60 are listed and a new title is refused; with 57,
  // 59 are listed and it is accepted. The lion king at 60 listed would break both rules, so its
  // alert shows which is tested first.
  const Case cases[] = {
      {0, "", "Error", "Please enter the story title."},
      {0, "abc", "Error", "Please enter a longer story title with more details."},
      {0, "  ab", "Error", "Please enter a longer story title with more details."},  // leading blanks go
      {0, "a kill day", "Content Warning",
       "This story contains inappropriate content for kids. Please review and edit as needed."},
      {0, "the lion king", "Title Already Exists", exists},
      {58, "the lion king", "Title Already Exists", exists},  // 60 listed: the id check comes first
      {58, "a new tale", "Story Limit Reached", limit},
      {57, "abc ", "", ""},  // 59 listed, and a short word with a blank passes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed '" + c.typed + "' with " + std::to_string(c.created + 2) + " listed");
    // A new screen per case, because an accepted title leaves for the reader and a refused one
    // leaves an alert open.
    ListScreen s(ListScreen::Options::withCreated(c.created));
    s.type(c.typed);
    ASSERT_TRUE(s.h.tap(StoryTitleField::kSubmit));
    if (c.title.empty()) {
      EXPECT_FALSE(s.alert());
      EXPECT_TRUE(s.screen()->creating());
      ASSERT_TRUE(s.until([&] { return s.h.scene() == StoryBotSelection::kReader; }));
      const auto chat = s.ai.requests(AiStandIn::kChatPath);
      ASSERT_EQ(chat.size(), 1u);
      // The closing quote is part of the searched text: it must follow Abc directly, so a blank
      // left in the prompt would make the search fail.
      EXPECT_NE(chat[0].body.find("Write a short story on Abc\""), std::string::npos)
          << "sent without the trailing blank";
      continue;
    }
    ASSERT_TRUE(s.alert());
    EXPECT_EQ(s.alert()->request.title, c.title);
    EXPECT_EQ(s.alert()->request.message, c.message);
    EXPECT_EQ(s.alert()->request.buttons, std::vector<std::string>{"Ok"});
    // A refusal must come before any work starts: no chat request is sent and no spinner is made.
    EXPECT_TRUE(s.ai.requests(AiStandIn::kChatPath).empty());
    EXPECT_EQ(s.screen()->spinner(), nullptr);
  }
}

TEST(StoryList, TheFieldCapitalisesAndCutsAt45Bytes) {
  ListScreen s;
  s.type("the DARK forest");
  // The first letter of each word is raised and the rest lowered, so DARK becomes Dark.
  EXPECT_EQ(s.screen()->titleField()->text(), "The Dark Forest");
  auto* field = s.screen()->titleField()->field().get();
  // Cleared first because `insertText` adds to the text already there.
  field->setText("");
  // 44 letters and a two-byte one make 46 bytes. A plain cut at 45 would keep half of the last
  // letter, so the whole letter goes and 44 bytes remain: the capital and 43 more.
  field->insertText(std::string(44, 'a') + "\xC3\xA9");  // a two-byte letter across the 45th byte
  EXPECT_EQ(s.screen()->titleField()->text(), "A" + std::string(43, 'a'));
  EXPECT_FALSE(s.screen()->titleField()->placeholder()->isVisible);
}

TEST(StoryList, BackShowsTheCreateButtonAndKeepsTheTypedTitle) {
  ListScreen s;
  s.type("sunny day");
  ASSERT_TRUE(s.h.tap(StoryTitleField::kBack));
  EXPECT_TRUE(s.h.find(StoryBotSelection::kCreateId));
  EXPECT_FALSE(s.h.find(StoryTitleField::kFieldId));
  ASSERT_TRUE(s.h.tap(StoryBotSelection::kCreateId));
  // Read after the field has been opened a second time, so it proves the title outlives the field
  // being hidden.
  EXPECT_EQ(s.screen()->titleField()->text(), "Sunny Day");
}

TEST(StoryList, ADemoRowWhoseRecordIsNotInPlaceAsksToWait) {
  // An archive that cannot be opened: the demo's record never arrives.
  ListScreen::Options o;
  // Replaces the content of the packaged archive under the same resource path, so the install runs
  // but has nothing it can unpack.
  o.resources = {{"sceneWidgets/Stories/DemoStories/the_lion_king.zip", "not an archive"}};
  ListScreen s(o);
  // Waits for the install to end, so the tap meets a demo that failed to arrive and not one still
  // being copied.
  s.until([&] { return !app::StoryBotController::installRunning(app::StoryBotBinding::from(s.h.s())); });
  ASSERT_TRUE(s.h.tap("the_lion_king"));
  ASSERT_TRUE(s.alert());
  EXPECT_EQ(s.alert()->request.title, "Wait");
  EXPECT_EQ(s.alert()->request.message, "Please wait 1-2 seconds. Your story is being copied.");
  // Long enough for a scene change to show itself, had the tap opened the story.
  s.h.advance(600);
  EXPECT_EQ(s.h.scene(), StoryBotSelection::kName);
}

TEST(StoryList, DeletingACreatedStoryTakesItsRowAndFolderAndLeavesTheListWhereItWas) {
  ListScreen s(ListScreen::Options::withCreated(10));
  ASSERT_TRUE(fs::exists(s.docs.path() / "stories/story_4"));
  // The list is moved away from the top first; otherwise a rebuild that reset the offset would go
  // unnoticed at the end.
  s.screen()->scrollView()->setContentPosition(std::nullopt, -200);
  // Taken after the scroll, since the button moves with the list. The same point serves for the
  // second tap, as answering "No" leaves the rows where they were.
  const engine::Point del = testsupport::centre(*s.row("story_4")->deleteButton());
  s.h.engine->touch().tap(del.x, del.y);
  ASSERT_TRUE(s.alert());
  EXPECT_EQ(s.alert()->request.title, "Warning");
  EXPECT_EQ(s.alert()->request.message, "Are you sure you want to delete this story?");
  EXPECT_EQ(s.alert()->request.buttons, (std::vector<std::string>{"Yes", "No"}));
  // Alert buttons are pressed by their index in the list checked above: 0 is "Yes", 1 is "No".
  s.h.native().pressAlertButton(1);  // "No" keeps it
  s.h.advance(50);
  EXPECT_NE(s.row("story_4"), nullptr);
  s.h.engine->touch().tap(del.x, del.y);
  s.h.native().pressAlertButton(0);
  s.h.advance(50);
  EXPECT_EQ(s.row("story_4"), nullptr);
  // Ten created and two demos make twelve, less the one deleted.
  EXPECT_EQ(s.rowIds().size(), 11u);
  EXPECT_EQ(s.screen()->scrollView()->getContentPosition().y, -200) << "the list is not scrolled";
  EXPECT_FALSE(fs::exists(s.docs.path() / "stories/story_4"));
  EXPECT_TRUE(fs::exists(s.docs.path() / "stories/story_5"));
  const std::string stored = testsupport::readText(s.docs.path() / "stories.json");
  // The search meets ids alone, because the stored names read "Story 4" with a blank. With at most
  // ten stories no other id begins with story_4.
  EXPECT_EQ(stored.find("story_4"), std::string::npos);
  EXPECT_NE(stored.find("story_5"), std::string::npos);
  EXPECT_EQ(s.h.scene(), StoryBotSelection::kName);
}

TEST(StoryList, ADemoRowsDeleteDoesNotReact) {
  ListScreen s(ListScreen::Options::withCreated(0));
  const engine::Point del = testsupport::centre(*s.row("the_lion_king")->deleteButton());
  // The tap lands inside a row, so two things are ruled out: the delete question, and the tap
  // passing through to open the story.
  s.h.engine->touch().tap(del.x, del.y);
  s.h.advance(600);
  EXPECT_FALSE(s.alert());
  EXPECT_EQ(s.rowIds().size(), 2u);
  EXPECT_EQ(s.h.scene(), StoryBotSelection::kName);
}

TEST(StoryList, ARowPressOpensUpTo10UnitsOfTravelAndScrollsBeyond) {
  // 10 is the last distance that still counts as a press and 11 the first that does not, each
  // tried along both axes.
  for (float travel : {10.0f, 11.0f}) {
    for (bool vertical : {true, false}) {
      SCOPED_TRACE(std::to_string(travel) + (vertical ? " down" : " across"));
      // A fresh screen for each of the four combinations, as a press that opens a story leaves the
      // list.
      ListScreen s(ListScreen::Options::withCreated(10));
      const engine::Point at = s.h.centreOf("story_2");
      // Upward travel is used because it moves the list to a negative offset; from the top there
      // is nothing to reveal the other way.
      const engine::Point d = vertical ? engine::Point{0, -travel} : engine::Point{travel, 0};
      // Moves are offsets from the pressed point. For 11 the second is 55: the first crosses the
      // limit and hands the touch to the list, the second gives the list something to follow.
      std::vector<engine::Point> moves{d};
      // Past the hand-over the list follows the finger from there on.
      if (travel > app::StoryTitleBox::kSlop) moves.push_back({d.x * 5, d.y * 5});
      s.h.press(at, moves);
      s.h.advance(600);
      if (travel <= app::StoryTitleBox::kSlop) {
        EXPECT_EQ(s.h.scene(), StoryBotSelection::kReader);
      } else {
        EXPECT_EQ(s.h.scene(), StoryBotSelection::kName);
        // Sideways travel must not open the story either, but it gives no vertical offset to
        // check.
        if (vertical) {
          EXPECT_LT(s.screen()->scrollView()->getContentPosition().y, 0) << "the list followed";
        }
      }
    }
  }
}

TEST(StoryList, TheReaderGivesBackTheOffsetTheListHadWhenTheStoryOpened) {
  // Ten stories make the list long enough to hold an offset of -250; with the demos alone it would
  // be clamped to 0.
  ListScreen s(ListScreen::Options::withCreated(10));
  s.screen()->scrollView()->setContentPosition(std::nullopt, -250);
  s.h.press(s.h.centreOf("story_5"));
  ASSERT_TRUE(s.h.advanceUntilScene(StoryBotSelection::kReader));
  ASSERT_TRUE(s.h.tapAndSettle("home"));
  ASSERT_TRUE(s.h.advanceUntilScene(StoryBotSelection::kName));
  EXPECT_EQ(s.screen()->scrollView()->getContentPosition().y, -250);
  // From the menu the list starts at the top again.
  ASSERT_TRUE(s.h.tapAndSettle("home"));
  // Entering from the menu is a new visit, so the offset kept for the reader's return must not be
  // used here.
  ASSERT_TRUE(s.h.tapAndSettle("ai_story_bot"));
  ASSERT_TRUE(s.h.advanceUntilScene(StoryBotSelection::kName));
  EXPECT_EQ(s.screen()->scrollView()->getContentPosition().y, 0);
}

TEST(StoryList, ACreatedStoryOpensInTheReaderAndIsTheFirstRowOnReturn) {
  ListScreen s(ListScreen::Options::withCreated(0));
  s.type("sunny day");
  ASSERT_TRUE(s.h.tap(StoryTitleField::kSubmit));
  // The second press falls while the first creation is running. It must be taken without starting
  // another, which the single chat request further down confirms.
  ASSERT_TRUE(s.h.tap(StoryTitleField::kSubmit)) << "the button is still shown, under the spinner";
  ASSERT_NE(s.screen()->spinner(), nullptr);
  EXPECT_TRUE(s.h.find(app::StorySpinner::kId));
  // The editable field is hidden during a creation and a plain text with the same title stands in
  // its place.
  EXPECT_FALSE(s.screen()->titleField()->field()->isVisible) << "nothing floats above the spinner";
  EXPECT_TRUE(s.screen()->titleField()->dummyText()->isVisible);
  EXPECT_EQ(s.screen()->titleField()->dummyText()->text(), "Sunny Day");
  ASSERT_TRUE(s.until([&] { return s.h.scene() == StoryBotSelection::kReader; }));
  EXPECT_FALSE(s.h.find(app::StorySpinner::kId));
  EXPECT_EQ(s.ai.requests(AiStandIn::kChatPath).size(), 1u) << "one creation at a time";
  // The event may reach the relay after the reader has opened, so it is waited for before its
  // first entry is read.
  ASSERT_TRUE(s.eventArrives("AI Story Creation Success"));
  EXPECT_EQ(s.events("AI Story Creation Success").at(0)["story_id"], "sunny_day");
  // Lets the change to the reader finish before the next one is asked for.
  s.h.advance(600);
  s.h.scenes().gotoScene(StoryBotSelection::kName);
  s.h.advance(600);
  ASSERT_NE(s.screen(), nullptr);
  EXPECT_EQ(s.rowIds().front(), "sunny_day");
  EXPECT_EQ(s.ai.problems(), std::vector<std::string>{});
}

TEST(StoryList, AFailedCreationAlertsWithItsReasonAndStaysInTitleMode) {
  ListScreen::Options o = ListScreen::Options::withCreated(0);
  o.prepare = [](AiStandIn& ai) {
    // Ten error replies, so that if the creation asks again it meets the same failure and not a
    // good answer.
    for (int i = 0; i < 10; ++i) ai.queueChat(AiStandIn::json({{"status", "error"}}));
  };
  ListScreen s(o);
  s.type("sunny day");
  ASSERT_TRUE(s.h.tap(StoryTitleField::kSubmit));
  ASSERT_TRUE(s.until([&] { return s.alert().has_value(); }));
  EXPECT_EQ(s.alert()->request.title, "Error");
  EXPECT_EQ(
      s.alert()->request.message,
      "We're sorry, Your story can not be created at this moment. Please ensure your internet connection "
      "is active. If you encounter this error repeatedly, kindly send us a screenshot for further "
      "assistance. \nReason : AI Not Responding");
  ASSERT_TRUE(s.eventArrives("AI Story Creation Failed"));
  EXPECT_EQ(s.events("AI Story Creation Failed").at(0)["story_failed_reason"], "AI Not Responding");
  EXPECT_EQ(s.h.scene(), StoryBotSelection::kName);
  EXPECT_EQ(s.screen()->spinner(), nullptr);
  EXPECT_FALSE(s.screen()->creating());
  // The swap made for the spinner is undone: the field is back with its title, so the child can
  // send again without retyping.
  EXPECT_TRUE(s.screen()->titleField()->field()->isVisible);
  EXPECT_FALSE(s.screen()->titleField()->dummyText()->isVisible);
  EXPECT_EQ(s.screen()->titleField()->text(), "Sunny Day");
  EXPECT_FALSE(s.h.find(StoryBotSelection::kCreateId));
  // A failed creation must leave no trace in the rows or in the stored list.
  EXPECT_EQ(s.rowIds().size(), 2u);
  EXPECT_EQ(testsupport::readText(s.docs.path() / "stories.json").find("sunny_day"), std::string::npos);
}

TEST(StoryList, LeavingDropsTheAppWideListener) {
  ListScreen s;
  auto& touch = s.h.engine->touch();
  // Counted while the list is open, so its own listener is included.
  const size_t before = touch.runtimeListenerCount();
  EXPECT_TRUE(s.screen()->titleField()->listening());
  ASSERT_TRUE(s.h.tapAndSettle("home"));
  EXPECT_EQ(s.h.scene(), "scene.MainScrollMenu");
  // Exactly one fewer: the list's listener is gone and the menu has not added one to make up for
  // it.
  EXPECT_EQ(touch.runtimeListenerCount(), before - 1);
}

// Here the app runs from a script through `runAppScript`, not the harness, so the evidence is its
// exit status, its printed scenes and the files it leaves.
TEST(StoryList, AScriptThroughTheProgramReadsADemoStoryAndCreatesOne) {
  AiStandIn ai;
  testsupport::TempDir docs, config;
  // Kept in a folder of its own, so the settings are not among the documents the app works on.
  const fs::path settings = config.path() / "settings.json";
  testsupport::writeText(settings, ai.settings().dump());
  testsupport::ProgramRun run = testsupport::runAppScript(docs, "story_bot.txt", settings.string());
  EXPECT_EQ(run.status, 0) << run.errors;
  // The two visits to the reader are the demo story and then the created one, each followed by a
  // return to the list.
  EXPECT_EQ(run.output,
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Stories.StoryBotSelection\n"
            "scene: scene.Stories.Story\n"
            "scene: scene.Stories.StoryBotSelection\n"
            "scene: scene.Stories.Story\n"
            "scene: scene.Stories.StoryBotSelection\n"
            "scene: scene.MainScrollMenu\n");
  auto list = json::parse(testsupport::readText(docs.path() / "stories.json"), nullptr, false);
  // Parsing does not throw, so this stops the test before the lookups if the file was not valid
  // JSON.
  ASSERT_TRUE(list.is_object());
  EXPECT_EQ(list["stories_list"][0]["id"], "sunny_day");
  // The two demos and the new story, which stands first.
  EXPECT_EQ(list["stories_list"].size(), 3u);
  EXPECT_TRUE(fs::exists(docs.path() / "stories/sunny_day/story_info.json"));
  // Reading the demo asks nothing of the chat service; the single request belongs to the creation.
  EXPECT_EQ(ai.requests(AiStandIn::kChatPath).size(), 1u);
  EXPECT_EQ(ai.problems(), std::vector<std::string>{});
}
