#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "engine/core/Runtime.hpp"
#include "engine/net/Http.hpp"
#include "support/StandIn.hpp"
#include "support/TempDir.hpp"

using namespace engine;
using standin::Reply;
using testsupport::readText;
using testsupport::TempDir;
using testsupport::writeText;

namespace {

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()); }

  // Sends one request and waits (in real time, bounded) for its completion on the loop.
  HttpResponse send(HttpRequest req) {
    std::optional<HttpResponse> got;
    http.request(std::move(req), [&](const HttpResponse& r) { got = r; });
    EXPECT_TRUE(rt.runUntil([&] { return got.has_value(); }, 20000));
    return got.value_or(HttpResponse{});
  }
  HttpResponse get(const std::string& path, int64_t timeoutMs = 0) {
    HttpRequest r;
    r.url = server.url(path);
    r.timeoutMs = timeoutMs;
    return send(r);
  }

  standin::StandInServer server;
  Runtime rt;
  CurlHttpClient http{rt, 10000};
  TempDir tmp;
};

TEST_F(HttpTest, EachOutcomeArrivesAsAStatusRecord) {
  server.setDefault("GET", "/ok", Reply(200, "{\"a\":1}", "application/json").header("X-Answer", "42"));
  server.setDefault("GET", "/missing", Reply(404, "not here"));
  server.setDefault("GET", "/broken", Reply(503, "busy"));
  server.setDefault("GET", "/slow", Reply(200, "late").delay(3000));
  server.setDefault("GET", "/drop", Reply().dropped());
  server.setDefault("GET", "/to-file", Reply(302).header("Location", "file:///etc/passwd"));
  server.setDefault("GET", "/moved", Reply(301).header("Location", "/ok"));

  struct Case {
    std::string path;
    int64_t timeoutMs;
    bool transportError;
    long status;
    std::string body;
  } cases[] = {
      {"/ok", 0, false, 200, "{\"a\":1}"},
      {"/missing", 0, false, 404, "not here"},
      {"/broken", 0, false, 503, "busy"},
      {"/slow", 300, true, 0, ""},
      {"/drop", 0, true, 0, ""},
      {"/to-file", 0, true, 0, ""},
      {"/moved", 0, false, 200, "{\"a\":1}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    HttpResponse r = get(c.path, c.timeoutMs);
    EXPECT_EQ(r.transportError, c.transportError) << r.reason;
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    if (c.transportError) {
      EXPECT_FALSE(r.reason.empty());
    }
  }
  EXPECT_EQ(get("/ok").header("x-answer"), "42");
  EXPECT_EQ(get("/slow", 300).reason, "timed out");
}

TEST_F(HttpTest, TheDefaultTimeOutAppliesWhenARequestHasNone) {
  server.setDefault("GET", "/slow", Reply(200, "late").delay(3000));
  http.setDefaultTimeoutMs(300);
  HttpResponse r = get("/slow");
  EXPECT_TRUE(r.transportError);
  EXPECT_EQ(r.reason, "timed out");
}

TEST_F(HttpTest, RequestsCarryMethodHeadersAndBodyAsGiven) {
  server.setDefault("POST", "/logEvent", Reply(200, "{}"));
  server.setDefault("POST", "/api/v1/players", Reply(200, "{}"));
  HttpRequest relay;
  relay.method = "POST";
  relay.url = server.url("/logEvent");
  relay.body = R"({"device_id": "0", "event_type": "x"})";
  EXPECT_EQ(send(relay).status, 200);

  HttpRequest push;
  push.method = "POST";
  push.url = server.url("/api/v1/players?x=a%26b");
  push.headers = {{"content-type", "application/json"}, {"accept", "application/json"}};
  push.body = "{}";
  EXPECT_EQ(send(push).status, 200);

  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, relay.body);
  // A body sent without headers goes without an invented content type.
  EXPECT_FALSE(seen[0].hasHeader("Content-Type"));
  EXPECT_EQ(seen[1].header("Content-Type"), "application/json");
  EXPECT_EQ(seen[1].header("Accept"), "application/json");
  EXPECT_EQ(seen[1].query, "x=a%26b");
  EXPECT_EQ(seen[1].params.at("x"), "a&b");
}

