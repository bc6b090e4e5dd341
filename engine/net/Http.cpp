#include "engine/net/Http.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/core/Runtime.hpp"
#include "engine/core/SharedLibrary.hpp"
#include "engine/platform/Console.hpp"

namespace engine {

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool startsWithNoCase(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && lower(s.substr(0, prefix.size())) == prefix;
}

bool hasLineBreak(const std::string& s) {
  return s.find_first_of("\r\n") != std::string::npos;
}

struct Transfer {
  HttpResponse* resp;
  FILE* out = nullptr;  // download target (temporary)
  size_t bytes = 0;
  size_t limit = 0;
  bool tooLarge = false;
  bool writeFailed = false;
  FILE* in = nullptr;  // upload source
  const std::atomic<bool>* stopping = nullptr;
};

size_t onBody(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t len = size * n;
  if (len > t->limit - t->bytes) {
    t->tooLarge = true;
    return 0;  // curl stops the transfer
  }
  if (t->out) {
    if (std::fwrite(data, 1, len, t->out) != len) {
      t->writeFailed = true;
      return 0;
    }
  } else {
    t->resp->body.append(data, len);
  }
  t->bytes += len;
  return len;
}

size_t onHeader(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t len = size * n;
  std::string line(data, len);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.rfind("HTTP/", 0) == 0) {
    t->resp->headers.clear();  // a new answer (after a redirect or a 100 Continue)
  } else if (auto colon = line.find(':'); colon != std::string::npos) {
    std::string value = line.substr(colon + 1);
    size_t b = value.find_first_not_of(" \t");
    value = b == std::string::npos ? "" : value.substr(b);
    t->resp->headers.push_back({line.substr(0, colon), value});
  }
  return len;
}

size_t onRead(char* buf, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  return std::fread(buf, 1, size * n, t->in);
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->stopping && *t->stopping ? 1 : 0;
}

// libcurl's functions, from the library opened on the first transfer (engine/core/SharedLibrary.hpp).
struct Curl {
  decltype(&::curl_global_init) globalInit = nullptr;
  decltype(&::curl_easy_init) init = nullptr;
  decltype(&::curl_easy_setopt) setopt = nullptr;
  decltype(&::curl_easy_perform) perform = nullptr;
  decltype(&::curl_easy_getinfo) getinfo = nullptr;
  decltype(&::curl_easy_cleanup) cleanup = nullptr;
  decltype(&::curl_easy_strerror) strerror = nullptr;
  decltype(&::curl_slist_append) slistAppend = nullptr;
  decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
  bool ready = false;
  std::string error;
};

// Opened and initialised once, by whichever worker gets there first (the others wait for it).
// When the library cannot be opened every transfer fails with the reason, as it would offline.
const Curl& curl() {
  static const Curl api = [] {
    Curl c;
    SharedLibrary lib("libcurl.so.4");
    bool ok = lib.bind(c.globalInit, "curl_global_init") && lib.bind(c.init, "curl_easy_init") &&
              lib.bind(c.setopt, "curl_easy_setopt") && lib.bind(c.perform, "curl_easy_perform") &&
              lib.bind(c.getinfo, "curl_easy_getinfo") && lib.bind(c.cleanup, "curl_easy_cleanup") &&
              lib.bind(c.strerror, "curl_easy_strerror") && lib.bind(c.slistAppend, "curl_slist_append") &&
              lib.bind(c.slistFreeAll, "curl_slist_free_all");
    if (ok && c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      ok = false;
      c.error = "libcurl did not start";
    } else if (!ok) {
      c.error = "no HTTP library (" + lib.error() + ")";
    }
    c.ready = ok;
    return c;
  }();
  return api;
}

void commonOptions(const Curl& api, CURL* c, int64_t timeoutMs, Transfer& t) {
  api.setopt(c, CURLOPT_NOSIGNAL, 1L);
  api.setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  api.setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api.setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  api.setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  api.setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
  api.setopt(c, CURLOPT_NOPROGRESS, 0L);
  api.setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
  api.setopt(c, CURLOPT_XFERINFODATA, &t);
}

