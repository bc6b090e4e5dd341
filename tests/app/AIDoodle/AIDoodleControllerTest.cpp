// The doodle pipeline against the AI stand-in over real HTTP on 127.0.0.1: the order and shape of
// its requests, which answers count, its try counts and waits, the history file and the picture
// naming rule.

#include <gtest/gtest.h>

#include "app/AppSettings.hpp"
#include "app/Host.hpp"
#include "app/sceneWidgets/AIDoodle/AIDoodleController.hpp"
#include "app/sceneWidgets/AIDoodle/DoodleImageManager.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/Platform.hpp"
#include "support/AiStandIn.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
namespace ctl = app::AIDoodleController;
using app::DoodleImageRecord;
using app::DoodleResult;
using standin::AiStandIn;
using standin::Reply;

namespace {

// Passes requests on, noting the virtual time each was sent at.
class TimedHttp : public engine::HttpClient {
 public:
  // Both arguments are kept by reference, so the wrapped client and the runtime must outlive this
  // object.
  TimedHttp(engine::HttpClient& inner, engine::Runtime& rt) : inner_(inner), rt_(rt) {}
  void request(engine::HttpRequest req, engine::HttpCallback done) override {
    // Noted before the request is passed on, because the next line moves req away and its method
    // and URL could no longer be read.
    sent.push_back({req.method + " " + req.url, rt_.now()});
    inner_.request(std::move(req), std::move(done));
  }
  // One entry per request in sending order: the method, a blank and the full URL, then the virtual
  // time. The tests split the text at that blank.
  std::vector<std::pair<std::string, engine::Ms>> sent;

 private:
  engine::HttpClient& inner_;
  engine::Runtime& rt_;
};

struct Pipeline {
  explicit Pipeline(std::map<std::string, std::string> env = {}) {
    EXPECT_TRUE(ai.started());
    for (auto& [k, v] : ai.environment()) env.emplace(k, v);
    env.emplace("PIMBOLO_HTTP_TIMEOUT_MS", "3000");
    files = std::make_unique<engine::Files>(app::builtInResourceDirs(), docs.path());
    engine::PlatformOptions po;
    po.headless = true;
    po.recording = true;
    po.environment = env;
    po.settings = app::settingsSchema();
    platform = std::make_unique<engine::Platform>(rt, *files, po);
    http = std::make_unique<TimedHttp>(platform->http(), rt);
    // The local sketch that run() names as its imgPath. It is deleted once a generation has
    // reported, so a test that runs the same pipeline twice must write it again in between.
    testsupport::writeText(docs.path() / "1700000000.png", AiStandIn::png());
  }
  // Hands out the timed client in place of the platform's own, which is what makes the pipeline's
  // requests appear in http->sent.
  app::AIDoodleBinding binding() { return {rt, *http, platform->settings(), *files}; }

  // Runs one generation to its report (the clock runs on while it waits, for the polls).
  DoodleResult run(const std::string& prompt = "A Cat") {
    // Empty means "not reported yet", which is different from a reported failure. If the report
    // does not come within the limit, the expectation below fails and a default result is
    // returned, so the caller's own checks still run.
    std::optional<DoodleResult> result;
    ctl::fetchAIImages(binding(), {.imgPath = "1700000000.png",
                                   .directory = "",
                                   .doodlePromptText = prompt,
                                   .doodleTypeText = "Animal",
                                   .onComplete = [&](const DoodleResult& r) { result = r; }});
    EXPECT_TRUE(rt.runUntil([&] { return result.has_value(); }, 30000));
    return result.value_or(DoodleResult{});
  }
  std::vector<std::string> sentPaths() {
    std::vector<std::string> out;
    for (auto& [what, at] : http->sent) {
      std::string url = what.substr(what.find(' ') + 1);
      std::string path = url.substr(url.find('/', std::string("http://").size()));
      out.push_back(what.substr(0, what.find(' ')) + " " + path.substr(0, path.find('?')));
    }
    return out;
  }
  // Parsing throws when the file is missing or broken, so this is for use after something has
  // written a valid history.
  nlohmann::json history() {
    return nlohmann::json::parse(testsupport::readText(docs.path() / "ai_doodle.json"));
  }

