#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/AppSettings.hpp"
#include "app/utilities/AmplitudeUtil.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/Platform.hpp"
#include "support/AppHarness.hpp"
#include "support/StandIn.hpp"
#include "support/TempDir.hpp"

using app::AmplitudeUtil;
using app::EventProperties;
using standin::Reply;
using testsupport::readText;
using testsupport::TempDir;
using testsupport::writeText;

namespace {

// Passes requests on and counts the completions delivered, so a test can wait for all of them.
class CountingHttp : public engine::HttpClient {
 public:
  explicit CountingHttp(engine::HttpClient& inner) : inner_(inner) {}
  void request(engine::HttpRequest req, engine::HttpCallback done) override {
    ++started;
    inner_.request(std::move(req), [this, done = std::move(done)](const engine::HttpResponse& r) {
      done(r);
      ++finished;
    });
  }
  int started = 0, finished = 0;

 private:
  engine::HttpClient& inner_;
};

// The relay on a recording platform whose relay address is the stand-in (or a closed port),
// with a clock the test moves by hand.
struct Relay {
  using Env = std::map<std::string, std::string>;
  explicit Relay(Env env = {}, const std::string& profile = "android-13",
                 const TempDir* sharedDocs = nullptr) {
    EXPECT_TRUE(server.start());
    server.setDefault("POST", "/logEvent", Reply(200, "{\"code\": 200}", "application/json"));
    env.emplace("PIMBOLO_RELAY_BASE_URL", server.url());
    env.emplace("PIMBOLO_DEVICE_ID", "dev-1");
    files =
        std::make_unique<engine::Files>(app::builtInResourceDirs(), (sharedDocs ? *sharedDocs : docs).path());
    engine::PlatformOptions po;
    po.profile = profile;
    po.headless = true;
    po.recording = true;
    po.environment = env;
    po.settings = app::settingsSchema();
    platform = std::make_unique<engine::Platform>(rt, *files, po);
    http = std::make_unique<CountingHttp>(platform->http());
  }
  ~Relay() {
    amp.reset();
    platform.reset();
  }

  AmplitudeUtil::Binding binding() {
    AmplitudeUtil::Binding b;
    b.http = http.get();
    b.files = &platform->files();
    b.settings = &platform->settings();
    b.info = platform->device();
    b.device = app::Device::from(b.info);
    b.iosVersionString = b.androidVersionString = "2.6.2";
    return b;
  }
  void init() { amp->init(binding()); }
  // Waits (in real time, bounded) until every request has completed on the loop.
  void settle() {
    EXPECT_TRUE(rt.runUntil([&] { return http->finished == http->started; }, 20000));
  }
  void offline() { platform->settings().set(app::setting::kRelayBaseUrl, "http://127.0.0.1:1"); }
  void online() { platform->settings().set(app::setting::kRelayBaseUrl, server.url()); }
  // The queue's file once the writer has caught up.
  nlohmann::json queue() {
    amp->flushQueue();
    return nlohmann::json::parse(readText(platform->files().documentsDir() / AmplitudeUtil::kQueueFile));
  }
  std::vector<std::string> bodiesReceived() {
    std::vector<std::string> out;
    for (const auto& r : server.requests()) out.push_back(r.body);
    return out;
  }

  TempDir docs;
  engine::Runtime rt;
  standin::StandInServer server;
  std::unique_ptr<engine::Files> files;
  std::unique_ptr<engine::Platform> platform;
  std::unique_ptr<CountingHttp> http;
  int64_t now = 1700000000;
  std::unique_ptr<AmplitudeUtil> amp = std::make_unique<AmplitudeUtil>([this] { return now; });
};

}  // namespace

TEST(AmplitudeUtil, EventBodyBytesWithAQuoteInTheModelName) {
  Relay r(Relay::Env{{"PIMBOLO_DEVICE_MODEL", "Pixel \"7\" \\ Pro"}});
  r.init();
  r.now += 5;
  r.amp->logEvent("Game Level Selected", {{"game_id", "abc_trace_game"}, {"level_index", 3}});
  r.settle();
  const std::string device =
      R"("os_name": "Android", "device_brand": "Android", "device_manufacturer": "Generic", )"
      R"("device_model": "Pixel \"7\" \\ Pro", "platform": "android", "app_version": "2.6.2", )"
      R"("os_version": "13", "country": "US", "language": "en", )";
  const std::string expected =
      R"({"device_id": "dev-1", "event_type": "Game Level Selected", "time": "1700000005000", )"
      R"("session_id": "1700000000000", )" +
      device +
      R"("event_properties": {"game_id": "abc_trace_game", "level_index": 3, "device_id": "dev-1", )"
      R"("os_name": "Android", "app_version": "2.6.2", "device_type": "Android", "device_brand": "Android", )"
      R"("platform_version": "13", "device_manufacturer": "Generic", "device_model": "Pixel \"7\" \\ Pro", )"
      R"("platform": "android", "country": "US", "language": "en"}})";
  auto got = r.server.requests();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].path, "/logEvent");
  EXPECT_EQ(got[0].body, expected);
  EXPECT_TRUE(nlohmann::json::accept(got[0].body));
  // The app names no headers of its own and gives the request its 30 s limit.
  auto sent = r.platform->recordingHttp()->requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].headers.empty());
  EXPECT_EQ(sent[0].timeoutMs, 30000);
  // Delivered: nothing queued.
  EXPECT_FALSE(std::filesystem::exists(r.platform->files().documentsDir() / AmplitudeUtil::kQueueFile));
}

