/*
 * Looks up level records in a JSON object held in memory, answering each failed lookup with an
 * empty record so that callers can chain activity, row and text without checks.
 */
#include "app/game/GamePlayPrmsTable.hpp"

#include "app/utilities/FileUtility.hpp"
#include "engine/platform/Console.hpp"

namespace app {

namespace {
const nlohmann::json& emptyRecord() {
  // Static because it is returned by reference and must outlive the call.
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}
}  // namespace

GamePlayPrmsTable::GamePlayPrmsTable(nlohmann::json data) {
  // Other shapes are dropped, so data_ stays an object.
  if (data.is_object()) data_ = std::move(data);
}

GamePlayPrmsTable GamePlayPrmsTable::load(const FileUtility& files, const std::string& resource) {
  auto j = files.loadFromFile(resource, Folder::Resource);
  if (!j || !j->is_object()) {
    engine::consoleLine(resource + " is missing or does not decode; its table is empty");
    return {};
  }
  return GamePlayPrmsTable(std::move(*j));
}

const nlohmann::json& GamePlayPrmsTable::activity(const std::string& activityId) const {
  auto it = data_.find(activityId);
  // The reference points into this table and must not be used after the table is gone.
  return it == data_.end() ? emptyRecord() : *it;
}

const nlohmann::json& GamePlayPrmsTable::row(const std::string& activityId,
                                             const std::string& levelName) const {
  const nlohmann::json& a = activity(activityId);
  // An activity stored as a list has no level names, so it has no rows.
  if (!a.is_object()) return emptyRecord();
  auto it = a.find(levelName);
  return it != a.end() && it->is_object() ? *it : emptyRecord();
}

std::string GamePlayPrmsTable::text(const nlohmann::json& row, const char* key) {
  // Also accepts a value that is not an object, giving empty text.
  if (!row.is_object()) return "";
  auto it = row.find(key);
  return it != row.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace app