  // The order of these members matters: they are destroyed from the bottom up, so the timed client
  // goes before the platform and runtime it refers to, and the platform goes before the files and
  // runtime it was given.
  AiStandIn ai;
  testsupport::TempDir docs;
  engine::Runtime rt;
  std::unique_ptr<engine::Files> files;
  std::unique_ptr<engine::Platform> platform;
  std::unique_ptr<TimedHttp> http;
};

// Joins both failure texts so that one comparison shows which field was set: "Network Failed|" is
// a reason, "|Network Error." an error message. An absent text and an empty one look the same
// here.
std::string why(const DoodleResult& r) {
  return r.reason.value_or("") + "|" + r.errorMessage.value_or("");
}

}  // namespace

// Follows one successful run from end to end: upload, generation, download of the first picture,
// then deletion of the uploaded sketch. The path list is compared whole, so an extra, missing or
// reordered request fails the test.
TEST(AIDoodleController, ASketchBecomesFourPicturesInOrderWithTheExactRequests) {
  Pipeline p;
  // A stored sketch's URL holding "&", "#" and a blank: the delete must carry it whole.
  const std::string sketch = p.ai.server.url("/be/sketch/a b&c=1#x.png");
  p.ai.queueUpload(AiStandIn::json({{"isError", false}, {"imageUrl", sketch}}));
  // Capturing starts before the run and ends right after it, so that the last check can search
  // everything the pipeline wrote to stderr for the API key.
  testing::internal::CaptureStderr();
  DoodleResult r = p.run("Happy Cat");
  const std::string console = testing::internal::GetCapturedStderr();

  ASSERT_TRUE(r.status) << why(r);
  EXPECT_EQ(p.sentPaths(),
            (std::vector<std::string>{"POST /be/uploadImage", "POST /sd-sketch/api/v5/controlnet",
                                      "GET /files/d1.png", "POST /be/deleteImage"}));
  EXPECT_EQ(p.ai.problems(), std::vector<std::string>{});
  const auto cn = nlohmann::json::parse(p.ai.requests(AiStandIn::kControlNetPath).at(0).body);
  EXPECT_EQ(cn["prompt"], "Happy Cat");
  EXPECT_EQ(cn["init_image"], sketch);
  // Pins the length of the negative prompt and not its wording, so an edit that keeps 133
  // characters passes.
  EXPECT_EQ(cn["negative_prompt"].get<std::string>().size(), 133u);
  EXPECT_EQ(p.ai.requests(AiStandIn::kUploadPath).at(0).header("filename"), "1700000000.png");
  EXPECT_EQ(p.ai.requests(AiStandIn::kDeletePath).at(0).params.at("image_url"), sketch);

  ASSERT_EQ(r.imagesData.size(), 4u);
  EXPECT_EQ(r.imagesData[0], (DoodleImageRecord{p.ai.fileUrl("d1.png"), false}));
  EXPECT_TRUE(fs::exists(p.docs.path() / "doodle_images/d1.png"));
  EXPECT_FALSE(fs::exists(p.docs.path() / "doodle_images/d2.png")) << "only the first is fetched here";
  EXPECT_FALSE(fs::exists(p.docs.path() / "1700000000.png")) << "the local sketch goes once reported";
  EXPECT_EQ(p.history()["doodles_list"].size(), 4u);
  EXPECT_EQ(console.find(AiStandIn::kApiKey), std::string::npos) << "the key reached the console";
}

// A list counts when it has at least four links, and its first four are taken. Future links are
// looked at first, so three of them with five outputs give o1 to o4, while three outputs alone
// give nothing.
TEST(AIDoodleController, TheAnswerGivesFutureLinksElseOutputsElseNothing) {
  // Builds a list of numbered names: links("f", 3) is ["f1", "f2", "f3"].
  auto links = [](const char* p, int n) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 1; i <= n; ++i) a.push_back(std::string(p) + std::to_string(i));
    return a;
  };
  struct Case {
    const char* what;
    std::string body;
    std::vector<DoodleImageRecord> expect;  // empty: no pictures
  } cases[] = {
      {"4 future and 4 output: the future links",
       nlohmann::json{{"future_links", links("f", 4)}, {"output", links("o", 4)}}.dump(),
       {{"f1", true}, {"f2", true}, {"f3", true}, {"f4", true}}},
      {"3 future and 5 output: the first four outputs",
       nlohmann::json{{"future_links", links("f", 3)}, {"output", links("o", 5)}}.dump(),
       {{"o1"}, {"o2"}, {"o3"}, {"o4"}}},
      {"6 future: the first four",
       nlohmann::json{{"future_links", links("f", 6)}}.dump(),
       {{"f1", true}, {"f2", true}, {"f3", true}, {"f4", true}}},
      {"3 output", nlohmann::json{{"output", links("o", 3)}}.dump(), {}},
      {"an error status", R"({"status":"error"})", {}},
      {"a list", R"(["a","b","c","d"])", {}},
      {"not JSON", "<html>busy</html>", {}},
      {"a link that is not text", R"({"output":["a","b",3,"d"]})", {}},
  };
  // An empty expectation means picturesOf must return no value at all. In the other cases value_or
  // turns a missing answer into an empty list, so the comparison fails with the case's name and
  // does not throw.
  for (const Case& c : cases) {
    auto got = ctl::picturesOf(c.body);
    if (c.expect.empty())
      EXPECT_FALSE(got) << c.what;
    else
      EXPECT_EQ(got.value_or(std::vector<DoodleImageRecord>{}), c.expect) << c.what;
  }
}

