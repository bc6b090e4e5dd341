/*
 * Puts the app's file operations on top of the engine's files facility, adding argument checks,
 * console reports and simple result codes. Names go through files_.path or another files_ call,
 * which decides whether they stay inside their base folder. Only the documents folder is written
 * to; a request to change the resource folder is reported on the console and changes nothing.
 * moveFolder takes absolute paths instead, so documentsRelative first turns them into names that
 * the same rule can judge.
 */
#include "app/utilities/FileUtility.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/platform/Console.hpp"

namespace app {

namespace fs = std::filesystem;
using engine::consoleLine;

namespace {
void requireName(const std::string& name) {
  if (name.empty()) throw std::invalid_argument("fileName is missing");
}

// Empty parts are dropped, so "/a//b/" gives "a" and "b".
std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::stringstream ss(path);
  for (std::string p; std::getline(ss, p, '/');)
    if (!p.empty()) parts.push_back(p);
  return parts;
}

// An empty base adds no slash, which keeps the first level of a path from looking absolute.
std::string join(const std::string& a, const std::string& b) {
  return a.empty() ? b : a + "/" + b;
}
}  // namespace

std::optional<std::string> FileUtility::pathFor(const std::string& name, Folder folder) const {
  auto p = files_.path(name, folder);
  if (!p) return std::nullopt;
  return p->string();
}

bool FileUtility::filePathExists(const std::string& path) const {
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  // On some platforms a directory opens as a stream without error, so it is ruled out separately.
  return in.good() && !fs::is_directory(path, ec);
}

bool FileUtility::fileExists(const std::string& name, Folder folder) const {
  requireName(name);
  return files_.exists(name, folder);
}

CopyCode FileUtility::copyFile(const std::string& sourceName, Folder sourceFolder,
                               const std::string& destinationName, Folder destinationFolder, bool overwrite) {
  // An empty source name throws from fileExists instead of giving a code.
  if (!fileExists(sourceName, sourceFolder)) return CopyCode::SourceMissing;
  if (destinationFolder != Folder::Documents) {
    // An existing destination is reported ahead of the read-only refusal, so without overwrite the
    // caller gets DestinationExists here just as for the documents folder.
    if (!overwrite && fileExists(destinationName, destinationFolder)) return CopyCode::DestinationExists;
    consoleLine("File error: the resource folder is read-only");
    return CopyCode::Failed;
  }
  switch (files_.copyFile(sourceName, sourceFolder, destinationName, overwrite)) {
    case engine::CopyResult::SourceMissing:
      return CopyCode::SourceMissing;
    case engine::CopyResult::DestinationExists:
      return CopyCode::DestinationExists;
    case engine::CopyResult::Failed:
      consoleLine("Write error!");
      return CopyCode::Failed;
    case engine::CopyResult::Copied:
      return CopyCode::Copied;
  }
  // Reached only by a value outside the four cases; it keeps a code coming back on that path too.
  return CopyCode::Failed;
}

std::optional<nlohmann::json> FileUtility::loadFromFile(const std::string& name, Folder folder) const {
  requireName(name);
  return files_.loadJson(name, folder);
}

bool FileUtility::saveToFile(const std::string& name, const nlohmann::json& value, Folder folder) {
  requireName(name);
  if (folder != Folder::Documents) {
    consoleLine("saveToFile: the resource folder is read-only: " + name);
    return false;
  }
  return files_.saveJson(name, value);
}

// Works from the top level down, since create_directory makes a single level and needs its parent:
// "a/b/c" is tried as "a", "a/b", then "a/b/c". A level that fails is reported and the loop goes
// on, because an existing parent counts as a failure here but is no obstacle to the levels below
// it.
void FileUtility::createFolder(const std::string& path, Folder folder) {
  std::string prefix;
  int level = 0;
  for (const auto& part : splitPath(path)) {
    prefix = join(prefix, part);
    consoleLine("Folder " + std::to_string(++level) + ": " + part);
    auto p = folder == Folder::Documents ? files_.path(prefix, folder) : std::nullopt;
    std::error_code ec;
    if (p && fs::create_directory(*p, ec)) {
      consoleLine("Folder created successfully : " + prefix);
      continue;
    }
    // create_directory returns false with a clear error code when the folder is already there,
    // hence the fixed text for that case.
    std::string why = !p ? "refused" : ec ? ec.message() : "File exists";
    consoleLine("Error creating folder: " + prefix + " : Error : " + why);
  }
}

