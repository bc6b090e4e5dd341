// Story generation and narration against the AI stand-in over real HTTP on 127.0.0.1: the requests
// and their order, which answers count, the try counts, what is written and when, what a failure
// leaves, the SSML an XML parser reads back, and that no key reaches the console or a file.

#include <gtest/gtest.h>

#include <set>

#include "app/AppSettings.hpp"
#include "app/BadWords.hpp"
#include "app/Host.hpp"
#include "app/sceneWidgets/Stories/StoryBotController.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/Platform.hpp"
#include "support/AiStandIn.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
namespace sb = app::StoryBotController;
using app::StoryStatus;
using nlohmann::json;
using standin::AiStandIn;
using standin::Reply;
using testsupport::readText;
using testsupport::writeText;

namespace {

// Notes, for every request sent, which of the story's files existed at that moment.
class WatchingHttp : public engine::HttpClient {
 public:
  // inner is kept by reference and must outlive this object; Gen's member order sees to that.
  WatchingHttp(engine::HttpClient& inner, fs::path docs) : inner_(inner), docs_(std::move(docs)) {}
  // Looks at the disk before passing the request on, so each entry shows what the earlier steps
  // had written by then and nothing this request brings about.
  void request(engine::HttpRequest req, engine::HttpCallback done) override {
    std::string seen;
    // With an error code, a folder that does not exist yet reads as false instead of throwing.
    std::error_code ec;
    if (fs::is_directory(docs_ / "stories/my_big_day", ec)) {
      seen += "folder";
      // Directory order is unspecified; the set sorts the names so that tests can compare one
      // fixed string.
      std::set<std::string> names;
      for (auto& e : fs::directory_iterator(docs_ / "stories/my_big_day", ec))
        names.insert(e.path().filename().string());
      for (const auto& n : names) seen += " " + n;
    }
    const bool listed = readText(docs_ / "stories.json").find("my_big_day") != std::string::npos;
    sent.push_back(
        {req.method + " " + req.url.substr(req.url.find('/', 7)), seen + (listed ? " listed" : "")});
    inner_.request(std::move(req), std::move(done));
  }
  std::vector<std::pair<std::string, std::string>> sent;  // request, what existed

 private:
  engine::HttpClient& inner_;
  fs::path docs_;
};

struct Gen {
  using Env = std::map<std::string, std::string>;
  explicit Gen(Env env = {}) {
    EXPECT_TRUE(ai.started());
    for (auto& [k, v] : ai.environment()) env.emplace(k, v);
    env.emplace("PIMBOLO_HTTP_TIMEOUT_MS", "3000");
    env.emplace("PIMBOLO_AI_GENERATION_TIMEOUT_MS", "3000");
    files = std::make_unique<engine::Files>(app::builtInResourceDirs(), docs.path());
    engine::PlatformOptions po;
    po.headless = true;
    po.recording = true;
    po.environment = env;
    po.settings = app::settingsSchema();
    platform = std::make_unique<engine::Platform>(rt, *files, po);
    http = std::make_unique<WatchingHttp>(platform->http(), docs.path());
  }
  // Hands over the watcher in place of the platform's own client, so requests made through the
  // binding are noted in sent.
  app::StoryBotBinding binding() { return {rt, *http, platform->settings(), *files, platform->zip()}; }

  // Runs one creation to its report, counting the reports.
  StoryStatus create(const std::string& title = "My Big Day") {
    std::optional<StoryStatus> result;
    int reports = 0;
    sb::createStory(binding(), title, [&](const StoryStatus& s) {
      result = s;
      ++reports;
    });
    // Nothing reports unless the runtime runs; the limit makes a creation that never reports fail
    // here instead of hanging.
    EXPECT_TRUE(rt.runUntil([&] { return result.has_value(); }, 60000));
    // The installation tied to this binding can still be running when the report arrives. Waiting
    // for it lets the files settle before a test looks at them, and gives a wrong second report
    // time to be counted.
    rt.runUntil([&] { return !sb::installRunning(binding()); }, 20000);
    EXPECT_EQ(reports, 1);
    // After a timeout there is no result; the default status lets the test fail on its checks, not
    // on an empty optional.
    return result.value_or(StoryStatus{});
  }
  StoryStatus narrate(const std::vector<app::StoryNarration>& list) {
    std::optional<StoryStatus> result;
    sb::downloadAudioSet(binding(), list, [&](const StoryStatus& s) { result = s; });
    EXPECT_TRUE(rt.runUntil([&] { return result.has_value(); }, 60000));
    return result.value_or(StoryStatus{});
  }
  std::vector<std::string> sentPaths() {
    std::vector<std::string> out;
    // Cuts the query off. Without a '?' find returns npos and substr keeps the whole text.
    for (auto& [what, seen] : http->sent) out.push_back(what.substr(0, what.find('?')));
    return out;
  }
  json record(const std::string& id = "my_big_day") {
    return json::parse(readText(docs / ("stories/" + id + "/story_info.json")));
  }
  std::vector<std::string> listed() {
    std::vector<std::string> ids;
    // A missing list counts as empty, so a test can ask for it after a failed creation.
    if (!fs::exists(docs / "stories.json")) return ids;
    const json file = json::parse(readText(docs / "stories.json"));
    for (auto& e : file["stories_list"]) ids.push_back(e["id"]);
    return ids;
  }
  bool has(const std::string& rel) { return fs::exists(docs / rel); }
  // Takes a word from the loaded list, so the tests need not spell one out; at(0) throws if the
  // list is empty.
  std::string listedWord() { return app::BadWords::load(*files).at(0); }

