#pragma once
// A scriptable stand-in HTTP server for tests: bound to 127.0.0.1 on a free port, started and
// stopped by the test. Each route (method and path, or a path prefix ending in "*") answers
// from a queue of scripted replies, then from its default; every request is recorded.
// Delays are capped and cut short by stop(), so a test never hangs on the server.

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace standin {

struct Reply {
  Reply(int status = 200, std::string body = "", std::string contentType = "text/plain")
      : status(status), body(std::move(body)), contentType(std::move(contentType)) {}
  Reply& header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  Reply& delay(int ms) {
    delayMs = ms;
    return *this;
  }
  Reply& dropped() {
    drop = true;
    return *this;
  }

  int status;
  std::string body;
  std::string contentType;
  std::vector<std::pair<std::string, std::string>> headers;
  int delayMs = 0;    // waited before answering (at most kMaxDelayMs)
  bool drop = false;  // the connection closes in the middle of the answer
};

inline constexpr int kMaxDelayMs = 10000;

struct Recorded {
  std::string method, path, query;
  std::vector<std::pair<std::string, std::string>> headers;
  std::map<std::string, std::string> params;  // decoded query values
  std::string body;
  // Case-insensitive; "" when absent.
  std::string header(const std::string& name) const;
  bool hasHeader(const std::string& name) const;
};

class StandInServer {
 public:
  StandInServer();
  ~StandInServer();
  StandInServer(const StandInServer&) = delete;
  StandInServer& operator=(const StandInServer&) = delete;

  // Binds and starts serving; false when no port could be bound.
  bool start();
  void stop();
  int port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by path.
  std::string url(const std::string& path = "") const;

  // Replies for METHOD PATH: queued ones first, in order, then the default. PATH may end in
  // "*" to match every path with that prefix. Unrouted requests get the fallback (404).
  void queue(const std::string& method, const std::string& path, Reply reply);
  void setDefault(const std::string& method, const std::string& path, Reply reply);
  void setFallback(Reply reply);

  std::vector<Recorded> requests() const;
  size_t requestCount() const;

 private:
  struct Route {
    std::deque<Reply> queued;
    std::unique_ptr<Reply> fallback;
  };
  Reply nextReply(const std::string& method, const std::string& path);
  bool waitOrStop(int ms);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopCv_;
  bool stopping_ = false;
  std::map<std::string, Route> routes_;  // key "METHOD PATH"
  Reply fallback_;
  std::vector<Recorded> requests_;
};

}  // namespace standin
