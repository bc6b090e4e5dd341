#pragma once
// `appData`: the app's key-value store, saved whole to "AppData.txt" on every saved attribute.

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "app/game/DataTable.hpp"

namespace app {

class AppData : public DataTable {
 public:
  static constexpr const char* kFileName = "AppData.txt";
  // The wall clock in seconds (tests pass their own).
  using WallClock = std::function<std::time_t()>;
  explicit AppData(FileUtility& files, WallClock clock = {});

  // Loads the store; a missing file leaves it empty, a bad one is set aside first.
  bool start();
  bool save() const { return DataTable::save(kFileName); }

  std::optional<nlohmann::json> getAttribute(const std::string& key) const;
  // A null value removes the key.
  void putAttribute(const std::string& key, const nlohmann::json& value);
  void putAndSaveAttribute(const std::string& key, const nlohmann::json& value);
  // Records the installation time once.
  void appInstallationAndUpdationDate();

  // Typed reads with the reader's default.
  bool flag(const std::string& key, bool fallback = false) const;
  long long number(const std::string& key, long long fallback = 0) const;

 private:
  WallClock clock_;
};

}  // namespace app
