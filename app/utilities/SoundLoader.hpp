#pragma once
// `utilities.SoundLoader`: the table of sound keys, each naming the MP3 file among the app's
// assets that plays for it. The table is the resource "utilities/SoundLoader.json".

#include <map>
#include <optional>
#include <string>

#include "engine/files/Files.hpp"

namespace app {

class SoundLoader {
 public:
  static constexpr const char* kTable = "utilities/SoundLoader.json";

  SoundLoader() = default;
  explicit SoundLoader(std::map<std::string, std::string> table) : table_(std::move(table)) {}
  // A missing or malformed table gives a console line and an empty table: every key then
  // plays nothing, and the app goes on.
  static SoundLoader load(const engine::Files& files);

  // The key's file; nothing for a key the table does not hold.
  std::optional<std::string> path(const std::string& key) const;
  size_t size() const { return table_.size(); }

 private:
  std::map<std::string, std::string> table_;
};

}  // namespace app