// Each block has its own Pipeline, so queued answers and request counts do not carry over from one
// to the next.
TEST(AIDoodleController, GenerationTriesTenTimesAndTheLastFailureNamesTheReason) {
  {
    Pipeline p;
    // One failing answer for each of the ten tries. An eleventh request would show in the count
    // below.
    for (int i = 0; i < 10; ++i) p.ai.queueControlNet(AiStandIn::json({{"status", "error"}}));
    DoodleResult r = p.run();
    EXPECT_EQ(why(r), "Image Generation Failed|");
    EXPECT_EQ(p.ai.requests(AiStandIn::kControlNetPath).size(), 10u);
    EXPECT_TRUE(p.ai.requests(AiStandIn::kDeletePath).empty()) << "no delete after a failed generation";
    EXPECT_FALSE(fs::exists(p.docs.path() / "1700000000.png"));
  }
  {
    Pipeline p;
    // Nine answers with status 500 and then a dropped connection: the report is "Network Failed",
    // so the last try decides the reason, not the more frequent failure before it.
    for (int i = 0; i < 9; ++i) p.ai.queueControlNet(Reply(500, "<html>oops</html>", "text/html"));
    p.ai.queueControlNet(Reply(200, "{}").dropped());
    DoodleResult r = p.run();
    EXPECT_EQ(why(r), "Network Failed|");
    EXPECT_EQ(p.ai.requests(AiStandIn::kControlNetPath).size(), 10u);
  }
  {
    Pipeline p;  // nine failures, then the pictures
    for (int i = 0; i < 9; ++i) p.ai.queueControlNet(Reply(200, "garbage"));
    EXPECT_TRUE(p.run().status);
  }
}

// The expected texts are in the form of why(), so the side of the bar matters: an empty imageUrl
// is reported as a reason, the other upload failures as an error message. None of them may go on
// to generation.
TEST(AIDoodleController, UploadFailuresAndAnEmptySketchUrl) {
  struct Case {
    const char* what;
    Reply reply;
    std::string expect;
  } cases[] = {
      {"dropped", Reply(200, "{}").dropped(), "|Network Error."},
      {"refused with a message", AiStandIn::json({{"isError", true}, {"message", "Too large"}}),
       "|Too large"},
      {"refused without a message", AiStandIn::json({{"isError", true}}), "|Unknown error."},
      {"not JSON", Reply(502, "<html>Bad Gateway</html>", "text/html"), "|Unknown error."},
      {"no imageUrl", AiStandIn::json({{"isError", false}}), "|Unknown error."},
      {"an empty imageUrl", AiStandIn::json({{"isError", false}, {"imageUrl", ""}}), "Unknown error.|"},
  };
  for (Case& c : cases) {
    Pipeline p;
    p.ai.queueUpload(c.reply);
    DoodleResult r = p.run();
    EXPECT_FALSE(r.status) << c.what;
    EXPECT_EQ(why(r), c.expect) << c.what;
    EXPECT_TRUE(p.ai.requests(AiStandIn::kControlNetPath).empty()) << c.what;
  }
  {
    Pipeline p;  // slower than the 60 s upload time-out is not testable in real time; the key's absence is
    p.platform->settings().set(app::setting::kImageApiKey, "");
    DoodleResult r = p.run();
    EXPECT_EQ(why(r), "Network Failed|");
    EXPECT_EQ(p.ai.server.requestCount(), 0u) << "an empty setting fails before any request";
  }
  {
    Pipeline p;
    p.platform->settings().set(app::setting::kImageStoreBaseUrl, "");
    EXPECT_EQ(why(p.run()), "|Network Error.");
    EXPECT_EQ(p.ai.server.requestCount(), 0u);
  }
}

