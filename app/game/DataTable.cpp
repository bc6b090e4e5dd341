#include "app/game/DataTable.hpp"

#include "app/utilities/FileUtility.hpp"

namespace app {

bool DataTable::load(const std::string& fileName) {
  auto value = files_.loadFromFile(fileName);
  if (!value || !(value->is_object() || value->is_array())) return false;
  if (value->is_array()) {
    // A list part is kept under its positions, as a list.
    if (!data_.is_array()) data_ = nlohmann::json::array();
    for (size_t i = 0; i < value->size(); ++i) {
      if (i < data_.size())
        data_[i] = (*value)[i];
      else
        data_.push_back((*value)[i]);
    }
    return true;
  }
  if (!data_.is_object()) data_ = nlohmann::json::object();
  for (auto it = value->begin(); it != value->end(); ++it) data_[it.key()] = it.value();
  return true;
}

bool DataTable::save(const std::string& fileName) const {
  return files_.saveToFile(fileName, data_);
}

}  // namespace app
