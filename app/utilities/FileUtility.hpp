#pragma once
// `fileUtility`: the one place where the app reads and writes files: JSON documents, plain copies
// of files and folders, and zip extraction. Names are relative to a base folder (the documents
// folder when none is given); a name that is absolute or climbs out of its folder is refused.
// Every write goes through a temporary file renamed over the old one.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/files/Files.hpp"
#include "engine/files/Zip.hpp"

namespace app {

using engine::Folder;

// What copyFile did.
enum class CopyCode {
  SourceMissing,      // nothing
  DestinationExists,  // 1: overwrite not asked, nothing written
  Failed,             // false: could not be read or written; an old destination is untouched
  Copied,             // 2
};

class FileUtility {
 public:
  FileUtility(engine::Files& files, engine::ZipExtractor& zip) : files_(files), zip_(zip) {}

  static constexpr Folder defaultDirectory = Folder::Documents;
  engine::Files& files() { return files_; }

  // Absolute path of a name in a base folder (for the operations that take absolute paths).
  std::optional<std::string> pathFor(const std::string& name, Folder folder = defaultDirectory) const;

  // Absolute path: true when a file there can be opened for reading.
  bool filePathExists(const std::string& path) const;
  // A missing name is a programming error: throws "fileName is missing".
  bool fileExists(const std::string& name, Folder folder = defaultDirectory) const;
  CopyCode copyFile(const std::string& sourceName, Folder sourceFolder, const std::string& destinationName,
                    Folder destinationFolder = defaultDirectory, bool overwrite = false);
  // The decoded value; nothing when the file is missing or is not JSON.
  std::optional<nlohmann::json> loadFromFile(const std::string& name, Folder folder = defaultDirectory) const;
  bool saveToFile(const std::string& name, const nlohmann::json& value, Folder folder = defaultDirectory);
  // Creates every level of a "/"-separated path, reporting each on the console.
  void createFolder(const std::string& path, Folder folder = defaultDirectory);
  void copyFolder(const std::string& source, Folder sourceFolder, const std::string& destination,
                  Folder destinationFolder = defaultDirectory);
  void deleteFile(const std::string& name, Folder folder = defaultDirectory);
  // Absolute paths, both inside the documents folder: moves each entry directly inside the
  // source into the existing destination; the emptied source stays.
  void moveFolder(const std::string& sourcePath, const std::string& destinationPath);
  // Removes the entries directly inside the folder, then the folder; not recursive.
  void deleteFolder(const std::string& name, Folder folder = defaultDirectory);
  // Extracts an archive on a worker thread; the callback comes later on the main loop.
  void uncompress(const std::string& zipName, Folder zipFolder = defaultDirectory,
                  Folder destinationFolder = defaultDirectory, std::function<void(bool)> callback = {});

 private:
  std::optional<std::string> documentsRelative(const std::string& absolute) const;
  engine::Files& files_;
  engine::ZipExtractor& zip_;
};

}  // namespace app
