#pragma once
// The app's fixed configuration.

namespace config {
inline constexpr const char* kAppName = "Pimbolo";  // also the window's title
// The app's folder in the user's data and config folders (~/.local/share/pimbolo, ...).
inline constexpr const char* kAppFolder = "pimbolo";
// The config folder's settings file, and the prefix of the environment variables that override
// its keys (PIMBOLO_RELAY_BASE_URL).
inline constexpr const char* kSettingsFileName = "settings.json";
inline constexpr const char* kEnvironmentPrefix = "PIMBOLO_";
inline constexpr const char* kAppVersion = "2.6.2";
inline constexpr const char* kAppMode = "release";
inline constexpr int kFramesPerSecond = 30;
const char* appName();
}  // namespace config