  // Members are destroyed from the last to the first, and the order relies on it: the watcher goes
  // before the platform whose client it refers to, and the platform before the files and runtime
  // it was given.
  AiStandIn ai;
  testsupport::TempDir docs;
  engine::Runtime rt;
  std::unique_ptr<engine::Files> files;
  std::unique_ptr<engine::Platform> platform;
  std::unique_ptr<WatchingHttp> http;
};

// Wraps text as a successful chat reply. The pages travel as JSON inside a string, so the text can
// be broken while the reply around it stays valid.
Reply message(const std::string& text) {
  return AiStandIn::json({{"status", "success"}, {"message", text}});
}

std::vector<std::string> repeat(const std::string& s, int n) {
  return std::vector<std::string>(static_cast<size_t>(n), s);
}

std::vector<std::string> concat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Method and path as sentPaths() gives them, without host or query.
const char* kChat = "POST /sd/api/v5/uncensored_chat";
const char* kT2I = "POST /sd/api/v3/text2img";
const char* kTts = "POST /tts/cognitiveservices/v1";

}  // namespace

TEST(StoryGeneration, ATitleBecomesAStoredNarratedStoryThroughTheExactRequestsInOrder) {
  Gen g;
  // Starts after Gen is built, so the text searched for the keys at the end is what the creation
  // itself printed.
  testing::internal::CaptureStderr();
  const StoryStatus r = g.create("My Big Day");
  const std::string console = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(r.status) << r.reason;
  EXPECT_EQ(r.phase, "story_created");
  EXPECT_EQ(r.storyId, "my_big_day");
  // Ten requests for three pages. The groups do not mix: all pictures are generated before the
  // first download, and all are downloaded before the first narration.
  EXPECT_EQ(g.sentPaths(),
            concat({{kChat}, repeat(kT2I, 3), repeat("GET /files/s1.png", 3), repeat(kTts, 3)}));
  EXPECT_EQ(g.ai.problems(), std::vector<std::string>{});

  const json chat = json::parse(g.ai.requests(AiStandIn::kChatPath).at(0).body);
  // Message 6 is the request for this title. Those at 0, 2 and 4 belong to the examples and say
  // "in only JSON form", which this one must not.
  const std::string last = chat["messages"][6]["content"];
  EXPECT_EQ(last, sb::chatInstruction(*g.files, "My Big Day", false));
  EXPECT_NE(last.find("in JSON form"), std::string::npos);
  EXPECT_EQ(last.find("in only JSON form"), std::string::npos);
  EXPECT_EQ(last.substr(last.size() - std::string("Write a short story on My Big Day").size()),
            "Write a short story on My Big Day");
  for (int i : {0, 2, 4})
    EXPECT_NE(chat["messages"][i]["content"].get<std::string>().find("in only JSON form"), std::string::npos);
  // Index 1 is the request for page 2, hence "tag 2" in the expected prompt.
  const json t2i = json::parse(g.ai.requests(AiStandIn::kText2ImgPath).at(1).body);
  EXPECT_EQ(t2i["prompt"], sb::picturePrompt(*g.files, "My Big Day", {"tag 2", "sky"}));
  EXPECT_EQ(t2i["negative_prompt"].get<std::string>().size(), 66u);

  // The record, its files and the list entry.
  const json rec = g.record();
  EXPECT_EQ(rec["title"], "My Big Day");
  ASSERT_EQ(rec["story_paragraphs"].size(), 3u);
  for (int k = 1; k <= 3; ++k) {
    const json& p = rec["story_paragraphs"][k - 1];
    const std::string dir = "stories/my_big_day/";
    EXPECT_EQ(p["text"], "Page " + std::to_string(k) + " of a happy tale.");
    EXPECT_EQ(p["images"], json::array({{{"name", dir + "p_" + std::to_string(k) + "_image_1.png"},
                                         {"url", g.ai.fileUrl("s1.png")}}}));
    EXPECT_EQ(p["audio"], dir + "audio_" + std::to_string(k) + ".mp3");
    EXPECT_EQ(readText(g.docs / p["images"][0]["name"].get<std::string>()), AiStandIn::png());
    EXPECT_EQ(readText(g.docs / p["audio"].get<std::string>()), AiStandIn::mp3());
  }
  EXPECT_EQ(json::parse(readText(g.docs / "stories.json"))["stories_list"][0],
            json({{"name", "My Big Day"}, {"id", "my_big_day"}, {"notDeleteable", false}}));
  // The new story stands first, ahead of the other two entries.
  EXPECT_EQ(g.listed(),
            (std::vector<std::string>{"my_big_day", "the_lion_king", "timmy_the_adventure_loving_turtle"}));
  EXPECT_EQ(g.ai.spokenTexts(),
            (std::vector<std::string>{"Page 1 of a happy tale.", "Page 2 of a happy tale.",
                                      "Page 3 of a happy tale."}));

  // Neither key reaches the console or any file written.
  for (const std::string key : {AiStandIn::kApiKey, AiStandIn::kSpeechKey}) {
    EXPECT_EQ(console.find(key), std::string::npos);
    for (auto& e : fs::recursive_directory_iterator(g.docs.path()))
      if (e.is_regular_file()) {
        EXPECT_EQ(readText(e.path()).find(key), std::string::npos) << e.path();
      }
  }
}

