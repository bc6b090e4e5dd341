/*
 * Builds and sends the push registration. The address and application id come from the settings,
 * the device fields from the device record and the platform, and the request runs asynchronously
 * with its outcome going only to the console.
 */
#include "app/OneSignalNotifications.hpp"

#include "app/AppSettings.hpp"
#include "app/Services.hpp"
#include "app/utilities/device.hpp"
#include "engine/device/DeviceProfile.hpp"
#include "engine/files/Json.hpp"
#include "engine/net/Http.hpp"
#include "engine/platform/Console.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/settings/Settings.hpp"

namespace app::OneSignalNotifications {

using engine::consoleLine;

std::string registrationBody(const Device& device, const engine::DeviceInfo& info, const std::string& appId,
                             const std::string& deviceToken) {
  // The ordered JSON type keeps members as inserted; the plain one would sort them by key.
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["device_type"] = device.isAndroid ? "1" : "0";
  // Empty language and country are replaced by fixed words, so neither field is sent empty.
  body["language"] = info.language.empty() ? "DefalutEnglish" : info.language;
  body["country"] = info.country.empty() ? "DefalutCountry" : info.country;
  body["notification_types"] = 1;
  body["app_id"] = appId;
  body["identifier"] = deviceToken;
  // The replace handler swaps invalid UTF-8 for a substitute character; the default one would
  // throw.
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void registerForPushNotification(Services& s, const std::string& deviceToken) {
  const engine::Settings& settings = s.platform.settings();
  std::string base = settings.string(app::setting::kPushBaseUrl);
  std::string appId = settings.string(app::setting::kPushAppId);
  // If both values are missing, only the address is reported.
  if (base.empty() || appId.empty()) {
    consoleLine(std::string(kErrorPrefix) +
                (base.empty() ? "no push service address" : "no push application id"));
    return;
  }
  while (!base.empty() && base.back() == '/') base.pop_back();

  // Without a device record in the services, one is derived from the platform's device data.
  Device device = s.device ? *s.device : Device::from(s.platform.device());
  engine::HttpRequest req;
  req.method = "POST";
  // The path starts with its own slash, so trailing ones were stripped above to leave exactly one
  // at the join.
  req.url = base + kPath;
  req.headers = {{"content-type", "application/json"}, {"accept", "application/json"}};
  req.body = registrationBody(device, s.platform.device(), appId, deviceToken);
  // The answer is only shown, so the completion needs nothing of the services.
  s.platform.http().request(std::move(req), [](const engine::HttpResponse& r) {
    // A transport failure is checked first and shows its reason. Otherwise 200 to 299 counts as
    // success, and a 404, for instance, prints as an error with its status and body.
    if (r.transportError) {
      consoleLine(std::string(kErrorPrefix) + engine::printable(r.reason));
    } else if (r.status < 200 || r.status >= 300) {
      consoleLine(std::string(kErrorPrefix) + "status " + std::to_string(r.status) + " " +
                  engine::printable(r.body));
    } else {
      consoleLine(std::string(kSuccessPrefix) + engine::printable(r.body));
    }
  });
}

}  // namespace app::OneSignalNotifications