TEST_F(HttpTest, DownloadsStoreAFileOnlyForA2xxAnswerWithABody) {
  server.setDefault("GET", "/files/p.png", Reply(200, "PNGDATA", "image/png"));
  server.setDefault("GET", "/files/notyet.png", Reply(404, "not ready"));
  server.setDefault("GET", "/files/empty.png", Reply(200, ""));
  server.setDefault("GET", "/files/drop.png", Reply().dropped());
  server.setDefault("GET", "/files/err.png", Reply(500, "oops"));
  fs::create_directories(tmp / "doodle_images");

  struct Case {
    std::string name;
    bool stored;
  } cases[] = {
      {"p.png", true}, {"notyet.png", false}, {"empty.png", false}, {"drop.png", false}, {"err.png", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path target = tmp / "doodle_images" / c.name;
    writeText(target, "previous");  // an older picture of the same name
    HttpRequest r;
    r.url = server.url("/files/" + c.name);
    r.downloadTo = target;
    HttpResponse resp = send(r);
    EXPECT_EQ(resp.fileStored, c.stored);
    if (c.stored) {
      EXPECT_EQ(resp.file, target);
      EXPECT_EQ(readText(target), "PNGDATA");
      EXPECT_TRUE(resp.body.empty());
    } else {
      EXPECT_EQ(readText(target), "previous");
      if (!resp.transportError) {
        EXPECT_EQ(resp.reason, "completed without a file");
      }
    }
  }
  // Nothing but the five pictures: no temporary files left behind.
  size_t n = 0;
  for (auto& e : fs::directory_iterator(tmp / "doodle_images")) n += e.is_regular_file();
  EXPECT_EQ(n, 5u);

  HttpRequest nowhere;
  nowhere.url = server.url("/files/p.png");
  nowhere.downloadTo = tmp / "no-such-folder" / "p.png";
  EXPECT_TRUE(send(nowhere).transportError);
}

TEST_F(HttpTest, AnAnswerLargerThanItsLimitFailsAndIsNotKept) {
  const std::string big(300000, 'x');
  server.setDefault("GET", "/big", Reply(200, big));
  server.setDefault("GET", "/files/big.png", Reply(200, big, "image/png"));
  HttpRequest r;
  r.url = server.url("/big");
  r.maxBodyBytes = 100000;
  HttpResponse resp = send(r);
  EXPECT_TRUE(resp.transportError);
  EXPECT_EQ(resp.reason, "answer larger than 100000 bytes");
  EXPECT_TRUE(resp.body.size() <= 100000u);
  r.maxBodyBytes = 300000;  // exactly the limit is taken
  EXPECT_EQ(send(r).body, big);

  fs::create_directories(tmp / "d");
  fs::path target = tmp / "d" / "big.png";
  writeText(target, "previous");
  HttpRequest d;
  d.url = server.url("/files/big.png");
  d.downloadTo = target;
  d.maxBodyBytes = 1000;
  resp = send(d);
  EXPECT_TRUE(resp.transportError);
  EXPECT_FALSE(resp.fileStored);
  EXPECT_EQ(readText(target), "previous");
  size_t n = 0;
  for (auto& e : fs::directory_iterator(tmp / "d")) n += e.is_regular_file();
  EXPECT_EQ(n, 1u);  // no temporary left
}

TEST_F(HttpTest, UploadsAFileAsTheBody) {
  server.setDefault("POST", "/uploadImage",
                    Reply(200, R"({"isError":false,"imageUrl":"u"})", "application/json"));
  std::string png("\x89PNG\r\n\x1a\n\0\0binary", 16);
  writeText(tmp / "1700000000.png", png);
  HttpRequest r;
  r.method = "POST";
  r.url = server.url("/uploadImage");
  r.uploadFile = tmp / "1700000000.png";
  r.headers = {{"Content-Type", "image/png"}, {"filename", "1700000000.png"}};
  r.timeoutMs = 60000;
  EXPECT_EQ(send(r).status, 200);
  ASSERT_EQ(server.requestCount(), 1u);
  auto seen = server.requests()[0];
  EXPECT_EQ(seen.body, png);
  EXPECT_EQ(seen.header("filename"), "1700000000.png");

  r.uploadFile = tmp / "gone.png";
  HttpResponse missing = send(r);
  EXPECT_TRUE(missing.transportError);
  EXPECT_EQ(server.requestCount(), 1u);  // nothing was sent
}

TEST_F(HttpTest, UnsafeOrEmptyRequestsFailWithoutBeingSent) {
  struct Case {
    std::string url;
    std::vector<HttpHeader> headers;
  } cases[] = {
      {"", {}},  // an empty base address setting
      {"file:///etc/passwd", {}},
      {"ftp://127.0.0.1/x", {}},
      {server.url("/ok"), {{"filename", "a.png\r\nX-Injected: 1"}}},
      {server.url("/ok"), {{"Bad\nName", "v"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    HttpRequest r;
    r.url = c.url;
    r.headers = c.headers;
    HttpResponse resp = send(r);
    EXPECT_TRUE(resp.transportError);
    EXPECT_FALSE(resp.reason.empty());
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpTest, BodiesAndHeaderValuesNeverReachTheConsole) {
  server.setDefault("POST", "/slow", Reply().delay(3000));
  ::testing::internal::CaptureStderr();
  HttpRequest r;
  r.method = "POST";
  r.url = server.url("/slow?key=query-secret");
  r.headers = {{"Ocp-Apim-Subscription-Key", "header-secret"}};
  r.body = R"({"key":"body-secret"})";
  r.timeoutMs = 200;
  EXPECT_TRUE(send(r).transportError);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("/slow"), std::string::npos) << err;  // the failure is reported
  for (const char* secret : {"query-secret", "header-secret", "body-secret"})
    EXPECT_EQ(err.find(secret), std::string::npos) << secret;
}

TEST_F(HttpTest, ShutdownDeliversNothingLater) {
  server.setDefault("GET", "/slow", Reply().delay(5000));
  int completions = 0;
  {
    CurlHttpClient client(rt, 10000);
    HttpRequest r;
    r.url = server.url("/slow");
    client.request(r, [&](const HttpResponse&) { ++completions; });
    client.request(r, [&](const HttpResponse&) { ++completions; });
    rt.runUntil([&] { return server.requestCount() >= 1; }, 5000);
  }  // aborts the transfers and joins the workers
  rt.advance(1000);
  EXPECT_EQ(completions, 0);
}

TEST_F(HttpTest, RecordingClientSeesWhatWentOut) {
  server.setDefault("GET", "/ok", Reply(200, "fine"));
  RecordingHttpClient rec(http);
  std::optional<HttpResponse> got;
  HttpRequest r;
  r.url = server.url("/ok");
  rec.request(r, [&](const HttpResponse& resp) { got = resp; });
  ASSERT_TRUE(rt.runUntil([&] { return got.has_value(); }));
  EXPECT_EQ(got->body, "fine");
  ASSERT_EQ(rec.requests().size(), 1u);
  EXPECT_EQ(rec.requests()[0].url, r.url);
}

TEST_F(HttpTest, ReachabilityOfAHost) {
  Reachability reach(http);
  auto check = [&](const std::string& host) {
    std::optional<ReachabilityStatus> got;
    reach.check(
        host, [&](const ReachabilityStatus& s) { got = s; }, 2000);
    EXPECT_TRUE(rt.runUntil([&] { return got.has_value(); }));
    return got.value_or(ReachabilityStatus{});
  };
  ReachabilityStatus up = check("127.0.0.1:" + std::to_string(server.port()));
  EXPECT_TRUE(up.reachable);
  EXPECT_TRUE(up.wifi);
  EXPECT_FALSE(up.cellular);
  int closedPort = server.port();
  server.stop();
  EXPECT_FALSE(check("127.0.0.1:" + std::to_string(closedPort)).reachable);
  EXPECT_FALSE(check("").reachable);
}

TEST(UrlTest, EncodingAndRedaction) {
  EXPECT_EQ(urlEncode("http://h/a b&c=d#e"), "http%3A%2F%2Fh%2Fa%20b%26c%3Dd%23e");
  EXPECT_EQ(urlEncode("Az09-_.~"), "Az09-_.~");
  const std::pair<const char*, const char*> cases[] = {
      {"https://h/p?key=1#f", "https://h/p"},
      {"http://user:secret@host/log?k=1", "http://host/log"},
      {"http://user:p@ss@host:8080/", "http://host:8080/"},
      {"https://token@host", "https://host"},
      {"https://host/a@b", "https://host/a@b"},  // an @ in the path is no user information
      {"https://host?to=a@b", "https://host"},
  };
  for (const auto& [url, shown] : cases) EXPECT_EQ(redactUrl(url), shown) << url;
}

}  // namespace