TEST(AIDoodleController, TheFirstPictureIsPolledUntilReadyAndOnlyAPictureIsStored) {
  {
    Pipeline p;  // a future link ready on its fifth try, after four waits of 2000 ms
    // Four "not ready" answers and then the picture make five GETs with four gaps between them,
    // which is what the times collected below must show.
    p.ai.queueControlNet(p.ai.futureLinksAnswer(AiStandIn::names("f", 4)));
    p.ai.fileNotReady("f1.png", 4);
    DoodleResult r = p.run();
    ASSERT_TRUE(r.status) << why(r);
    EXPECT_TRUE(r.imagesData[0].futureLink);
    std::vector<engine::Ms> gets;
    for (auto& [what, at] : p.http->sent)
      if (what.rfind("GET ", 0) == 0) gets.push_back(at);
    ASSERT_EQ(gets.size(), 5u);
    for (size_t i = 1; i < gets.size(); ++i) {
      // The clock runs on while each answer is in flight, so only "one wait, not two" is checked above 2000.
      EXPECT_GE(gets[i] - gets[i - 1], 2000);
      EXPECT_LT(gets[i] - gets[i - 1], 4000);
    }
    // The batch is stored in reverse, f4, f3, f2, f1, so the first picture of four is at index 3.
    EXPECT_EQ(p.history()["doodles_list"][3],
              (nlohmann::json{{"url", p.ai.fileUrl("f1.png")}, {"futureLink", true}}));
  }
  // The kind of link sets the number of tries, 10 for a plain one and 30 for a future one. An
  // answer that arrives but holds no picture ends as "Image Downloading Failed", a connection cut
  // off midway as "Network Failed".
  struct Case {
    const char* what;
    bool future;
    Reply file;
    size_t tries;
    std::string expect;
  } cases[] = {
      {"a plain link that answers 404", false, Reply(404, "Not Found"), 10, "Image Downloading Failed|"},
      {"a future link that answers 404", true, Reply(404, "Not Found"), 30, "Image Downloading Failed|"},
      {"an HTML page served as 200", false, Reply(200, "<html>not a picture</html>", "text/html"), 10,
       "Image Downloading Failed|"},
      {"an empty body", false, Reply(200, "", "image/png"), 10, "Image Downloading Failed|"},
      {"a truncated picture", false, Reply(200, AiStandIn::png()).dropped(), 10, "Network Failed|"},
  };
  for (Case& c : cases) {
    Pipeline p;
    // The wildcard gives the same answer to each picture GET, however many tries are made, so the
    // count below is the pipeline's own limit.
    p.ai.server.setDefault("GET", std::string(AiStandIn::kFiles) + "*", c.file);
    p.ai.queueControlNet(c.future ? p.ai.futureLinksAnswer(AiStandIn::names("f", 4))
                                  : p.ai.outputAnswer(AiStandIn::names("o", 4)));
    DoodleResult r = p.run();
    EXPECT_EQ(why(r), c.expect) << c.what;
    size_t gets = 0;
    for (auto& rq : p.ai.requests()) gets += rq.method == "GET";
    EXPECT_EQ(gets, c.tries) << c.what;
    // is_empty throws for a path that does not exist, so this also needs the folder to have been
    // created, even though no picture was kept.
    EXPECT_TRUE(fs::is_empty(p.docs.path() / "doodle_images")) << c.what << ": nothing stored";
  }
  {
    Pipeline p;  // a file:// link copies nothing from the machine
    // A real picture, so its content would pass; what is refused is the kind of link. It appears
    // four times below because a shorter list would already be turned down as an answer.
    testsupport::writeText(p.docs.path() / "secret.png", AiStandIn::png());
    const std::string link = "file://" + (p.docs.path() / "secret.png").string();
    p.ai.queueControlNet(AiStandIn::json({{"output", {link, link, link, link}}}));
    EXPECT_EQ(why(p.run()), "Network Failed|");
    EXPECT_FALSE(fs::exists(p.docs.path() / "doodle_images/secret.png"));
  }
}

