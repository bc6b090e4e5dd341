#pragma once
// `amplitudeUtil`: the app's structured log. Each event is one JSON object POSTed to the relay of
// the maker's backend ("/logEvent"); an event that is not delivered waits, oldest first, in the
// queue file of the documents folder and is sent again at the next start.
//
// The queue lives in memory and goes to its file on a writer thread, a burst of changes in one
// write, so an event costs the loop the same at any queue length. An event joins the queue before
// it is sent and leaves it once delivered: one still waiting for its answer at exit is kept. The
// queue holds at most kMaxQueued events and kMaxQueuedBytes of them; beyond, the oldest go.
//
// The relay outlives the restartable App: main keeps one instance for the whole run and every
// start-up calls `init` on it again, which keeps the last send time and a resend pass under way.
// It therefore holds no reference into the App's services, only into the platform, which lives
// as long as the run.
//
// An event counts as delivered only when an answer came that was neither a server error (5xx)
// nor "too many requests" (429); no answer within 30 s counts as no answer. With no relay
// address nothing is sent and nothing is queued.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/utilities/device.hpp"
#include "engine/device/DeviceProfile.hpp"
#include "engine/net/Http.hpp"

namespace engine {
class Files;
class Settings;
class Platform;
}  // namespace engine

namespace app {

struct Services;

// Property name to text or number, in the caller's order.
using EventProperties = nlohmann::ordered_json;

class AmplitudeUtil {
 public:
  static constexpr const char* kQueueFile = "failed_amplitude_request_data.json";
  static constexpr const char* kPath = "/logEvent";
  static constexpr int64_t kSessionWindowSeconds = 900;
  static constexpr int64_t kRequestTimeoutMs = 30000;
  static constexpr const char* kNewSessionEvent = "New Session Started";
  static constexpr const char* kDefaultEventType = "Default Type";
  static constexpr const char* kSimulatorDeviceId = "00000000000";
  static constexpr size_t kMaxQueued = 10000;
  static constexpr size_t kMaxQueuedBytes = size_t(16) << 20;

  // Whole seconds since the Unix epoch.
  using Clock = std::function<int64_t()>;
  static int64_t systemSeconds();

  // What the relay reads of a start-up. Everything referenced belongs to the platform.
  struct Binding {
    engine::HttpClient* http = nullptr;
    engine::Files* files = nullptr;
    const engine::Settings* settings = nullptr;
    engine::DeviceInfo info;
    Device device;
    std::string iosVersionString, androidVersionString;
  };
  static Binding bindingFor(Services& s);

  explicit AmplitudeUtil(Clock clock = systemSeconds);
  ~AmplitudeUtil();
  AmplitudeUtil(const AmplitudeUtil&) = delete;
  AmplitudeUtil& operator=(const AmplitudeUtil&) = delete;

  // Each start-up: the session id becomes now, then a resend pass starts unless one runs.
  void init(Services& s) { init(bindingFor(s)); }
  void init(Binding binding);

  // On every start and resume: a new session, announced by an event, when nothing was sent yet
  // in this run or the last send is more than 900 s ago.
  void logNewSession();

  // Sends one event (an empty type sends "Default Type"); never fails towards the caller.
  void logEvent(const std::string& eventType, const EventProperties& properties = EventProperties::object());

  // The body of an event as it would be sent now.
  std::string eventBody(const std::string& eventType, const EventProperties& properties) const;

  int64_t sessionId() const { return sessionId_; }
  std::optional<int64_t> lastSendTime() const { return lastSend_; }
  bool resendUnderWay() const { return resending_; }
  void setClock(Clock clock) { clock_ = std::move(clock); }

  // Events waiting for delivery (sent and unanswered ones included).
  size_t queuedCount() const;
  // Returns once the queue as it is now is in its file.
  void flushQueue();

 private:
  struct Entry {
    std::string body;
    bool inFlight = false;
  };
  class Writer;

  std::string address() const;
  void send(const std::string& body, std::function<void(const engine::HttpResponse&, bool delivered)> done);
  void loadQueue();
  uint64_t enqueue(std::string body, bool inFlight);
  void dequeue(uint64_t id);
  void landed(uint64_t id);  // back from the network undelivered
  void trimQueue();
  void queueChanged();
  void resendPass();
  void resendFirst();

  Clock clock_;
  std::optional<Binding> bound_;
  int64_t sessionId_ = 0;
  std::optional<int64_t> lastSend_;
  bool resending_ = false;
  std::shared_ptr<bool> alive_;
  // By id, oldest first. Guarded by the writer's lock, which only the writer's copy needs.
  std::map<uint64_t, Entry> queue_;
  size_t queuedBytes_ = 0;
  uint64_t nextEntry_ = 1;
  std::filesystem::path queueFile_;
  bool dropNoticed_ = false;
  std::unique_ptr<Writer> writer_;
};

}  // namespace app