TEST(AmplitudeUtil, DeviceFieldsOverrideCallerPropertiesOnTheSimulator) {
  Relay r({}, "simulator");
  r.init();
  r.amp->logEvent("", {{"app_version", "9.9"},
                       {"device_type", "toaster"},
                       {"platform_version", "x"},
                       {"count", 2},
                       {"story_id", "s1"}});
  r.settle();  // live events may reach the relay in either order
  r.amp->logEvent("Plain");
  r.settle();
  auto got = r.server.requests();
  ASSERT_EQ(got.size(), 2u);
  auto first = nlohmann::json::parse(got[0].body);
  EXPECT_EQ(first["event_type"], "Default Type");
  EXPECT_EQ(first["device_id"], "00000000000");
  EXPECT_EQ(first["os_name"], "Simulator");
  EXPECT_EQ(first["device_brand"], "Simulator");
  const auto& p = first["event_properties"];
  EXPECT_EQ(p["app_version"], "2.6.2");
  EXPECT_EQ(p["device_type"], "iOS");
  EXPECT_EQ(p["platform_version"], "17.0");
  EXPECT_EQ(p["device_id"], "00000000000");
  EXPECT_EQ(p["os_name"], "Simulator");
  EXPECT_EQ(p["count"], 2);  // stays a number
  EXPECT_EQ(p["story_id"], "s1");
  // Every value of the outer object but the properties is a string.
  for (const auto& [key, value] : first.items()) {
    EXPECT_TRUE(key == "event_properties" || value.is_string()) << key;
  }
  // No properties of its own: the device fields alone.
  auto second = nlohmann::json::parse(got[1].body);
  EXPECT_EQ(second["event_properties"].size(), 11u);
}

TEST(AmplitudeUtil, SessionsLapseAfterMoreThan900Seconds) {
  Relay r;
  r.init();
  EXPECT_EQ(r.amp->sessionId(), 1700000000000);
  EXPECT_FALSE(r.amp->lastSendTime());
  r.now += 10;
  r.amp->logNewSession();  // nothing sent yet in this run: always a new session
  EXPECT_EQ(r.amp->sessionId(), 1700000010000);
  r.now += 900;
  r.amp->logNewSession();  // exactly 900 s: the same session, no event
  EXPECT_EQ(r.amp->sessionId(), 1700000010000);
  r.now += 1;
  r.amp->logNewSession();  // 901 s after the last send
  EXPECT_EQ(r.amp->sessionId(), 1700000911000);
  r.settle();
  auto got = r.server.requests();
  ASSERT_EQ(got.size(), 2u);
  std::set<std::string> sessions;  // live events may reach the relay in either order
  for (const auto& req : got) {
    auto e = nlohmann::json::parse(req.body);
    EXPECT_EQ(e["event_type"], "New Session Started");
    sessions.insert(e["session_id"].get<std::string>());
  }
  EXPECT_EQ(sessions, (std::set<std::string>{"1700000010000", "1700000911000"}));

  // A later start-up on the same relay: a new session id without an event; the last send kept.
  r.now += 100;
  r.init();
  EXPECT_EQ(r.amp->sessionId(), 1700001011000);
  EXPECT_EQ(r.amp->lastSendTime(), 1700000911);
  r.amp->logNewSession();  // 100 s after the last send: nothing
  r.settle();
  EXPECT_EQ(r.server.requestCount(), 2u);
}