TEST(AIDoodleController, HistoryPutsEachBatchFirstNewestFirstAndKeepsOtherKeys) {
  Pipeline p;
  testsupport::writeText(p.docs.path() / "ai_doodle.json",
                         R"({"doodles_list": [{"note": "no url"}], "kept": {"a": 1}})");
  p.ai.queueControlNet(p.ai.outputAnswer(AiStandIn::names("p", 4)));
  ASSERT_TRUE(p.run().status);
  // The first run deleted the sketch when it reported, so the second needs a new one to upload.
  testsupport::writeText(p.docs.path() / "1700000000.png", AiStandIn::png());
  p.ai.queueControlNet(p.ai.outputAnswer(AiStandIn::names("q", 4)));
  ASSERT_TRUE(p.run().status);
  auto h = p.history();
  std::vector<std::string> urls;
  // A record without a url reads as "-", which lets the older record be seen in its place at the
  // end, behind both batches.
  for (auto& r : h["doodles_list"]) urls.push_back(r.value("url", "-"));
  auto u = [&](const char* n) { return p.ai.fileUrl(n); };
  EXPECT_EQ(urls, (std::vector<std::string>{u("q4.png"), u("q3.png"), u("q2.png"), u("q1.png"), u("p4.png"),
                                            u("p3.png"), u("p2.png"), u("p1.png"), "-"}));
  EXPECT_EQ(h["kept"], (nlohmann::json{{"a", 1}}));

  // A history that does not parse is set aside before the next write, not written over.
  testsupport::writeText(p.docs.path() / "ai_doodle.json", "{\"doodles_list\": [");
  testing::internal::CaptureStderr();
  // Reading is what sets the broken file aside: the call returns an empty list, names the file on
  // stderr and leaves its text in ai_doodle.json.bad.
  EXPECT_TRUE(ctl::getDoodleHistory(p.binding()).empty());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ai_doodle.json"), std::string::npos);
  EXPECT_TRUE(fs::exists(p.docs.path() / "ai_doodle.json.bad"));
  // With the broken file out of the way the history starts afresh, so this single record is all it
  // holds, and the copy set aside must still have its old text.
  ctl::addNewDoodlesInList(p.binding(), {{"x"}});
  EXPECT_EQ(p.history()["doodles_list"].size(), 1u);
  EXPECT_EQ(testsupport::readText(p.docs.path() / "ai_doodle.json.bad"), "{\"doodles_list\": [");
}

TEST(AIDoodleController, PictureFilesAreNamedByTheLinksLastSegmentInsideTheFolder) {
  // The name is the last path segment without query or fragment. The host plays no part, so the
  // first two links share one file. The slash inside "sig=a/b" must not be taken for a path
  // separator.
  const std::pair<std::string, std::string> plain[] = {
      {"https://img.example/gen/abc.png", "doodle_images/abc.png"},
      {"https://other.example/x/abc.png", "doodle_images/abc.png"},
      {"abc.png", "doodle_images/abc.png"},
      {"https://img.example/gen/0-1_2.webp?sig=a/b#frag", "doodle_images/0-1_2.webp"},
  };
  for (auto& [url, path] : plain) EXPECT_EQ(ctl::getDoodleFilePathFromUrl(url), path) << url;
  // Last segments that cannot serve as a file name: empty, "..", with an escaped slash, 300
  // letters long, or with a blank. They get a made-up name of fixed length that stays inside the
  // folder.
  for (const std::string& url : std::vector<std::string>{
           "https://img.example/", "https://img.example/gen/..", "https://x/a%2F..%2Fb.png",
           "https://x/" + std::string(300, 'a'), "", "https://x/a b.png"}) {
    std::string path = ctl::getDoodleFilePathFromUrl(url);
    EXPECT_EQ(path.rfind("doodle_images/", 0), 0u) << url;
    // 14 is the length of "doodle_images/", so this leaves the bare file name.
    std::string name = path.substr(14);
    EXPECT_EQ(name.size(), 20u) << url << " -> " << path;  // 16 hex digits + ".png"
    EXPECT_EQ(name.find('/'), std::string::npos);
  }
  // Both links have an empty last segment, so the made-up name must come from more of the link
  // than that, or the two pictures would share a file.
  EXPECT_NE(ctl::getDoodleFilePathFromUrl("https://a/"), ctl::getDoodleFilePathFromUrl("https://b/"));
}
