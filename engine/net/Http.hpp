#pragma once
// HTTP requests off the main thread. Every request ends in exactly one completion, delivered on
// the main loop through the Runtime queue, as a status record. Only http and https are spoken,
// redirects included; certificates are verified; every request has a time-out (the default
// from settings, or its own). Request bodies and header values are never written to the console.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/Paths.hpp"

namespace engine {

class Runtime;

struct HttpHeader {
  std::string name, value;
  bool operator==(const HttpHeader&) const = default;
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<HttpHeader> headers;
  std::string body;
  std::optional<fs::path> uploadFile;  // sent as the body (instead of body)
  std::optional<fs::path> downloadTo;  // the answer's body is stored here (see HttpResponse)
  int64_t timeoutMs = 0;               // 0: the client's default
  // The largest answer body taken in; a longer answer fails as a transport error. 0: the
  // default for the kind of request (kMaxBodyBytes in memory, kMaxDownloadBytes to a file).
  int64_t maxBodyBytes = 0;
  static constexpr int64_t kMaxBodyBytes = int64_t(16) << 20;
  static constexpr int64_t kMaxDownloadBytes = int64_t(512) << 20;
};

struct HttpResponse {
  // True when no complete answer arrived: no address, a refused scheme, no connection, a
  // time-out, a connection dropped mid-answer. status is then 0.
  bool transportError = false;
  std::string reason;  // why it failed; "completed without a file" for a download not stored
  long status = 0;
  std::vector<HttpHeader> headers;  // of the last answer, after redirects
  std::string body;                 // empty for downloads
  // Downloads: the file is stored only for a 2xx answer with a non-empty body, written under a
  // temporary name and renamed, so a failed download never leaves a partial or error file.
  bool fileStored = false;
  fs::path file;

  // Case-insensitive lookup.
  std::optional<std::string> header(const std::string& name) const;
  bool ok() const { return !transportError && status >= 200 && status < 300; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual void request(HttpRequest req, HttpCallback done) = 0;
};

// libcurl on a small pool of worker threads.
class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient(Runtime& rt, int64_t defaultTimeoutMs, int workers = 4);
  // Same as shutdown().
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void request(HttpRequest req, HttpCallback done) override;
  // Whether a TCP connection to host ("name" or "name:port"; port 80 when none) can be made.
  void checkReachable(const std::string& host, int64_t timeoutMs, std::function<void(bool)> done);

  // Aborts running transfers, drops queued ones and joins the workers. No completion is
  // posted afterwards; ones already queued on the loop still run.
  void shutdown();

  int64_t defaultTimeoutMs() const { return defaultTimeoutMs_; }
  void setDefaultTimeoutMs(int64_t ms) { defaultTimeoutMs_ = ms; }

 private:
  void workerLoop();
  void post(std::function<void()> fn);

  Runtime& rt_;
  int64_t defaultTimeoutMs_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> workers_;
  std::shared_ptr<std::atomic<bool>> stopping_;
};

// Records every request (bodies included, in memory only) and passes it on: the app tests'
// view of what went out.
class RecordingHttpClient : public HttpClient {
 public:
  explicit RecordingHttpClient(HttpClient& inner) : inner_(inner) {}
  void request(HttpRequest req, HttpCallback done) override;
  std::vector<HttpRequest> requests() const;
  void clear();

 private:
  HttpClient& inner_;
  mutable std::mutex mutex_;
  std::vector<HttpRequest> requests_;
};

// Reachability of a host, as the phone platforms report it (Wi-Fi or cellular). On a desktop a
// reachable host counts as Wi-Fi.
struct ReachabilityStatus {
  bool reachable = false;
  bool wifi = false;
  bool cellular = false;
};

class Reachability {
 public:
  explicit Reachability(CurlHttpClient& http) : http_(http) {}
  // An empty host is never reachable. The answer arrives on the main loop.
  void check(const std::string& host, std::function<void(const ReachabilityStatus&)> done,
             int64_t timeoutMs = 5000);

 private:
  CurlHttpClient& http_;
};

// The address without its user information (user:password@), query and fragment, for console
// lines.
std::string redactUrl(const std::string& url);
// Percent-encodes everything but unreserved characters (for query values).
std::string urlEncode(const std::string& text);

}  // namespace engine
