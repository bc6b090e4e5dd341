#pragma once
// The app's fixed configuration.

namespace config {
inline constexpr const char* kAppName = "Pimbolo";  // also the window's title
// The app's folder in the user's data and config folders (~/.local/share/pimbolo, ...).
inline constexpr const char* kAppFolder = "pimbolo";
inline constexpr const char* kAppVersion = "2.6.2";
inline constexpr const char* kAppMode = "release";
inline constexpr int kFramesPerSecond = 30;
const char* appName();
}  // namespace config
