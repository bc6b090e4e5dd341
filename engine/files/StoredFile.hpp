#pragma once
// The one rule for files the app stored earlier (and for the settings file): a stored file that
// cannot be used — empty, cut short, not JSON, nested too deep, too large, of the wrong shape, a
// folder or something else in its place, or unreadable — gets one console line naming it and is
// set aside beside itself ("NAME.bad", "NAME.bad-2", ...) before anything could write over it.
// The caller goes on with its defaults for that file alone.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/files/Json.hpp"

namespace engine {

// Larger stored files are refused rather than read: nothing we write comes near it.
inline constexpr size_t kStoredFileMaxBytes = size_t(64) << 20;

// A loader's look at a decoded value: empty when it can use it, else what is wrong in words that
// follow the file's name ("is not a list").
using StoredCheck = std::function<std::string(const Json&)>;

struct StoredRead {
  std::optional<Json> value;                        // the decoded, accepted value
  bool missing = false;                             // nothing there: no line, nothing set aside
  std::string problem;                              // why it could not be used ("" when value or missing)
  std::optional<std::filesystem::path> setAsideAs;  // where a bad file went
  bool setAsideFailed = false;                      // a bad file or folder that is still in its place
};

// Reads and checks `file`; `label` names it on the console (a name relative to the documents
// folder, or the path). A bad regular file or folder is set aside; other kinds of file (a device,
// a pipe) are refused and left where they are. When it cannot be set aside the line says so.
StoredRead readStoredJson(const std::filesystem::path& file, const std::string& label,
                          const StoredCheck& check = {}, size_t maxBytes = kStoredFileMaxBytes);

// Reads a regular file of at most maxBytes without blocking on pipes or devices; nothing, with
// why, for anything else.
std::optional<std::string> readRegularFile(const std::filesystem::path& file, size_t maxBytes,
                                           std::string* why = nullptr);

// Moves file to the first free "NAME.bad", "NAME.bad-2", ... beside it; nothing when it could not.
std::optional<std::filesystem::path> setAsideStored(const std::filesystem::path& file);

// Common checks.
std::string expectObject(const Json& v);  // "is not an object"
std::string expectArray(const Json& v);   // "is not a list"

}  // namespace engine