HttpResponse perform(const HttpRequest& req, int64_t timeoutMs, const std::atomic<bool>* stopping) {
  HttpResponse resp;
  auto fail = [&](const std::string& why) {
    resp.transportError = true;
    resp.reason = why;
    resp.status = 0;
    resp.headers.clear();
    resp.body.clear();
    return resp;
  };
  if (req.url.empty()) return fail("no address");
  if (!startsWithNoCase(req.url, "http://") && !startsWithNoCase(req.url, "https://"))
    return fail("unsupported address");
  for (const auto& h : req.headers)
    if (h.name.empty() || hasLineBreak(h.name) || hasLineBreak(h.value) ||
        h.name.find(':') != std::string::npos)
      return fail("invalid header");
  if (req.method.empty() || hasLineBreak(req.method) || req.method.find(' ') != std::string::npos)
    return fail("invalid method");
  const Curl& api = curl();
  if (!api.ready) return fail(api.error);

  Transfer t{&resp};
  t.stopping = stopping;
  int64_t limit = req.maxBodyBytes > 0 ? req.maxBodyBytes
                  : req.downloadTo     ? HttpRequest::kMaxDownloadBytes
                                       : HttpRequest::kMaxBodyBytes;
  t.limit = static_cast<size_t>(limit);
  fs::path tmp;
  if (req.downloadTo) {
    tmp = temporarySibling(*req.downloadTo);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || !(t.out = ::fdopen(fd, "wb"))) {
      if (fd >= 0) ::close(fd);
      return fail("cannot write the download to " + req.downloadTo->parent_path().string());
    }
  }
  curl_off_t uploadSize = 0;
  if (req.uploadFile) {
    std::error_code ec;
    auto size = fs::file_size(*req.uploadFile, ec);
    t.in = ec ? nullptr : std::fopen(req.uploadFile->c_str(), "rb");
    if (!t.in) {
      if (t.out) {
        std::fclose(t.out);
        ::unlink(tmp.c_str());
      }
      return fail("cannot read the upload file");
    }
    uploadSize = static_cast<curl_off_t>(size);
  }

  CURL* c = api.init();
  char errbuf[CURL_ERROR_SIZE] = {0};
  api.setopt(c, CURLOPT_URL, req.url.c_str());
  api.setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  commonOptions(api, c, timeoutMs, t);
  api.setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  api.setopt(c, CURLOPT_MAXREDIRS, 5L);
  api.setopt(c, CURLOPT_WRITEFUNCTION, onBody);
  api.setopt(c, CURLOPT_WRITEDATA, &t);
  api.setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
  api.setopt(c, CURLOPT_HEADERDATA, &t);

  std::string method = req.method;
  std::transform(method.begin(), method.end(), method.begin(),
                 [](unsigned char ch) { return std::toupper(ch); });
  bool sendsBody =
      req.uploadFile || !req.body.empty() || method == "POST" || method == "PUT" || method == "PATCH";
  if (method == "GET" && !sendsBody) {
    api.setopt(c, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    api.setopt(c, CURLOPT_NOBODY, 1L);
  } else {
    api.setopt(c, CURLOPT_POST, 1L);
    if (req.uploadFile) {
      api.setopt(c, CURLOPT_READFUNCTION, onRead);
      api.setopt(c, CURLOPT_READDATA, &t);
      api.setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, uploadSize);
    } else {
      api.setopt(c, CURLOPT_POSTFIELDS, req.body.data());
      api.setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
    }
    if (method != "POST") api.setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  curl_slist* headers = nullptr;
  bool hasContentType = false;
  for (const auto& h : req.headers) {
    if (lower(h.name) == "content-type") hasContentType = true;
    std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
    headers = api.slistAppend(headers, line.c_str());
  }
  // The body goes as given: no invented form content type, no 100-continue round trip.
  if (!hasContentType) headers = api.slistAppend(headers, "Content-Type:");
  headers = api.slistAppend(headers, "Expect:");
  api.setopt(c, CURLOPT_HTTPHEADER, headers);

  CURLcode code = api.perform(c);
  long status = 0;
  api.getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  api.cleanup(c);
  api.slistFreeAll(headers);
  if (t.in) std::fclose(t.in);

  bool fileOk = false;
  if (t.out) {
    fileOk = std::fflush(t.out) == 0 && ::fsync(::fileno(t.out)) == 0;
    fileOk = (std::fclose(t.out) == 0) && fileOk && !t.writeFailed;
  }

  if (code != CURLE_OK) {
    if (!tmp.empty()) ::unlink(tmp.c_str());
    std::string why;
    if (code == CURLE_OPERATION_TIMEDOUT)
      why = "timed out";
    else if (code == CURLE_ABORTED_BY_CALLBACK)
      why = "cancelled";
    else if (t.tooLarge)
      why = "answer larger than " + std::to_string(t.limit) + " bytes";
    else if (t.writeFailed)
      why = "cannot write the download";
    else
      why = errbuf[0] ? errbuf : api.strerror(code);
    return fail(why);
  }
  resp.status = status;
  if (req.downloadTo) {
    if (resp.ok() && t.bytes > 0 && fileOk && ::rename(tmp.c_str(), req.downloadTo->c_str()) == 0) {
      resp.fileStored = true;
      resp.file = *req.downloadTo;
    } else {
      ::unlink(tmp.c_str());
      resp.reason = "completed without a file";
    }
  }
  return resp;
}

