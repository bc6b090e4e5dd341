/*
 * Builds analytics events as JSON text, posts them over HTTP and keeps each one queued until an
 * answer counts as delivery. Binding comes first: it loads the queue file, starts the writer
 * thread and begins a resend pass. A new event joins the queue marked in flight and is sent at
 * once; its answer either removes it or clears the mark, so that a pass can pick it up. The loop
 * and the writer thread share the queue through the writer's lock, and a change counter tells the
 * writer when the file is behind.
 */
#include "app/utilities/AmplitudeUtil.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "app/AppSettings.hpp"
#include "app/Services.hpp"
#include "engine/files/Files.hpp"
#include "engine/files/Json.hpp"
#include "engine/files/Paths.hpp"
#include "engine/platform/Console.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/settings/Settings.hpp"

namespace app {

using engine::consoleLine;

int64_t AmplitudeUtil::systemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Device info and version strings are copied and only platform objects are pointed to, so the
// binding stays usable after the services of one start-up are gone. If the services hold no device
// yet, one is derived from the same info.
AmplitudeUtil::Binding AmplitudeUtil::bindingFor(Services& s) {
  Binding b;
  b.http = &s.platform.http();
  b.files = &s.platform.files();
  b.settings = &s.platform.settings();
  b.info = s.platform.device();
  b.device = s.device ? *s.device : Device::from(b.info);
  b.iosVersionString = s.iosVersionString;
  b.androidVersionString = s.androidVersionString;
  return b;
}

// Writes the queue's file off the loop. The loop only marks a change; the writer copies the
// bodies under the lock a moment later, so a burst of changes is one write.
class AmplitudeUtil::Writer {
 public:
  Writer(AmplitudeUtil& owner, std::filesystem::path file)
      : owner_(owner), file_(std::move(file)), thread_([this] { loop(); }) {}
  // The loop leaves only when nothing is unsaved, so joining also waits for a pending write.
  ~Writer() {
    {
      std::lock_guard<std::mutex> lk(m_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();  // the last change is written first
  }
  std::mutex& lock() { return m_; }
  // Called with the lock held.
  void changed() {
    ++changes_;
    cv_.notify_all();
  }
  // Waits for the change count seen on entry, not for later ones, so a steady flow of new events
  // cannot hold the caller here. The urgent mark cuts short the writer's gathering pause.
  void flush() {
    std::unique_lock<std::mutex> lk(m_);
    const uint64_t target = changes_;
    urgent_ = true;
    cv_.notify_all();
    cv_.wait(lk, [&] { return written_ >= target; });
  }

 private:
  void loop() {
    std::unique_lock<std::mutex> lk(m_);
    while (true) {
      cv_.wait(lk, [&] { return stop_ || changes_ > written_; });
      if (changes_ == written_) return;  // stopping with nothing left to write
      // Lets a burst gather for up to 50 ms. Further changes wake the thread, but the condition
      // stays false and the wait goes on; only stopping or a flush ends it early.
      cv_.wait_for(lk, std::chrono::milliseconds(50), [&] { return stop_ || urgent_; });
      urgent_ = false;
      // Taken under the same lock as the copy, so the number matches the bodies exactly. If it is
      // 3 and two changes arrive during the file write, written_ becomes 3 while changes_ is 5,
      // and the loop writes again.
      const uint64_t at = changes_;
      std::vector<std::string> bodies;
      bodies.reserve(owner_.queue_.size());
      for (const auto& [id, e] : owner_.queue_) bodies.push_back(e.body);
      // The file is written without the lock, so the loop can queue events while the disk is slow.
      lk.unlock();
      // The shape the file always had: [{"body": TEXT}, ...].
      std::string text = "[";
      for (size_t i = 0; i < bodies.size(); ++i)
        text += (i ? ",{\"body\":" : "{\"body\":") + engine::dumpJson(nlohmann::json(bodies[i])) + "}";
      text += "]";
      std::string why;
      if (!engine::writeFileAtomic(file_, text, &why))
        consoleLine(std::string("could not save ") + kQueueFile + ": " + why);
      lk.lock();
      // Moves on after a failed write too, otherwise flush would wait forever; the next change
      // writes the whole queue again.
      written_ = at;
      cv_.notify_all();
    }
  }

  AmplitudeUtil& owner_;
  std::filesystem::path file_;
  std::mutex m_;
  std::condition_variable cv_;
  uint64_t changes_ = 0, written_ = 0;
  bool stop_ = false, urgent_ = false;
  // Declared last because the thread starts in the constructor and uses the mutex, the condition
  // and the counters at once.
  std::thread thread_;
};

AmplitudeUtil::AmplitudeUtil(Clock clock) : clock_(std::move(clock)), alive_(std::make_shared<bool>(true)) {}

// Ends the writer thread while queue_ still exists, since the thread copies bodies from it.
AmplitudeUtil::~AmplitudeUtil() {
  writer_.reset();
}

// The order matters: loading needs the binding's files, and the resend pass needs the loaded
// queue. The session id is the clock in milliseconds, so 1700 seconds gives 1700000.
void AmplitudeUtil::init(Binding binding) {
  bound_ = std::move(binding);
  sessionId_ = clock_() * 1000;
  loadQueue();
  resendPass();
}

size_t AmplitudeUtil::queuedCount() const {
  return queue_.size();
}

void AmplitudeUtil::flushQueue() {
  if (writer_) writer_->flush();
}

void AmplitudeUtil::loadQueue() {
  if (!bound_->files) return;
  auto file = bound_->files->path(kQueueFile);
  if (!file || *file == queueFile_) return;  // a soft restart: the queue in memory is the newer
  // The old writer reads queue_, so it is joined before the queue is emptied. nextEntry_ is not
  // reset: a late answer for an old entry then finds no match among the new ones.
  writer_.reset();
  queue_.clear();
  queuedBytes_ = 0;
  queueFile_ = *file;
  auto loaded = bound_->files->loadStored(kQueueFile, engine::expectArray);
  size_t skipped = 0;
  if (loaded) {
    for (auto& entry : *loaded) {
      // Entries without a text body can never be sent; they are dropped at the next save.
      if (!entry.is_object() || !entry.contains("body") || !entry["body"].is_string()) {
        ++skipped;
        continue;
      }
      std::string body = entry["body"].get<std::string>();
      queuedBytes_ += body.size();
      queue_.emplace(nextEntry_++, Entry{std::move(body), false});
    }
  }
  if (skipped)
    consoleLine(std::string(kQueueFile) + ": skipped " + std::to_string(skipped) + " entries without a body");
  writer_ = std::make_unique<Writer>(*this, queueFile_);
  size_t before = queue_.size();
  trimQueue();
  if (skipped || queue_.size() != before) queueChanged();
}

void AmplitudeUtil::queueChanged() {
  if (writer_) writer_->changed();
}

// Drops from the lowest id, the oldest entry, until both limits hold. One entry always stays, even
// if its body alone exceeds the byte limit, so an event just added is never the one dropped.
void AmplitudeUtil::trimQueue() {
  bool dropped = false;
  while (queue_.size() > 1 && (queue_.size() > kMaxQueued || queuedBytes_ > kMaxQueuedBytes)) {
    queuedBytes_ -= queue_.begin()->second.body.size();
    queue_.erase(queue_.begin());
    dropped = true;
  }
  if (dropped && !dropNoticed_)
    consoleLine("analytics queue is full (" + std::to_string(kMaxQueued) +
                " events): the oldest are dropped");
  // Keeps the message to one per full spell: the mark clears only when a call drops nothing and
  // the count is below kMaxQueued.
  dropNoticed_ = dropped || (dropNoticed_ && queue_.size() >= kMaxQueued);
}

// Without a writer the event is not kept and the id is 0, which matches no entry because ids start
// at 1.
uint64_t AmplitudeUtil::enqueue(std::string body, bool inFlight) {
  if (!writer_) return 0;
  std::lock_guard<std::mutex> lk(writer_->lock());
  uint64_t id = nextEntry_++;
  queuedBytes_ += body.size();
  queue_.emplace(id, Entry{std::move(body), inFlight});
  trimQueue();
  queueChanged();
  return id;
}

void AmplitudeUtil::dequeue(uint64_t id) {
  if (!writer_) return;
  std::lock_guard<std::mutex> lk(writer_->lock());
  auto it = queue_.find(id);
  if (it == queue_.end()) return;  // dropped for room meanwhile
  queuedBytes_ -= it->second.body.size();
  queue_.erase(it);
  queueChanged();
}

// The entry keeps its place and its body, and only bodies are saved, so no file write is needed.
// An id already trimmed away is ignored.
void AmplitudeUtil::landed(uint64_t id) {
  auto it = queue_.find(id);
  if (it != queue_.end()) it->second.inFlight = false;
}

void AmplitudeUtil::logNewSession() {
  int64_t now = clock_();
  // A gap of exactly 900 s still belongs to the old session: after a send at 1000, a call at 1900
  // returns, while one at 1901 starts session 1901000.
  if (lastSend_ && now - *lastSend_ <= kSessionWindowSeconds) return;
  sessionId_ = now * 1000;
  logEvent(kNewSessionEvent);
}

namespace {

std::string or_(const std::string& value, const char* fallback) {
  return value.empty() ? fallback : value;
}

// A JSON string: quotes, backslashes and control characters escaped; text that is not UTF-8 gets
// replacement characters rather than breaking the body.
std::string quoted(const std::string& text) {
  return engine::dumpJson(nlohmann::json(text));
}

// Members separated by ", " and each key followed by ": ", the form the relay reads.
std::string objectText(const std::vector<std::pair<std::string, std::string>>& members) {
  // Values go in as they are, so they must already be JSON text: key a with value 1 gives {"a":
  // 1}.
  std::string out = "{";
  for (size_t i = 0; i < members.size(); ++i) {
    if (i) out += ", ";
    out += quoted(members[i].first) + ": " + members[i].second;
  }
  return out + "}";
}

// Written on one line; invalid UTF-8 is replaced, where the default handler would throw.
std::string valueText(const EventProperties& v) {
  return v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

// Before init an empty binding stands in, so the fallback texts are used. On a simulator the
// device id is fixed and the OS name changes, but device_type still follows isApple.
std::string AmplitudeUtil::eventBody(const std::string& eventType, const EventProperties& properties) const {
  const Binding empty;
  const Binding& b = bound_ ? *bound_ : empty;
  const engine::DeviceInfo& info = b.info;
  const bool simulator = b.device.isSimulator;
  const bool apple = b.device.isApple;

  const std::string deviceId = simulator ? kSimulatorDeviceId : info.deviceId;
  const std::string osName = simulator ? "Simulator" : apple ? "Apple" : "Android";
  const std::string manufacturer = or_(info.manufacturer, "No Manufacturer");
  const std::string model = or_(info.model, "No Model");
  const std::string platform = or_(info.platformName, "No Platform");
  const std::string appVersion = apple ? b.iosVersionString : b.androidVersionString;
  const std::string osVersion = or_(info.platformVersion, "No Version");
  const std::string country = or_(info.country, "No Country");
  const std::string language = or_(info.language, "No Language");

  // The caller's properties keep their order and JSON types; the device fields overwrite
  // properties of the same name.
  EventProperties props = properties.is_object() ? properties : EventProperties::object();
  props["device_id"] = deviceId;
  props["os_name"] = osName;
  props["app_version"] = appVersion;
  props["device_type"] = apple ? "iOS" : "Android";
  props["device_brand"] = osName;
  props["platform_version"] = osVersion;
  props["device_manufacturer"] = manufacturer;
  props["device_model"] = model;
  props["platform"] = platform;
  props["country"] = country;
  props["language"] = language;
  std::vector<std::pair<std::string, std::string>> propMembers;
  for (const auto& [key, value] : props.items()) propMembers.emplace_back(key, valueText(value));

  const std::string time = std::to_string(clock_() * 1000);
  return objectText({
      {"device_id", quoted(deviceId)},
      {"event_type", quoted(eventType.empty() ? kDefaultEventType : eventType)},
      {"time", quoted(time)},
      {"session_id", quoted(std::to_string(sessionId_))},
      {"os_name", quoted(osName)},
      {"device_brand", quoted(osName)},
      {"device_manufacturer", quoted(manufacturer)},
      {"device_model", quoted(model)},
      {"platform", quoted(platform)},
      {"app_version", quoted(appVersion)},
      {"os_version", quoted(osVersion)},
      {"country", quoted(country)},
      {"language", quoted(language)},
      {"event_properties", objectText(propMembers)},
  });
}

// An empty result means that sending is off, and callers test for it before send. Trailing slashes
// are cut because kPath brings its own: "host//" becomes "host/logEvent".
std::string AmplitudeUtil::address() const {
  if (!bound_ || !bound_->settings) return "";
  std::string base = bound_->settings->string(app::setting::kRelayBaseUrl);
  if (base.empty()) return "";
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + kPath;
}

void AmplitudeUtil::send(const std::string& body,
                         std::function<void(const engine::HttpResponse&, bool delivered)> done) {
  engine::HttpRequest req;
  req.method = "POST";
  req.url = address();
  req.body = body;
  req.timeoutMs = kRequestTimeoutMs;
  // The callbacks passed as done hold this object's address, so an answer that comes after its
  // destruction must be ignored.
  std::weak_ptr<bool> alive = alive_;
  bound_->http->request(std::move(req), [alive, done = std::move(done)](const engine::HttpResponse& r) {
    if (!alive.lock()) return;
    // A server error or a refusal for load means the event was not taken in.
    bool delivered = !r.transportError && r.status > 0 && r.status < 500 && r.status != 429;
    done(r, delivered);
  });
}

void AmplitudeUtil::logEvent(const std::string& eventType, const EventProperties& properties) {
  if (!bound_) return;
  std::string body = eventBody(eventType, properties);
  // Set before the address check, so the session window also advances when no relay is configured.
  lastSend_ = clock_();
  if (address().empty()) return;  // no relay configured: the log is off
  // Queued before it is sent, so an event whose answer never comes is not lost at exit.
  uint64_t id = enqueue(body, true);
  send(body, [this, id](const engine::HttpResponse& r, bool delivered) {
    if (!delivered) {
      landed(id);
      std::string why = r.transportError ? r.reason : "status " + std::to_string(r.status);
      consoleLine("amplitude API request failed (" + engine::printable(why) + ")");
      return;
    }
    dequeue(id);
    consoleLine("amplitude API response: status " + std::to_string(r.status));
  });
}

void AmplitudeUtil::resendPass() {
  if (resending_) return;
  resending_ = true;
  resendFirst();
}

// Sends one entry at a time, each delivery starting the next, and ends at the first failure.
// Entries in flight are skipped because their own answer is still due; sending them again would
// duplicate the event.
void AmplitudeUtil::resendFirst() {
  auto next = queue_.begin();
  while (next != queue_.end() && next->second.inFlight) ++next;
  if (next == queue_.end() || address().empty()) {
    resending_ = false;
    return;
  }
  // The id is kept instead of the iterator, since trimming may erase the entry before the answer
  // comes.
  const uint64_t id = next->first;
  next->second.inFlight = true;
  send(next->second.body, [this, id](const engine::HttpResponse&, bool delivered) {
    if (!delivered) {
      landed(id);
      resending_ = false;  // the entry stays first for the next pass
      return;
    }
    dequeue(id);
    resendFirst();
  });
}

}  // namespace app
