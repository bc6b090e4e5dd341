#pragma once
// The app's two base folders and the one resolver of every resource name: the read-only
// resource folder (a list of folders searched in order: an asset pack, the build tree's generated
// resources, the committed resources) and the writable documents folder. Start-up builds one
// Files and hands it to the engine (renderer, fonts, pictures, sheets, masks, emitters) and to
// the platform (audio, native services, the app's file utilities), so both see the same folders.
// Every name is relative to a base folder; a name that is absolute or climbs out of its folder is
// refused (the call fails and says so on the console).
// Writes are atomic: a temporary file renamed over the old one.

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/files/Json.hpp"
#include "engine/files/Paths.hpp"
#include "engine/files/StoredFile.hpp"

namespace engine {

enum class Folder { Resource, Documents };

struct FolderEntry {
  std::string name;
  bool isFolder = false;
};

enum class CopyResult {
  SourceMissing,      // nothing was written
  DestinationExists,  // overwrite not asked; nothing was written
  Failed,             // the destination could not be written; an old one is untouched
  Copied,
};

class Files {
 public:
  // An empty documentsDir means no documents folder: document calls fail and say so.
  Files(std::vector<fs::path> resourceDirs, fs::path documentsDir);
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  const std::vector<fs::path>& resourceDirs() const { return resourceDirs_; }
  void setResourceDirs(std::vector<fs::path> dirs) { resourceDirs_ = std::move(dirs); }
  // The documents folder, created on first use.
  const fs::path& documentsDir() const;

  // The first resource folder that holds rel, or nothing (also for refused names).
  std::optional<fs::path> findResource(const std::string& rel) const;
  // The first resource folder that holds rel as a file; quietly nothing otherwise.
  std::optional<fs::path> findResourceFile(const std::string& rel) const;
  // A picture: the "@4x" file at 3 or more pixels per content unit, else the "@2x" file at 1.5
  // or more, else the file itself among the resources, else the file in the documents folder
  // (pictures the app saved there). Refused names find nothing, quietly: a picture that is not
  // found is reported missing by whoever draws it.
  std::optional<fs::path> findImage(const std::string& name, float pixelsPerUnit) const;
  // An existing file in the documents folder, quietly nothing otherwise.
  std::optional<fs::path> findDocument(const std::string& rel) const;
  // base / rel for a file name: nothing when rel is empty, absolute or leaves base.
  static std::optional<fs::path> confine(const fs::path& base, const std::string& rel);
  // Where rel lives: for resources the existing file found by the search, for documents the
  // path inside the documents folder whether or not it exists. Nothing for refused names.
  std::optional<fs::path> path(const std::string& rel, Folder folder = Folder::Documents) const;

  // True when rel names a readable file.
  bool exists(const std::string& rel, Folder folder = Folder::Documents) const;
  std::optional<std::string> read(const std::string& rel, Folder folder = Folder::Documents) const;
  // Documents only; the parent folder must exist.
  bool write(const std::string& rel, const std::string& data);

  // Nothing when missing; nothing plus a console line when the text is not JSON. In the
  // documents folder a file that cannot be used is set aside (see loadStored).
  std::optional<Json> loadJson(const std::string& rel, Folder folder = Folder::Documents) const;
  // A file of the documents folder that the app stored earlier, read by the one rule of
  // StoredFile.hpp: nothing when it is missing or bad (a bad one is named on the console and set
  // aside). A bad file that could not be set aside is not written over for the rest of the run.
  std::optional<Json> loadStored(const std::string& rel, const StoredCheck& check = {}) const;
  StoredRead readStored(const std::string& rel, const StoredCheck& check = {}) const;

  // Removes the temporary files that writes cut short by a kill left in the documents folder
  // (those of processes no longer running); the number removed.
  size_t sweepStaleTemporaries();
  bool saveJson(const std::string& rel, const Json& value, int indent = -1);

  // Entries sorted by name; nothing when rel is not a folder.
  std::optional<std::vector<FolderEntry>> list(const std::string& rel,
                                               Folder folder = Folder::Documents) const;

  // Documents-folder operations.
  bool createFolder(const std::string& rel);  // every missing level; true when it exists after
  CopyResult copyFile(const std::string& src, Folder srcFolder, const std::string& dst, bool overwrite);
  // Copies the tree under src into dst (created), depth first; a file that cannot be copied is
  // reported and the walk goes on. False when anything failed.
  bool copyFolder(const std::string& src, Folder srcFolder, const std::string& dst);
  // Moves every entry of src into dst (created); src stays, empty. False when anything failed.
  bool moveFolder(const std::string& src, const std::string& dst);
  // Removes a folder and everything in it; the documents folder itself is never removed.
  bool removeFolder(const std::string& rel);
  bool removeFile(const std::string& rel);

  // One record for pictures, sheets, fonts and sounds alike, so a screen test sees every
  // missing asset. Writes "missing asset: NAME" once per name; true on the first report. Safe
  // from any thread.
  bool reportMissing(const std::string& name) const;
  std::set<std::string> missingReported() const;
  void clearMissing() const;

 private:
  std::optional<fs::path> documentsPath(const std::string& rel) const;
  std::vector<fs::path> resourceDirs_;
  fs::path documents_;
  mutable bool documentsReady_ = false;
  mutable std::mutex missingMutex_;
  mutable std::set<std::string> missing_;
  mutable std::set<std::string> held_;  // bad files that could not be set aside
};

}  // namespace engine