TEST(AmplitudeUtil, OfflineEventsQueueInOrderAndAreResentAtTheNextStart) {
  TempDir docs;
  std::vector<std::string> queued;
  {
    Relay r({}, "android-13", &docs);
    r.offline();
    r.init();
    for (const char* type : {"one", "two", "three"}) {
      r.amp->logEvent(type);
      r.settle();  // one at a time, so the failures come in this order
    }
    auto q = r.queue();
    ASSERT_EQ(q.size(), 3u);
    for (const auto& e : q) queued.push_back(e["body"]);
    EXPECT_EQ(nlohmann::json::parse(queued[0])["event_type"], "one");
    EXPECT_EQ(nlohmann::json::parse(queued[2])["event_type"], "three");
    EXPECT_EQ(r.server.requestCount(), 0u);
  }
  // The next run, with a connection: the pass sends them oldest first, each body unchanged.
  Relay r({}, "android-13", &docs);
  r.init();
  EXPECT_TRUE(r.amp->resendUnderWay());
  EXPECT_TRUE(r.rt.runUntil([&] { return !r.amp->resendUnderWay(); }, 20000));
  EXPECT_EQ(r.bodiesReceived(), queued);
  EXPECT_EQ(r.queue(), nlohmann::json::array());
  EXPECT_FALSE(r.amp->lastSendTime());  // resends are not sends
}

TEST(AmplitudeUtil, ServerErrorsAndRefusalsAreQueuedOtherAnswersAreDelivered) {
  struct Case {
    int status;
    bool queued;
  };
  for (const Case c :
       {Case{500, true}, Case{503, true}, Case{429, true}, Case{400, false}, Case{200, false}}) {
    SCOPED_TRACE(c.status);
    Relay r;
    r.server.setDefault("POST", "/logEvent", Reply(c.status, "{\"code\": 1}", "application/json"));
    r.init();
    r.amp->logEvent("Screen Opened", {{"screen_name", "MainScrollMenu"}});
    r.settle();
    // The event was queued before it went out; a delivered one has left the queue again.
    auto q = r.queue();
    ASSERT_EQ(q.size(), c.queued ? 1u : 0u);
    if (c.queued) {
      EXPECT_EQ(q[0]["body"], r.server.requests()[0].body);
    }
  }
}

TEST(AmplitudeUtil, AResendThatFailsKeepsTheQueueFromThatEntryOn) {
  Relay r;
  nlohmann::json q = nlohmann::json::array({{{"body", "{\"n\": 1}"}}, {{"body", "{\"n\": 2}"}}});
  writeText(r.platform->files().documentsDir() / AmplitudeUtil::kQueueFile, q.dump());
  r.server.queue("POST", "/logEvent", Reply(200));
  r.server.queue("POST", "/logEvent", Reply(502));
  r.init();
  EXPECT_TRUE(r.rt.runUntil([&] { return !r.amp->resendUnderWay(); }, 20000));
  EXPECT_EQ(r.bodiesReceived(), (std::vector<std::string>{"{\"n\": 1}", "{\"n\": 2}"}));
  EXPECT_EQ(r.queue(), nlohmann::json::array({{{"body", "{\"n\": 2}"}}}));
  // A soft restart later in the run starts a new pass, which empties it.
  r.init();
  EXPECT_TRUE(r.rt.runUntil([&] { return !r.amp->resendUnderWay(); }, 20000));
  EXPECT_EQ(r.queue(), nlohmann::json::array());
  EXPECT_EQ(r.server.requestCount(), 3u);
}

TEST(AmplitudeUtil, NoRelayAddressSendsAndQueuesNothing) {
  Relay r(Relay::Env{{"PIMBOLO_RELAY_BASE_URL", ""}});
  auto path = r.platform->files().documentsDir() / AmplitudeUtil::kQueueFile;
  writeText(path, R"([{"body": "{\"kept\": true}"}])");
  r.init();
  EXPECT_FALSE(r.amp->resendUnderWay());
  r.amp->logEvent("Screen Opened");
  r.amp->logNewSession();
  r.settle();
  EXPECT_EQ(r.http->started, 0);
  EXPECT_EQ(readText(path), R"([{"body": "{\"kept\": true}"}])");
}

TEST(AmplitudeUtil, AnUnreadableQueueCountsAsEmpty) {
  Relay r;
  auto path = r.platform->files().documentsDir() / AmplitudeUtil::kQueueFile;
  writeText(path, "[{\"body\": ");
  r.offline();
  ::testing::internal::CaptureStderr();
  r.init();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("failed_amplitude_request_data.json is not valid JSON; set aside"), std::string::npos)
      << err;
  EXPECT_EQ(readText(path.string() + ".bad"), "[{\"body\": ");  // kept, not overwritten
  EXPECT_FALSE(r.amp->resendUnderWay());
  r.amp->logEvent("late");
  r.settle();
  auto q = r.queue();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(q[0]["body"].get<std::string>())["event_type"], "late");
}

