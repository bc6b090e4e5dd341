#pragma once
// The persistence base of the key-value store and the catalogue: a record of named values that
// loads from and saves to one JSON file in the documents folder. Only the data is saved.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/files/StoredFile.hpp"

namespace app {

class FileUtility;

class DataTable {
 public:
  explicit DataTable(FileUtility& files, nlohmann::json initial = nlohmann::json::object())
      : files_(files), data_(std::move(initial)) {}
  virtual ~DataTable() = default;

  // Copies every top-level member of the file into the record (members absent from the file
  // stay). False, with the record unchanged, when the file is missing or cannot be used; such a
  // file is named on the console and set aside (engine/files/StoredFile.hpp). `check` may refuse
  // a decoded value of the wrong shape; by default an object or a list is taken.
  bool load(const std::string& fileName, const engine::StoredCheck& check = {});
  // Writes the whole record, replacing the file; false when it cannot be written.
  bool save(const std::string& fileName) const;

  nlohmann::json& data() { return data_; }
  const nlohmann::json& data() const { return data_; }

 protected:
  FileUtility& files_;
  nlohmann::json data_;
};

}  // namespace app