void FileUtility::copyFolder(const std::string& source, Folder sourceFolder, const std::string& destination,
                             Folder destinationFolder) {
  auto from = files_.path(source, sourceFolder);
  auto to = files_.path(destination, destinationFolder);
  consoleLine("sourceFolder : " + (from ? from->string() : source));
  consoleLine("destinationFolder : " + (to ? to->string() : destination));
  if (destinationFolder != Folder::Documents) {
    consoleLine("Failed to copy file: " + destination);
    return;
  }
  createFolder(destination, destinationFolder);
  if (!files_.copyFolder(source, sourceFolder, destination)) consoleLine("Failed to copy file: " + source);
}

void FileUtility::deleteFile(const std::string& name, Folder folder) {
  // The tests run left to right, so removeFile is called only for a file that exists in the
  // documents folder.
  if (folder == Folder::Documents && files_.exists(name, folder) && files_.removeFile(name)) {
    consoleLine("File deleted successfully : " + name);
    return;
  }
  consoleLine("File does not exist : " + name);
}

// Both paths are made canonical before they are compared, so links and ".." are resolved first.
// With a base of /data/docs, /data/docs/a/b gives "a/b", while /data/docs/../other gives
// "../other" and is refused.
std::optional<std::string> FileUtility::documentsRelative(const std::string& absolute) const {
  std::error_code ec;
  fs::path base = fs::weakly_canonical(files_.documentsDir(), ec);
  fs::path p = fs::weakly_canonical(fs::path(absolute), ec);
  // The caller's own text is tested for being absolute, since the canonical form of a relative
  // path can come out absolute.
  if (ec || !fs::path(absolute).is_absolute()) return std::nullopt;
  fs::path rel = p.lexically_relative(base);
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  // Confirm through the files facility's own rule.
  if (!files_.path(rel.generic_string(), Folder::Documents)) return std::nullopt;
  return rel.generic_string();
}

void FileUtility::moveFolder(const std::string& sourcePath, const std::string& destinationPath) {
  auto src = documentsRelative(sourcePath);
  auto dst = documentsRelative(destinationPath);
  if (!src || !dst) {
    consoleLine("moveFolder: refused paths outside the documents folder");
    return;
  }
  auto entries = files_.list(*src, Folder::Documents);
  if (!entries) {
    consoleLine("moveFolder: no folder " + sourcePath);
    return;
  }
  std::error_code ec;
  // The destination is not created here: when it is missing, each entry is reported as an error
  // and stays where it was.
  bool destinationReady = fs::is_directory(destinationPath, ec);
  for (const auto& e : *entries) {
    auto from = files_.path(join(*src, e.name), Folder::Documents);
    auto to = files_.path(join(*dst, e.name), Folder::Documents);
    bool moved = false;
    if (destinationReady && from && to) {
      // rename clears ec on success, so the result speaks for this entry alone and one failure
      // does not stop the others.
      fs::rename(*from, *to, ec);
      moved = !ec;
    }
    consoleLine(moved ? "File moved successfully." : "Error copying file.");
  }
}

void FileUtility::deleteFolder(const std::string& name, Folder folder) {
  auto dir = folder == Folder::Documents ? files_.path(name, folder) : std::nullopt;
  std::error_code ec;
  // The equivalence test turns away a name that resolves to the documents folder itself, whose
  // contents would otherwise be deleted.
  if (!dir || !fs::is_directory(*dir, ec) || fs::equivalent(*dir, files_.documentsDir(), ec)) {
    consoleLine("Folder does not exist.");
    return;
  }
  if (auto entries = files_.list(name, folder)) {
    for (const auto& e : *entries) {
      if (auto p = files_.path(join(name, e.name), folder)) fs::remove(*p, ec);  // a full sub-folder stays
    }
  }
  // remove takes a directory only when it is empty, so a sub-folder that stayed keeps this one
  // too.
  fs::remove(*dir, ec);
  consoleLine("Folder removed successfully.");
}

void FileUtility::uncompress(const std::string& zipName, Folder zipFolder, Folder destinationFolder,
                             std::function<void(bool)> callback) {
  // Calling an empty std::function throws, so a missing callback becomes one that does nothing.
  if (!callback) callback = [](bool) {};
  auto archive = files_.path(zipName, zipFolder);
  auto destination =
      destinationFolder == Folder::Documents ? files_.path("", destinationFolder) : std::nullopt;
  if (!archive || !destination) {
    // A refused or missing archive still reports later, on the main loop, like any failure: an
    // empty archive path fails before anything is written.
    archive = fs::path();
    destination = files_.documentsDir();
  }
  // The report comes after this method has returned, so the closure holds copies of the name and
  // callback and does not use this object.
  zip_.extract(*archive, *destination, [zipName, callback](const engine::ZipResult& r) {
    consoleLine((r.ok ? "uncompress Success! : " : "uncompress Error! : ") + zipName);
    callback(r.ok);
  });
}

}  // namespace app