bool connectOnly(const std::string& host, int64_t timeoutMs, const std::atomic<bool>* stopping) {
  if (host.empty() || host.find_first_of("/?#@ \r\n") != std::string::npos) return false;
  const Curl& api = curl();
  if (!api.ready) return false;
  HttpResponse unused;
  Transfer t{&unused};
  t.stopping = stopping;
  CURL* c = api.init();
  std::string url = "http://" + host + "/";
  api.setopt(c, CURLOPT_URL, url.c_str());
  commonOptions(api, c, timeoutMs, t);
  api.setopt(c, CURLOPT_CONNECT_ONLY, 1L);
  CURLcode code = api.perform(c);
  api.cleanup(c);
  return code == CURLE_OK;
}

}  // namespace

std::optional<std::string> HttpResponse::header(const std::string& name) const {
  std::string n = lower(name);
  for (const auto& h : headers)
    if (lower(h.name) == n) return h.value;
  return std::nullopt;
}

std::string redactUrl(const std::string& url) {
  std::string out = url.substr(0, url.find_first_of("?#"));
  // scheme://user:password@host/...: the part before the last "@" of the authority goes.
  size_t scheme = out.find("://");
  if (scheme == std::string::npos) return out;
  size_t from = scheme + 3;
  size_t end = out.find('/', from);
  size_t at = out.rfind('@', end == std::string::npos ? std::string::npos : end);
  if (at != std::string::npos && at >= from && (end == std::string::npos || at < end))
    out.erase(from, at + 1 - from);
  return out;
}

std::string urlEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char ch : text) {
    if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      out += hex[ch >> 4];
      out += hex[ch & 15];
    }
  }
  return out;
}

CurlHttpClient::CurlHttpClient(Runtime& rt, int64_t defaultTimeoutMs, int workers)
    : rt_(rt), defaultTimeoutMs_(defaultTimeoutMs), stopping_(std::make_shared<std::atomic<bool>>(false)) {
  for (int i = 0; i < std::max(1, workers); ++i) workers_.emplace_back([this] { workerLoop(); });
}

CurlHttpClient::~CurlHttpClient() {
  shutdown();
}

void CurlHttpClient::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    *stopping_ = true;
    jobs_.clear();
  }
  cv_.notify_all();
  for (auto& w : workers_)
    if (w.joinable()) w.join();
  workers_.clear();
}

void CurlHttpClient::workerLoop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      cv_.wait(lock, [&] { return *stopping_ || !jobs_.empty(); });
      if (*stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

void CurlHttpClient::post(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (*stopping_) return;
    jobs_.push_back(std::move(fn));
  }
  cv_.notify_one();
}

void CurlHttpClient::request(HttpRequest req, HttpCallback done) {
  int64_t timeout = req.timeoutMs > 0 ? req.timeoutMs : defaultTimeoutMs_;
  if (timeout <= 0) timeout = 30000;
  auto stopping = stopping_;
  post([this, req = std::move(req), done = std::move(done), timeout, stopping]() mutable {
    HttpResponse resp = perform(req, timeout, stopping.get());
    if (*stopping) return;
    if (resp.transportError)
      consoleLine("http: " + req.method + " " + redactUrl(req.url) + " failed: " + resp.reason);
    // shutdown() joins this thread before the client (and, by the ownership rule, the loop)
    // goes away, so the loop is alive here.
    Runtime* rt = &rt_;
    rt->post([done = std::move(done), resp = std::move(resp), rt] {
      if (done) rt->guard([&] { done(resp); }, "network");
    });
  });
}

void CurlHttpClient::checkReachable(const std::string& host, int64_t timeoutMs,
                                    std::function<void(bool)> done) {
  auto stopping = stopping_;
  post([this, host, timeoutMs, done = std::move(done), stopping]() mutable {
    bool ok = connectOnly(host, timeoutMs, stopping.get());
    if (*stopping) return;
    Runtime* rt = &rt_;
    rt->post([done = std::move(done), ok, rt] {
      if (done) rt->guard([&] { done(ok); }, "network");
    });
  });
}

void RecordingHttpClient::request(HttpRequest req, HttpCallback done) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(req);
  }
  inner_.request(std::move(req), std::move(done));
}

std::vector<HttpRequest> RecordingHttpClient::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void RecordingHttpClient::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.clear();
}

void Reachability::check(const std::string& host, std::function<void(const ReachabilityStatus&)> done,
                         int64_t timeoutMs) {
  http_.checkReachable(host, timeoutMs, [done = std::move(done)](bool ok) {
    if (done) done(ReachabilityStatus{ok, ok, false});
  });
}

}  // namespace engine
