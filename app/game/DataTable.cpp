/*
 * Merges a decoded file into the record in memory and writes the record back whole. A file of the
 * other kind (list against object) replaces the record instead of merging with it.
 */
#include "app/game/DataTable.hpp"

#include "app/utilities/FileUtility.hpp"

namespace app {

bool DataTable::load(const std::string& fileName, const engine::StoredCheck& check) {
  // The returned text is the reason for refusal, and an empty one accepts the value. The shape
  // test runs before `check`.
  auto value = files_.files().loadStored(fileName, [&check](const nlohmann::json& v) -> std::string {
    if (!v.is_object() && !v.is_array()) return "is neither an object nor a list";
    return check ? check(v) : "";
  });
  if (!value) return false;
  if (value->is_array()) {
    // A list part is kept under its positions, as a list.
    if (!data_.is_array()) data_ = nlohmann::json::array();
    // Positions past the end of the file's list stay: [1, 2, 3] loaded with [9] becomes [9, 2, 3].
    for (size_t i = 0; i < value->size(); ++i) {
      if (i < data_.size())
        data_[i] = (*value)[i];
      else
        data_.push_back((*value)[i]);
    }
    return true;
  }
  if (!data_.is_object()) data_ = nlohmann::json::object();
  // The merge is one level deep: a nested object is replaced, not combined.
  for (auto it = value->begin(); it != value->end(); ++it) data_[it.key()] = it.value();
  return true;
}

bool DataTable::save(const std::string& fileName) const {
  return files_.saveToFile(fileName, data_);
}

}  // namespace app