TEST(StoryGeneration, TheWritesComeInOrderFolderPicturesNarrationRecordList) {
  Gen g;
  ASSERT_TRUE(g.create().status);
  std::map<std::string, std::string> firstSeen;
  // Requests of one kind share a key and emplace keeps the first, so the map holds the state
  // before each kind of request began.
  for (auto& [what, seen] : g.http->sent) firstSeen.emplace(what, seen);
  EXPECT_EQ(firstSeen.at(kChat), "") << "nothing is written before the downloads";
  EXPECT_EQ(firstSeen.at(kT2I), "");
  EXPECT_EQ(firstSeen.at("GET /files/s1.png"), "folder");
  EXPECT_EQ(firstSeen.at(kTts), "folder p_1_image_1.png p_2_image_1.png p_3_image_1.png");
  // This is the request for page 3's narration. Neither audio_3.mp3 nor story_info.json is there,
  // and "listed" is missing, so the record and the list entry come after the last download.
  EXPECT_EQ(g.http->sent.back().second,
            "folder audio_1.mp3 audio_2.mp3 p_1_image_1.png p_2_image_1.png p_3_image_1.png");
  // Not strictly less, because a coarse file clock can give both writes the same time.
  EXPECT_LE(fs::last_write_time(g.docs / "stories/my_big_day/story_info.json"),
            fs::last_write_time(g.docs / "stories.json"));
}

