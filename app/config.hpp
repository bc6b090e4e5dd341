#pragma once
// The app's fixed configuration.

namespace config {
inline constexpr const char* kAppName = "Pimbolo";
inline constexpr const char* kAppVersion = "2.6.2";
inline constexpr const char* kAppMode = "release";
inline constexpr int kFramesPerSecond = 30;
const char* appName();
}  // namespace config
