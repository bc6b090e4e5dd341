#pragma once
// A content table of the learning activities: a JSON resource keyed by activity id, then by
// level name, giving a round's pictures, words and sound keys. A key that the table does not
// hold gives an empty record; a file that is missing or does not decode (an asset pack given with
// --resources may replace it) is named once on the console and the table is empty.
//
//   auto prms = GamePlayPrmsTable::load(*s.fileUtility, "sceneWidgets/TracingGamePlayPrms.json");
//   const nlohmann::json& row = prms.row("123_trace_game", "level_1");  // {} when absent

#include <nlohmann/json.hpp>
#include <string>

namespace app {

class FileUtility;

class GamePlayPrmsTable {
 public:
  GamePlayPrmsTable() = default;
  explicit GamePlayPrmsTable(nlohmann::json data);

  static GamePlayPrmsTable load(const FileUtility& files, const std::string& resource);

  // Everything the table holds under an activity id (an object, or a list for tables of one list
  // per activity); an empty object when absent.
  const nlohmann::json& activity(const std::string& activityId) const;
  // The record of one level; an empty object when either key is absent or it is not a record.
  const nlohmann::json& row(const std::string& activityId, const std::string& levelName) const;
  // A text field of a row; empty when absent or not text.
  static std::string text(const nlohmann::json& row, const char* key);

  bool empty() const { return data_.empty(); }
  const nlohmann::json& data() const { return data_; }

 private:
  nlohmann::json data_ = nlohmann::json::object();
};

}  // namespace app
