/*
 * Serves scripted HTTP replies on a local port and keeps a record of what was asked. The server
 * listens on a thread of its own. For each request the handler stores a Recorded, takes the next
 * Reply from the routes, waits out its delay and sends it. Handlers and the test's calls meet in
 * the routes, the fallback, the request list and the stop flag, all guarded by one mutex. Call
 * start() before url(), since the port is unknown until then.
 */
#include "support/StandIn.hpp"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace standin {

namespace {
std::string lower(std::string s) {
  // std::tolower is undefined for negative values, so each character is taken as unsigned char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}
}  // namespace

std::string Recorded::header(const std::string& name) const {
  std::string n = lower(name);
  for (const auto& [k, v] : headers)
    if (lower(k) == n) return v;
  return "";
}

bool Recorded::hasHeader(const std::string& name) const {
  std::string n = lower(name);
  for (const auto& [k, v] : headers)
    if (lower(k) == n) return true;
  return false;
}

// Until setFallback() replaces it, an unrouted request gets this 404.
StandInServer::StandInServer() : server_(std::make_unique<httplib::Server>()) {
  fallback_.status = 404;
  fallback_.body = "no route";
}

StandInServer::~StandInServer() {
  stop();
}

bool StandInServer::start() {
  auto& s = *server_;
  s.set_read_timeout(5);
  s.set_write_timeout(5);
  s.set_keep_alive_timeout(1);
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    Recorded r;
    r.method = req.method;
    r.path = req.path;
    // The query is kept raw, as it stood in the request target: "/a?x=1%202" gives "x=1%202". The
    // decoded values go into params, where a repeated name keeps one value.
    auto q = req.target.find('?');
    r.query = q == std::string::npos ? "" : req.target.substr(q + 1);
    for (const auto& [k, v] : req.headers) r.headers.emplace_back(k, v);
    for (const auto& [k, v] : req.params) r.params[k] = v;
    r.body = req.body;
    {
      // Recorded before the reply is chosen, so delayed and dropped requests count too. The lock
      // ends here because nextReply() takes the same non-recursive mutex.
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(std::move(r));
    }
    Reply reply = nextReply(req.method, req.path);
    if (reply.delayMs > 0 && !waitOrStop(std::min(reply.delayMs, kMaxDelayMs))) {
      res.status = 503;
      return;
    }
    res.status = reply.status;
    for (const auto& [k, v] : reply.headers) res.set_header(k, v);
    if (reply.drop) {
      // Promise a body and break off before sending it.
      res.set_content_provider(1000, reply.contentType,
                               [](size_t, size_t, httplib::DataSink&) { return false; });
      return;
    }
    res.set_content(reply.body, reply.contentType);
  };
  const char* any = R"(/.*)";
  s.Get(any, handler);
  s.Post(any, handler);
  s.Put(any, handler);
  s.Patch(any, handler);
  s.Delete(any, handler);
  s.Options(any, handler);
  port_ = s.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  // listen_after_bind() blocks until the server stops, hence the thread. The loop below gives it
  // about a second (500 waits of 2 ms) to come up.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  for (int i = 0; i < 500 && !server_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return server_->is_running();
}

// Wakes delayed handlers before stopping the server, otherwise the join would wait for their
// delays to run out. The joinable() check lets the destructor call this again after a test has.
void StandInServer::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stopCv_.notify_all();
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

// True when the whole delay passed, false as soon as stop() is called or if it already was. The
// mutex is released during the wait.
bool StandInServer::waitOrStop(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  return !stopCv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping_; });
}

std::string StandInServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void StandInServer::queue(const std::string& method, const std::string& path, Reply reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_[method + " " + path].queued.push_back(std::move(reply));
}

void StandInServer::setDefault(const std::string& method, const std::string& path, Reply reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_[method + " " + path].fallback = std::make_unique<Reply>(std::move(reply));
}

void StandInServer::setFallback(Reply reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  fallback_ = std::move(reply);
}

Reply StandInServer::nextReply(const std::string& method, const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  Route* route = nullptr;
  auto exact = routes_.find(method + " " + path);
  if (exact != routes_.end()) {
    route = &exact->second;
  } else {
    // The longest matching prefix route.
    size_t best = 0;
    for (auto& [key, r] : routes_) {
      if (key.empty() || key.back() != '*') continue;
      std::string prefix = key.substr(0, key.size() - 1);
      if ((method + " " + path).rfind(prefix, 0) == 0 && prefix.size() > best) {
        best = prefix.size();
        route = &r;
      }
    }
  }
  if (!route) return fallback_;
  if (!route->queued.empty()) {
    // A queued reply is used up, whereas the default below is copied and can answer again and
    // again.
    Reply r = std::move(route->queued.front());
    route->queued.pop_front();
    return r;
  }
  return route->fallback ? *route->fallback : fallback_;
}

std::vector<Recorded> StandInServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

size_t StandInServer::requestCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.size();
}

}  // namespace standin