TEST(StoryGeneration, WhichChatAnswersAreTakenAndWhichAreTriedAgain) {
  // Serves only to fetch the listed word; each case below makes its own Gen.
  Gen probe;
  const std::string listed = probe.listedWord();
  auto pages = [](int n) { return AiStandIn::storyPages(n); };
  // Swaps page k, counted from 1, in an otherwise good three-page story, so the verdict turns on
  // that page alone.
  auto withPage = [&](int k, json page) {
    json p = pages(3);
    p[k - 1] = std::move(page);
    return p.dump();
  };
  struct Case {
    std::string name;
    Reply reply;
    bool taken;
    size_t pages = 3;
  };
  // The instruction asks for 5-8 pages, yet 3 and 12 are both taken: the number of pages does not
  // refuse an answer unless there are none. One bad page refuses the whole answer, even when the
  // others are good.
  const Case cases[] = {
      {"3 pages", AiStandIn::chatAnswer(pages(3)), true, 3},
      {"12 pages", AiStandIn::chatAnswer(pages(12)), true, 12},
      {"an empty tag array",
       message(withPage(2, {{"story", "A calm page."}, {"text_to_image_prompt_words", json::array()}})),
       true},
      {"a text for the tags",
       message(withPage(2, {{"story", "A calm page."}, {"text_to_image_prompt_words", "moon"}})), true},
      {"prose", message("Once upon a time there was a fox."), false},
      {"a fenced answer", message("```json\n" + pages(3).dump() + "\n```"), false},
      {"{}", message("{}"), false},
      {"[]", message("[]"), false},
      {"an empty story", message(withPage(2, {{"story", ""}, {"text_to_image_prompt_words", {"a"}}})), false},
      {"missing tags", message(withPage(2, {{"story", "A calm page."}})), false},
      {"empty text tags",
       message(withPage(2, {{"story", "A calm page."}, {"text_to_image_prompt_words", ""}})), false},
      {"a listed word on page 2",
       message(withPage(2, {{"story", "The " + listed + " sat."}, {"text_to_image_prompt_words", {"a"}}})),
       false},
      {"a listed word with punctuation",
       message(withPage(2, {{"story", "Oh, " + listed + "!"}, {"text_to_image_prompt_words", {"a"}}})),
       false},
      {"a listed word in a tag",
       message(withPage(3, {{"story", "A calm page."}, {"text_to_image_prompt_words", {"sky", listed}}})),
       false},
      {"no message", AiStandIn::json({{"status", "success"}}), false},
      {"a message that is no text", AiStandIn::json({{"message", pages(3)}}), false},
      {"not JSON", Reply(200, "<html>busy</html>", "text/html"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gen g;
    g.ai.queueChat(c.reply);
    const StoryStatus r = g.create();
    ASSERT_TRUE(r.status) << r.reason;
    EXPECT_EQ(g.ai.requests(AiStandIn::kChatPath).size(), c.taken ? 1u : 2u);
    EXPECT_EQ(g.record()["story_paragraphs"].size(), c.taken ? c.pages : 3u);
    if (c.name == "an empty tag array") {
      const std::string prompt = json::parse(g.ai.requests(AiStandIn::kText2ImgPath).at(1).body)["prompt"];
      EXPECT_EQ(prompt, sb::picturePrompt(*g.files, "My Big Day", {}));
      // With no tags the place before the genre tags stays empty, which leaves the lone comma.
      EXPECT_NE(prompt.find("with these tags: , Kid's Story"), std::string::npos) << prompt;
    }
    if (c.name == "a text for the tags") {
      // A plain text is treated as a list of one tag.
      EXPECT_EQ(json::parse(g.ai.requests(AiStandIn::kText2ImgPath).at(1).body)["prompt"],
                sb::picturePrompt(*g.files, "My Big Day", {"moon"}));
    }
  }
}

TEST(StoryGeneration, TenFailedTriesEndTheChatStepWithTheLastOnesReason) {
  struct Case {
    const char* name;
    int refusals;
    std::optional<Reply> last;  // after the refusals; none: the default answer
    const char* reason;         // "" : the story is made
  };
  const Case cases[] = {
      {"9 refusals, then an answer", 9, std::nullopt, ""},
      {"10 refusals", 10, std::nullopt, "AI Not Responding"},
      {"9 refusals, then a dropped connection", 9, Reply(200, "x").dropped(), "Network Failed"},
      {"9 refusals, then a slow answer", 9, AiStandIn::chatAnswer(AiStandIn::storyPages(3)).delay(1500),
       "Network Failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 500 ms makes the answer delayed by 1500 ms time out, so it counts as a network failure
    // although its content is good.
    Gen g(Gen::Env{{"PIMBOLO_AI_GENERATION_TIMEOUT_MS", "500"}});
    for (int i = 0; i < c.refusals; ++i) g.ai.queueChat(message("[]"));
    if (c.last) g.ai.queueChat(*c.last);
    const StoryStatus r = g.create();
    EXPECT_EQ(r.status, std::string(c.reason).empty());
    EXPECT_EQ(r.reason, c.reason);
    // Ten in all four cases: nine refusals and one last try, or ten refusals. The reason comes
    // from the last try alone, so nine refusals followed by a dropped connection give "Network
    // Failed".
    EXPECT_EQ(g.ai.requests(AiStandIn::kChatPath).size(), 10u);
    if (!r.status) {
      EXPECT_FALSE(g.has("stories/my_big_day"));
      EXPECT_FALSE(g.has("stories.json")) << "a failed chat step writes nothing";
    }
  }
}

TEST(StoryGeneration, EachPagesPictureHasItsOwnTenTries) {
  {
    Gen g;
    // Each page fails nine times, here with a "processing" answer that has no output, and succeeds
    // on its tenth try: 3 * 10 = 30 requests. A count shared by the pages would run out on page 1.
    for (int page = 0; page < 3; ++page) {
      for (int i = 0; i < 9; ++i)
        g.ai.queueText2Img(AiStandIn::json({{"status", "processing"}, {"output", json::array()}}));
      g.ai.queueText2Img(g.ai.outputAnswer({"s1.png"}));
    }
    EXPECT_TRUE(g.create().status);
    EXPECT_EQ(g.ai.requests(AiStandIn::kText2ImgPath).size(), 30u);
  }
  {
    Gen g;
    g.ai.queueText2Img(g.ai.outputAnswer({"s1.png"}));
    for (int i = 0; i < 10; ++i) g.ai.queueText2Img(AiStandIn::json({{"status", "error"}}));
    const StoryStatus r = g.create();
    EXPECT_EQ(r.reason, "Image Generation Failed");
    // One for page 1 and ten for page 2; page 3 is never asked for.
    EXPECT_EQ(g.ai.requests(AiStandIn::kText2ImgPath).size(), 11u);
    EXPECT_FALSE(g.has("stories/my_big_day"));
    // Page 1's address was already known, but downloads start only once all pages have one, so a
    // failure here costs no download.
    EXPECT_EQ(g.ai.requests("/files/s1.png").size(), 0u);
  }
  {
    Gen g;
    for (int i = 0; i < 10; ++i) g.ai.queueText2Img(Reply(200, "x").dropped());
    EXPECT_EQ(g.create().reason, "Network Failed");
  }
}

TEST(StoryGeneration, TwoAddressesForPageTwoGiveTwoFilesAndTheRecordNamesTheFirst) {
  Gen g;
  g.ai.queueText2Img(g.ai.outputAnswer({"a1.png"}));
  g.ai.queueText2Img(g.ai.outputAnswer({"b1.png", "b2.png"}));
  g.ai.queueText2Img(g.ai.outputAnswer({"c1.png"}));
  ASSERT_TRUE(g.create().status);
  // Entries 0 to 3 are the chat and the three picture requests, so the downloads start at 4 and go
  // page by page.
  EXPECT_EQ(g.sentPaths()[4], "GET /files/a1.png");
  EXPECT_EQ(g.sentPaths()[5], "GET /files/b1.png");
  EXPECT_EQ(g.sentPaths()[6], "GET /files/b2.png");
  for (const char* f : {"p_1_image_1.png", "p_2_image_1.png", "p_2_image_2.png", "p_3_image_1.png"})
    EXPECT_TRUE(g.has(std::string("stories/my_big_day/") + f)) << f;
  const json rec = g.record();
  EXPECT_EQ(rec["story_paragraphs"][1]["images"],
            json::array({{{"name", "stories/my_big_day/p_2_image_1.png"}, {"url", g.ai.fileUrl("b1.png")}}}));
  // The number in the name is the page, not a running count of files: page 3 keeps p_3 although
  // its picture is the fourth one downloaded.
  EXPECT_EQ(rec["story_paragraphs"][2]["images"][0]["name"], "stories/my_big_day/p_3_image_1.png");
}

TEST(StoryGeneration, APictureThatNeverArrivesIsSkippedYetNamedAndAPictureThatIsNotOneIsNotKept) {
  for (const Reply& bad :
       {Reply(404, "not found"), Reply(200, "<html>oops</html>", "text/html"), Reply(200, "")}) {
    SCOPED_TRACE(bad.status);
    Gen g;
    g.ai.queueText2Img(g.ai.outputAnswer({"a1.png"}));
    g.ai.queueText2Img(g.ai.outputAnswer({"b1.png"}));
    // Ten bad replies use up all the tries for this picture, so no later default reply can rescue
    // it.
    for (int i = 0; i < 10; ++i) g.ai.server.queue("GET", "/files/b1.png", bad);
    const StoryStatus r = g.create();
    ASSERT_TRUE(r.status) << r.reason;
    EXPECT_EQ(g.ai.requests("/files/b1.png").size(), 10u);
    EXPECT_FALSE(g.has("stories/my_big_day/p_2_image_1.png"));
    EXPECT_TRUE(g.has("stories/my_big_day/p_3_image_1.png"));
    // The record is built from the addresses, not from what arrived, so a name in it does not
    // prove that the file exists.
    EXPECT_EQ(
        g.record()["story_paragraphs"][1]["images"],
        json::array({{{"name", "stories/my_big_day/p_2_image_1.png"}, {"url", g.ai.fileUrl("b1.png")}}}));
  }
}

TEST(StoryGeneration, AFailedDownloadLeavesNothingAndALaterStoryOfThatIdShowsNoneOfItsFiles) {
  Gen g;
  // Left by a story of the same id that was deleted earlier: its narration must not be heard.
  writeText(g.docs / "stories/my_big_day/audio_3.mp3", AiStandIn::mp3());
  // The default story has three pages, so nothing would overwrite a picture for page 4; it
  // disappears only if the folder is cleared.
  writeText(g.docs / "stories/my_big_day/p_4_image_1.png", AiStandIn::png());
  g.ai.queueText2Img(g.ai.outputAnswer({"a1.png"}));
  g.ai.queueText2Img(g.ai.outputAnswer({"b1.png"}));
  // Dropped connections, unlike bad replies, end the whole creation: ten bad replies only skip the
  // picture, ten drops remove the story's folder.
  for (int i = 0; i < 10; ++i) g.ai.server.queue("GET", "/files/b1.png", Reply(200, "x").dropped());
  const StoryStatus r = g.create();
  EXPECT_EQ(r.reason, "Network Failed");
  EXPECT_FALSE(g.has("stories/my_big_day"));
  EXPECT_TRUE(g.listed().empty());

  // The next creation of that id: page 3's narration fails, and no old file stands in for it.
  g.http->sent.clear();
  // Two good narrations for pages 1 and 2, then ten refusals that use up page 3's tries. An
  // audio_3.mp3 found afterwards could only be the old one.
  for (int i = 0; i < 2; ++i) g.ai.queueSpeech(Reply(200, AiStandIn::mp3(), "audio/mpeg"));
  for (int i = 0; i < 10; ++i) g.ai.queueSpeech(Reply(401, ""));
  ASSERT_TRUE(g.create().status);
  EXPECT_FALSE(g.has("stories/my_big_day/audio_3.mp3"));
  EXPECT_FALSE(g.has("stories/my_big_day/p_4_image_1.png"));
  EXPECT_EQ(g.listed()[0], "my_big_day");
}

TEST(StoryNarration, TheTextArrivesInAWellFormedDocumentUnchanged) {
  Gen g;
  // Each pair is the text given and the text an XML parser reads back. Markup characters must be
  // escaped exactly once, so "&amp;" arrives as those five characters. Control characters that XML
  // 1.0 forbids are dropped while the tab stays. Each broken byte becomes EF BF BD, the
  // replacement character: two for \xff\xfe and one for the cut-off \xc3.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Tom & Jerry <3 say 'hi' and \"bye\"", "Tom & Jerry <3 say 'hi' and \"bye\""},
      {"100% of $5 & more", "100% of $5 & more"},
      {"a\x01 bell\x07 and\ttab", "a bell and\ttab"},
      {"broken \xff\xfe bytes \xc3", "broken \xef\xbf\xbd\xef\xbf\xbd bytes \xef\xbf\xbd"},
      {"Zoë's café ☀", "Zoë's café ☀"},
      {"", ""},
      {"]]> <!-- no --> &amp;", "]]> <!-- no --> &amp;"},
  };
  std::vector<app::StoryNarration> list;
  for (size_t k = 0; k < cases.size(); ++k)
    list.push_back({cases[k].first, "stories/n/audio_" + std::to_string(k + 1) + ".mp3"});
  // Narration is run alone here, without the creation step that would make the folder, so the test
  // makes it.
  fs::create_directories(g.docs / "stories/n");
  EXPECT_TRUE(g.narrate(list).status);
  EXPECT_EQ(g.ai.problems(), std::vector<std::string>{});
  std::vector<std::string> expected;
  for (auto& [in, out] : cases) expected.push_back(out);
  EXPECT_EQ(g.ai.spokenTexts(), expected);
  for (size_t k = 1; k <= cases.size(); ++k)
    EXPECT_TRUE(g.has("stories/n/audio_" + std::to_string(k) + ".mp3"));
}

TEST(StoryNarration, APageFailingTenTimesStopsTheNarrationButNotTheStory) {
  Gen g;
  g.ai.queueChat(AiStandIn::chatAnswer(AiStandIn::storyPages(6)));
  for (int i = 0; i < 2; ++i) g.ai.queueSpeech(Reply(200, AiStandIn::mp3(), "audio/mpeg"));
  for (int i = 0; i < 10; ++i) g.ai.queueSpeech(Reply(200, "x").dropped());
  ASSERT_TRUE(g.create().status);
  // Two successes and ten drops for page 3; pages 4 to 6 are never tried.
  EXPECT_EQ(g.ai.requests(AiStandIn::kSpeechPath).size(), 12u);
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(g.has("stories/my_big_day/audio_" + std::to_string(k) + ".mp3"), k <= 2) << k;
  // All six pages name an audio file though only two exist, so a reader of the record has to check
  // for the file itself.
  const json rec = g.record();
  ASSERT_EQ(rec["story_paragraphs"].size(), 6u);
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(rec["story_paragraphs"][k - 1]["audio"],
              "stories/my_big_day/audio_" + std::to_string(k) + ".mp3");
}

TEST(StoryNarration, TheReasonsAndWhatCountsAsANarrationFile) {
  struct Case {
    const char* name;
    std::vector<Reply> replies;  // queued for the first page
    const char* reason;          // "" : success
    size_t requests;
  };
  const std::vector<Case> cases = {
      {"9 failures, then a file", std::vector<Reply>(9, Reply(500, "busy")), "", 10},
      {"10 times 401 with an empty body", std::vector<Reply>(10, Reply(401, "")), "Audio Downloading Failed",
       10},
      {"10 pages that are not MP3", std::vector<Reply>(10, Reply(200, "<speak>error</speak>", "text/xml")),
       "Audio Downloading Failed", 10},
      {"10 dropped connections", std::vector<Reply>(10, Reply(200, "x").dropped()), "Network Failed", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gen g;
    fs::create_directories(g.docs / "stories/n");
    for (const auto& r : c.replies) g.ai.queueSpeech(r);
    const StoryStatus r = g.narrate({{"One.", "stories/n/audio_1.mp3"}, {"Two.", "stories/n/audio_2.mp3"}});
    EXPECT_EQ(r.status, std::string(c.reason).empty());
    EXPECT_EQ(r.reason, c.reason);
    // Success adds one request for the second text, 10 + 1 = 11. After a failure the second text
    // is never sent, so the count stays at 10.
    EXPECT_EQ(g.ai.requests(AiStandIn::kSpeechPath).size(), c.requests + (r.status ? 1 : 0));
    EXPECT_EQ(g.has("stories/n/audio_1.mp3"), r.status) << "a refused answer stores nothing";
    EXPECT_EQ(g.has("stories/n/audio_2.mp3"), r.status);
  }
  Gen g;
  EXPECT_EQ(g.narrate({}).reason, "No Audio For Story");
  Gen silent(Gen::Env{{"PIMBOLO_SPEECH_KEY", ""}});
  testing::internal::CaptureStderr();
  EXPECT_EQ(silent.narrate({{"One.", "stories/n/audio_1.mp3"}}).reason, "Network Failed");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("speech_key is empty"), std::string::npos);
  // An empty key is noticed before anything is sent; the reason matches that of a lost connection,
  // and only the console line tells them apart.
  EXPECT_EQ(silent.ai.requests(AiStandIn::kSpeechPath).size(), 0u);
}

TEST(StoryGeneration, MissingSettingsAndTitlesFailAtOnce) {
  {
    Gen g(Gen::Env{{"PIMBOLO_IMAGE_API_KEY", ""}});
    EXPECT_EQ(g.create().reason, "Network Failed");
    EXPECT_EQ(g.ai.server.requestCount(), 0u);
  }
  {
    // Without speech settings the story is made without narration.
    Gen g(Gen::Env{{"PIMBOLO_SPEECH_BASE_URL", ""}});
    ASSERT_TRUE(g.create().status);
    EXPECT_EQ(g.ai.requests(AiStandIn::kSpeechPath).size(), 0u);
    EXPECT_FALSE(g.has("stories/my_big_day/audio_1.mp3"));
    // The name is recorded even though no narration was asked for, so a story without speech has
    // the same record as one with it.
    EXPECT_EQ(g.record()["story_paragraphs"][0]["audio"], "stories/my_big_day/audio_1.mp3");
  }
  {
    Gen g;
    EXPECT_EQ(g.create("").reason, "No Prompt For Story");
    EXPECT_EQ(g.ai.server.requestCount(), 0u);
  }
  {
    Gen g;
    std::optional<StoryStatus> r;
    // r is read straight after the call without running the runtime, so an empty list has to be
    // reported before the function returns.
    sb::generateImagesWithDifusion(g.binding(), "T", "t", {}, [&](const StoryStatus& s) { r = s; });
    EXPECT_EQ(r.value_or(StoryStatus{}).reason, "No Prompt For Story");
    sb::downloadImagesSet(g.binding(), {}, [&](const StoryStatus& s) { r = s; });
    EXPECT_EQ(r.value_or(StoryStatus{}).reason, "No Images For Story");
  }
}

TEST(StoryGeneration, TheTitleStandsInThePicturePromptAsTyped) {
  Gen g;
  ASSERT_TRUE(g.create("Timmy's Kite & Me").status);
  const std::string prompt = json::parse(g.ai.requests(AiStandIn::kText2ImgPath).at(0).body)["prompt"];
  EXPECT_NE(prompt.find("'Timmy's Kite & Me'"), std::string::npos) << prompt;
  // The id is the title in lower case with underscores for spaces; the apostrophe and the
  // ampersand stay, also in the folder name that record() opens.
  EXPECT_EQ(g.listed()[0], "timmy's_kite_&_me");
  EXPECT_EQ(g.record("timmy's_kite_&_me")["title"], "Timmy's Kite & Me");
}

TEST(StoryBotContent, ThePromptsAndExamplesHaveTheirShapes) {
  Gen g;
  const json p = json::parse(
      readText(fs::path(PIMBOLO_SOURCE_DIR) / "resources/sceneWidgets/Stories/StoryBotController.json"));
  const std::string instruction = p["instruction"];
  EXPECT_EQ(instruction.size() - std::string("{sample}").size(), 435u);
  for (const char* part : {"5-8 pages", "50 words", "'text_to_image_prompt_words'", "in JSON form like this"})
    EXPECT_NE(instruction.find(part), std::string::npos) << part;
  // The text ends in a space because the title is added directly behind it; 23 is the length of
  // this ending.
  EXPECT_EQ(instruction.substr(instruction.size() - 23), "Write a short story on ");
  EXPECT_EQ(p["sample"].size(), 5u);
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(p["sample"][i], json({{"story", "story paragraph " + std::to_string(i + 1)},
                                    {"text_to_image_prompt_words", {"Prompt 1", "Prompt 2"}}}));
  const std::string lead = p["picture_lead_in"];
  EXPECT_EQ(lead.size() - std::string("{title}").size(), 106u);
  EXPECT_NE(lead.find("'{title}'"), std::string::npos);
  EXPECT_EQ(p["picture_closing"].get<std::string>().size(), 280u);
  const std::string negative = p["negative_prompt"];
  EXPECT_EQ(negative.size(), 66u);
  EXPECT_EQ(std::count(negative.begin(), negative.end(), ','), 7) << "8 terms";
  // "Story Book" stands in the list twice and the comparison is exact, so dropping the repeat
  // fails here.
  EXPECT_EQ(p["genre_tags"], json({"Kid's Story", "Story Book", "Child Story", "Story Cover", "Story Book"}));

  struct Shape {
    const char* subject;
    size_t pages, minWords, maxWords, minTags, maxTags;
  };
  // The word figures are the exact shortest and longest page of each example; the tag figures are
  // limits for each page.
  const Shape shapes[] = {
      {"Mouse", 5, 29, 40, 4, 4}, {"Penguin", 7, 29, 59, 4, 5}, {"Bunny", 4, 23, 29, 9, 9}};
  const auto badWords = app::BadWords::load(*g.files);
  ASSERT_EQ(p["examples"].size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const Shape& s = shapes[i];
    SCOPED_TRACE(s.subject);
    const json& ex = p["examples"][i];
    EXPECT_EQ(ex["subject"], s.subject);
    ASSERT_EQ(ex["pages"].size(), s.pages);
    size_t lo = 1000, hi = 0;
    for (const auto& page : ex["pages"]) {
      const std::string story = page["story"];
      size_t n = 0;
      bool in = false;
      // Adds one where a non-space follows a space or the start, then remembers the state for the
      // next character: "A calm page." gives 3. The unsigned char matters, since isspace is
      // undefined for negative values.
      for (unsigned char c : story) n += !std::isspace(c) && !in, in = !std::isspace(c);
      lo = std::min(lo, n), hi = std::max(hi, n);
      EXPECT_GE(page["text_to_image_prompt_words"].size(), s.minTags);
      EXPECT_LE(page["text_to_image_prompt_words"].size(), s.maxTags);
      EXPECT_FALSE(sb::containsListedWord(story, badWords)) << story;
    }
    EXPECT_EQ(lo, s.minWords);
    EXPECT_EQ(hi, s.maxWords);
    // The examples' answers are themselves answers the chat step would take.
    EXPECT_TRUE(sb::pagesOf(json({{"message", ex["pages"].dump()}}).dump(), badWords).has_value());
  }
  // Pages 1 and 4 of the third example carry the same tags on purpose of the data, so a change to
  // one has to be made in both.
  EXPECT_EQ(p["examples"][2]["pages"][0]["text_to_image_prompt_words"],
            p["examples"][2]["pages"][3]["text_to_image_prompt_words"]);
}