TEST(AmplitudeUtil, TheAppKeepsTheRelayAcrossASoftRestart) {
  standin::StandInServer relay;
  ASSERT_TRUE(relay.start());
  apptest::HarnessOptions o;
  o.environment = {{"PIMBOLO_RELAY_BASE_URL", relay.url()}};
  apptest::Harness h(o);
  ASSERT_EQ(h.s().amplitudeUtil, &h.kept.amplitudeUtil);
  EXPECT_TRUE(h.engine->runtime().runUntil([&] { return relay.requestCount() == 1; }, 10000));
  EXPECT_EQ(nlohmann::json::parse(relay.requests()[0].body)["event_type"], "New Session Started");
  auto lastSend = h.kept.amplitudeUtil.lastSendTime();
  ASSERT_TRUE(lastSend);

  // An event fails while the relay is unreachable and waits in the queue.
  h.platform->settings().set(app::setting::kRelayBaseUrl, "http://127.0.0.1:1");
  h.s().amplitudeUtil->logEvent("Screen Opened", {{"screen_name", "MainScrollMenu"}});
  auto queueFile = h.docs() / AmplitudeUtil::kQueueFile;
  EXPECT_TRUE(h.engine->runtime().runUntil([&] { return std::filesystem::exists(queueFile); }, 10000));

  // The restart runs init on the same relay: no new session event, the queue is resent.
  h.platform->settings().set(app::setting::kRelayBaseUrl, relay.url());
  h.restart();
  EXPECT_EQ(h.s().amplitudeUtil, &h.kept.amplitudeUtil);
  // The resend may not have begun when the restart returns: wait for it to have reached the
  // relay and ended, then a little more for anything that should not come.
  EXPECT_TRUE(h.engine->runtime().runUntil(
      [&] { return relay.requestCount() >= 2 && !h.kept.amplitudeUtil.resendUnderWay(); }, 10000));
  h.engine->runtime().runUntil([] { return false; }, 100);
  ASSERT_EQ(relay.requestCount(), 2u);
  EXPECT_EQ(nlohmann::json::parse(relay.requests()[1].body)["event_type"], "Screen Opened");
  h.kept.amplitudeUtil.flushQueue();
  EXPECT_EQ(nlohmann::json::parse(readText(queueFile)), nlohmann::json::array());
  EXPECT_GE(*h.kept.amplitudeUtil.lastSendTime(), *lastSend);
}

TEST(AmplitudeUtil, TheQueueKeepsTheNewestEventsAndSaysSo) {
  Relay r;
  auto path = r.platform->files().documentsDir() / AmplitudeUtil::kQueueFile;
  nlohmann::json stored = nlohmann::json::array();
  for (size_t i = 0; i < AmplitudeUtil::kMaxQueued + 5; ++i)
    stored.push_back({{"body", "{\"n\": " + std::to_string(i) + "}"}});
  writeText(path, stored.dump());
  r.offline();
  ::testing::internal::CaptureStderr();
  r.init();
  r.amp->logEvent("newest");
  r.settle();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("analytics queue is full (10000 events): the oldest are dropped"), std::string::npos);
  auto q = r.queue();
  ASSERT_EQ(q.size(), AmplitudeUtil::kMaxQueued);
  EXPECT_EQ(q[0]["body"], "{\"n\": 6}");  // 6 oldest gone: 5 at the start, 1 for the new event
  EXPECT_EQ(nlohmann::json::parse(q.back()["body"].get<std::string>())["event_type"], "newest");
  EXPECT_EQ(r.amp->queuedCount(), AmplitudeUtil::kMaxQueued);
}

TEST(AmplitudeUtil, AnEventStillWaitingForItsAnswerAtExitIsSentAtTheNextStart) {
  // A relay that takes the request and never answers before the run ends.
  struct Silent : engine::HttpClient {
    void request(engine::HttpRequest, engine::HttpCallback) override { ++taken; }
    int taken = 0;
  } silent;
  TempDir docs;
  {
    Relay r({}, "android-13", &docs);
    auto b = r.binding();
    b.http = &silent;
    r.amp->init(b);
    r.amp->logEvent("Level Completed");
    EXPECT_EQ(silent.taken, 1);
    r.amp.reset();  // the exit, with the answer still out
  }
  Relay r({}, "android-13", &docs);
  r.init();
  EXPECT_TRUE(r.rt.runUntil([&] { return !r.amp->resendUnderWay(); }, 20000));
  ASSERT_EQ(r.server.requestCount(), 1u);
  EXPECT_EQ(nlohmann::json::parse(r.server.requests()[0].body)["event_type"], "Level Completed");
  EXPECT_EQ(r.queue(), nlohmann::json::array());
}
