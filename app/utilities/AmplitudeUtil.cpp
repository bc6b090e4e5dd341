#include "app/utilities/AmplitudeUtil.hpp"

#include <chrono>
#include <utility>
#include <vector>

#include "app/Services.hpp"
#include "engine/files/Files.hpp"
#include "engine/files/Json.hpp"
#include "engine/platform/Console.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/settings/Settings.hpp"

namespace app {

using engine::consoleLine;

int64_t AmplitudeUtil::systemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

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

AmplitudeUtil::AmplitudeUtil(Clock clock) : clock_(std::move(clock)), alive_(std::make_shared<bool>(true)) {}

AmplitudeUtil::~AmplitudeUtil() = default;

void AmplitudeUtil::init(Binding binding) {
  bound_ = std::move(binding);
  sessionId_ = clock_() * 1000;
  resendPass();
}

void AmplitudeUtil::logNewSession() {
  int64_t now = clock_();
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
  std::string out = "{";
  for (size_t i = 0; i < members.size(); ++i) {
    if (i) out += ", ";
    out += quoted(members[i].first) + ": " + members[i].second;
  }
  return out + "}";
}

std::string valueText(const EventProperties& v) {
  return v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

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

std::string AmplitudeUtil::address() const {
  if (!bound_ || !bound_->settings) return "";
  std::string base = bound_->settings->string(engine::setting::kRelayBaseUrl);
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
  lastSend_ = clock_();
  if (address().empty()) return;  // no relay configured: the log is off
  send(body, [this, body](const engine::HttpResponse& r, bool delivered) {
    if (!delivered) {
      nlohmann::json queue = readQueue();
      queue.push_back({{"body", body}});
      saveQueue(queue);
      std::string why = r.transportError ? r.reason : "status " + std::to_string(r.status);
      consoleLine("amplitude API request failed (" + engine::printable(why) + ")");
      return;
    }
    auto decoded = engine::parseJson(r.body);
    consoleLine("amplitude API response: " +
                engine::printable(decoded ? engine::dumpJson(*decoded) : r.body));
  });
}

nlohmann::json AmplitudeUtil::readQueue() const {
  auto loaded = bound_->files->loadJson(kQueueFile);
  if (!loaded) return nlohmann::json::array();
  if (!loaded->is_array()) {
    consoleLine(std::string(kQueueFile) + " is not a list; starting an empty queue");
    return nlohmann::json::array();
  }
  // Entries without a text body can never be sent; they are dropped at the next save.
  nlohmann::json queue = nlohmann::json::array();
  for (auto& entry : *loaded)
    if (entry.is_object() && entry.contains("body") && entry["body"].is_string()) queue.push_back(entry);
  if (queue.size() != loaded->size())
    consoleLine(std::string(kQueueFile) + ": skipped " + std::to_string(loaded->size() - queue.size()) +
                " entries without a body");
  return queue;
}

bool AmplitudeUtil::saveQueue(const nlohmann::json& queue) {
  bool ok = bound_->files->saveJson(kQueueFile, queue);
  if (!ok) consoleLine(std::string("could not save ") + kQueueFile);
  return ok;
}

void AmplitudeUtil::resendPass() {
  if (resending_) return;
  resending_ = true;
  resendFirst();
}

void AmplitudeUtil::resendFirst() {
  nlohmann::json queue = readQueue();
  if (queue.empty() || address().empty()) {
    resending_ = false;
    return;
  }
  send(queue[0]["body"].get<std::string>(), [this](const engine::HttpResponse&, bool delivered) {
    if (!delivered) {
      resending_ = false;  // the entry stays first for the next pass
      return;
    }
    nlohmann::json now = readQueue();
    if (!now.empty()) now.erase(now.begin());
    // Were the shortened queue not saved, the pass would send the same entry again and again.
    if (!saveQueue(now)) {
      resending_ = false;
      return;
    }
    resendFirst();
  });
}

}  // namespace app
