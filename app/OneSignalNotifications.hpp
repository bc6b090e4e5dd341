#pragma once
// Registration of the device with the push service: one JSON POST to "/api/v1/players" of the
// push service's address (a setting), whose answer is only written to the console. The device's
// push token and the application id are sent, never printed.

#include <string>

namespace engine {
struct DeviceInfo;
}

namespace app {

struct Services;
struct Device;

namespace OneSignalNotifications {

inline constexpr const char* kPath = "/api/v1/players";
inline constexpr const char* kSuccessPrefix =
    "OneSignalNotifications registerForPushNotification requestListener success: ";
inline constexpr const char* kErrorPrefix =
    "OneSignalNotifications registerForPushNotification requestListener error: ";

// The request body, members in the service's order.
std::string registrationBody(const Device& device, const engine::DeviceInfo& info, const std::string& appId,
                             const std::string& deviceToken);

// Sends the registration; returns at once. Without a push address or application id nothing is
// sent and the console says why.
void registerForPushNotification(Services& s, const std::string& deviceToken);

}  // namespace OneSignalNotifications

}  // namespace app
