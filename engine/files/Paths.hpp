#pragma once
// Path rules shared by every facility that takes a name relative to a base folder, and the
// whole-file reads and atomic writes underneath the files facility.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

// base / rel, normalised, or nothing when rel is absolute, empty after normalising to ".." or
// resolves outside base. rel "" or "." means base itself.
std::optional<fs::path> confinePath(const fs::path& base, const std::string& rel);

// An app's folder in the user's data folder: $XDG_DATA_HOME/folder, or ~/.local/share/folder
// when XDG_DATA_HOME is unset, empty or relative.
fs::path userDataFolder(const std::string& xdgDataHome, const std::string& home, const std::string& folder);
// The same in the user's config folder: $XDG_CONFIG_HOME/folder, or ~/.config/folder.
fs::path userConfigFolder(const std::string& xdgConfigHome, const std::string& home,
                          const std::string& folder);
// The same in the user's cache folder: $XDG_CACHE_HOME/folder, or ~/.cache/folder; empty when
// neither names a place.
fs::path userCacheFolder(const std::string& xdgCacheHome, const std::string& home, const std::string& folder);

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const fs::path& file);
// Writes to a temporary file beside the target, flushes it to disk and renames it over the
// target, so a crash mid-write leaves either the old or the new content, never a torn file.
// On failure the old file is untouched and reason (when given) says why.
bool writeFileAtomic(const fs::path& file, const std::string& data, std::string* reason = nullptr);
// A fresh temporary name beside file (same folder, so a rename is atomic).
fs::path temporarySibling(const fs::path& file);

}  // namespace engine
