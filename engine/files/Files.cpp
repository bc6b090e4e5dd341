/*
 * Turns relative names into paths in two places, an ordered list of resource folders and one
 * documents folder, and does the file work there. Names pass through confinePath, which can refuse
 * them, before the disk is touched. Changes are made only under the documents folder, and file
 * contents go through one atomic write. Reading stored JSON and writing share a set of held names:
 * a bad file that could not be set aside is protected from being overwritten. The list of missing
 * assets has its own mutex.
 */
#include "engine/files/Files.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/platform/Console.hpp"

namespace engine {

Files::Files(std::vector<fs::path> resourceDirs, fs::path documentsDir)
    : resourceDirs_(std::move(resourceDirs)), documents_(std::move(documentsDir)) {}

const fs::path& Files::documentsDir() const {
  if (!documentsReady_ && !documents_.empty()) {
    std::error_code ec;
    fs::create_directories(documents_, ec);
    if (ec)
      consoleLine("files: cannot create the documents folder " + documents_.string() + ": " + ec.message());
    // Set even after a failure, so the folder is tried and the failure reported once, not at each
    // call.
    documentsReady_ = true;
  }
  return documents_;
}

static void reportRefused(const std::string& rel) {
  consoleLine("files: refused path \"" + printable(rel) + "\"");
}

std::optional<fs::path> Files::documentsPath(const std::string& rel) const {
  if (documents_.empty()) {
    consoleLine("files: no documents folder for \"" + printable(rel) + "\"");
    return std::nullopt;
  }
  auto p = confinePath(documentsDir(), rel);
  if (!p) reportRefused(rel);
  return p;
}

std::optional<fs::path> Files::findResource(const std::string& rel) const {
  bool refused = false;
  for (const auto& dir : resourceDirs_) {
    auto p = confinePath(dir, rel);
    if (!p) {
      // A refused name ends the search instead of trying the next folder, and is reported once.
      // Otherwise the first folder that has the entry wins, be it a file or a folder.
      refused = true;
      break;
    }
    std::error_code ec;
    if (fs::exists(*p, ec)) return p;
  }
  if (refused) reportRefused(rel);
  return std::nullopt;
}

std::optional<fs::path> Files::confine(const fs::path& base, const std::string& rel) {
  if (rel.empty()) return std::nullopt;
  auto p = confinePath(base, rel);
  // A name that leads back to the base itself is turned down, since the callers look for something
  // inside it.
  if (!p || p->lexically_normal() == base.lexically_normal()) return std::nullopt;
  return p;
}

// Silent on a miss, unlike findResource, because callers such as findImage probe several names.
// Only regular files count, so a folder of that name in an earlier directory does not hide a file
// in a later one.
std::optional<fs::path> Files::findResourceFile(const std::string& rel) const {
  for (const auto& dir : resourceDirs_) {
    auto p = confine(dir, rel);
    if (!p) return std::nullopt;
    std::error_code ec;
    if (fs::is_regular_file(*p, ec)) return p;
  }
  return std::nullopt;
}

std::optional<fs::path> Files::findDocument(const std::string& rel) const {
  if (documents_.empty()) return std::nullopt;
  // Uses documents_ directly, so a mere lookup does not create the folder.
  auto p = confine(documents_, rel);
  std::error_code ec;
  if (p && fs::is_regular_file(*p, ec)) return p;
  return std::nullopt;
}

std::optional<fs::path> Files::findImage(const std::string& name, float pixelsPerUnit) const {
  auto withSuffix = [&](const char* suffix) -> std::optional<fs::path> {
    fs::path p(name);
    return findResourceFile(
        (p.parent_path() / (p.stem().string() + suffix + p.extension().string())).string());
  };
  if (pixelsPerUnit >= 3.0f)
    if (auto p = withSuffix("@4x")) return p;
  if (pixelsPerUnit >= 1.5f)
    if (auto p = withSuffix("@2x")) return p;
  if (auto p = findResourceFile(name)) return p;
  return findDocument(name);
}

std::optional<fs::path> Files::path(const std::string& rel, Folder folder) const {
  return folder == Folder::Resource ? findResource(rel) : documentsPath(rel);
}

bool Files::exists(const std::string& rel, Folder folder) const {
  auto p = path(rel, folder);
  std::error_code ec;
  return p && fs::is_regular_file(*p, ec);
}

std::optional<std::string> Files::read(const std::string& rel, Folder folder) const {
  auto p = path(rel, folder);
  if (!p) return std::nullopt;
  return readWholeFile(*p);
}

bool Files::write(const std::string& rel, const std::string& data) {
  auto p = documentsPath(rel);
  if (!p) return false;
  // The key is normalised just as in readStored, so "x/../save.json" and "save.json" meet the same
  // hold.
  if (held_.count(fs::path(rel).lexically_normal().string())) {
    consoleLine("files: not writing " + printable(rel) + ": the bad file there could not be set aside");
    return false;
  }
  std::string why;
  if (!writeFileAtomic(*p, data, &why)) {
    consoleLine("files: cannot write " + rel + ": " + why);
    return false;
  }
  return true;
}

StoredRead Files::readStored(const std::string& rel, const StoredCheck& check) const {
  auto p = documentsPath(rel);
  if (!p) {
    StoredRead r;
    r.problem = "is refused";
    return r;
  }
  StoredRead r = readStoredJson(*p, rel, check);
  // The bad file is still in place, and holding its name makes write refuse to replace what may be
  // the only copy.
  if (r.setAsideFailed) held_.insert(fs::path(rel).lexically_normal().string());
  return r;
}

std::optional<Json> Files::loadStored(const std::string& rel, const StoredCheck& check) const {
  return readStored(rel, check).value;
}

namespace {

bool allDigits(const std::string& s, size_t from, size_t to) {
  // An empty range is no number, so a name with nothing between the dashes is not taken for a
  // temporary.
  if (from >= to) return false;
  for (size_t i = from; i < to; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// The process id in a name that temporarySibling makes (".NAME.tmp-PID-N"); nothing for any
// other name.
std::optional<long> ownTemporaryPid(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return std::nullopt;
  const size_t at = name.rfind(".tmp-");
  if (at == std::string::npos || at < 2) return std::nullopt;
  const size_t pidFrom = at + 5;
  const size_t dash = name.find('-', pidFrom);
  // For ".save.json.tmp-4321-7" the marker is at 10, the pid starts at 15 and the dash is at 19,
  // which gives 4321. The limit of nine digits keeps std::stol from overflowing even where long
  // has 32 bits.
  if (dash == std::string::npos || dash - pidFrom > 9 || !allDigits(name, pidFrom, dash) ||
      !allDigits(name, dash + 1, name.size()))
    return std::nullopt;
  return std::stol(name.substr(pidFrom, dash - pidFrom));
}

}  // namespace

size_t Files::sweepStaleTemporaries() {
  const auto dayAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
  size_t removed = 0;
  std::error_code ec;
  // Paths are collected first and removed afterwards, so the walk does not run over folders that
  // are changing under it.
  std::vector<fs::path> stale;
  for (auto it = fs::recursive_directory_iterator(documentsDir(),
                                                  fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Entries directly in the documents folder have depth 0, so files down to depth 9 are looked
    // at and nothing deeper.
    if (it.depth() > 8) it.disable_recursion_pending();
    std::error_code e2;
    if (!it->is_regular_file(e2)) continue;
    auto temporaryPid = ownTemporaryPid(it->path().filename().string());
    if (!temporaryPid) continue;
    long pid = *temporaryPid;
    // This process may be writing its own temporaries at this moment.
    if (pid == ::getpid()) continue;
    // A pid in use may be another run writing now, or a stranger that reused the number: such a
    // file goes only once it is a day old.
    bool running = pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
    if (running && it->last_write_time(e2) > dayAgo) continue;
    stale.push_back(it->path());
  }
  for (const auto& p : stale) {
    std::error_code e2;
    if (fs::remove(p, e2)) ++removed;
  }
  if (removed)
    consoleLine("files: removed " + std::to_string(removed) + " temporary files left by an earlier run");
  return removed;
}

std::optional<Json> Files::loadJson(const std::string& rel, Folder folder) const {
  // Documents take the stored route, where a bad file can be set aside; a bad resource is only
  // reported.
  if (folder == Folder::Documents) return loadStored(rel);
  auto text = read(rel, folder);
  if (!text) return std::nullopt;
  std::string why;
  auto v = parseJson(*text, &why);
  if (!v) consoleLine("files: " + rel + " " + why);
  return v;
}

bool Files::saveJson(const std::string& rel, const Json& value, int indent) {
  return write(rel, dumpJson(value, indent));
}

std::optional<std::vector<FolderEntry>> Files::list(const std::string& rel, Folder folder) const {
  std::vector<fs::path> dirs;
  if (folder == Folder::Documents) {
    auto p = documentsPath(rel);
    if (!p) return std::nullopt;
    dirs.push_back(*p);
  } else {
    // Only the first resource folder that has the name is listed; the folders are not merged.
    auto p = findResource(rel);
    if (!p) return std::nullopt;
    dirs.push_back(*p);
  }
  std::error_code ec;
  if (!fs::is_directory(dirs[0], ec)) return std::nullopt;
  std::vector<FolderEntry> out;
  for (auto it = fs::directory_iterator(dirs[0], ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::error_code e2;
    out.push_back({it->path().filename().string(), it->is_directory(e2)});
  }
  // An error during the walk gives null rather than a list that looks complete.
  if (ec) return std::nullopt;
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return out;
}

bool Files::createFolder(const std::string& rel) {
  auto p = documentsPath(rel);
  if (!p) return false;
  std::error_code ec;
  fs::create_directories(*p, ec);
  // Judged by the result, since create_directories returns false for a folder that already exists.
  if (fs::is_directory(*p, ec)) return true;
  consoleLine("files: cannot create folder " + rel + (ec ? ": " + ec.message() : ""));
  return false;
}

CopyResult Files::copyFile(const std::string& src, Folder srcFolder, const std::string& dst, bool overwrite) {
  auto from = path(src, srcFolder);
  std::error_code ec;
  if (!from || !fs::is_regular_file(*from, ec)) return CopyResult::SourceMissing;
  auto to = documentsPath(dst);
  if (!to) return CopyResult::Failed;
  if (!overwrite && fs::exists(*to, ec)) return CopyResult::DestinationExists;
  auto data = readWholeFile(*from);
  if (!data) {
    consoleLine("files: cannot read " + src);
    return CopyResult::Failed;
  }
  // Goes through write, so a copy gets the same held-name check and atomic replacement as any
  // other save.
  return write(dst, *data) ? CopyResult::Copied : CopyResult::Failed;
}

static std::string joinRel(const std::string& a, const std::string& b) {
  // Without the test an empty first part would give "/name", an absolute path.
  return a.empty() ? b : a + "/" + b;
}

bool Files::copyFolder(const std::string& src, Folder srcFolder, const std::string& dst) {
  if (!createFolder(dst)) return false;
  auto entries = list(src, srcFolder);
  if (!entries) {
    consoleLine("files: no folder " + src + " to copy");
    return false;
  }
  bool ok = true;
  for (const auto& e : *entries) {
    std::string s = joinRel(src, e.name), d = joinRel(dst, e.name);
    if (e.isFolder) {
      // The recursive call stands before ok, so the remaining folders are still copied after a
      // failure.
      ok = copyFolder(s, srcFolder, d) && ok;
    } else if (copyFile(s, srcFolder, d, true) != CopyResult::Copied) {
      consoleLine("files: failed to copy " + s);
      ok = false;
    }
  }
  return ok;
}

bool Files::moveFolder(const std::string& src, const std::string& dst) {
  auto from = documentsPath(src);
  if (!from) return false;
  std::error_code ec;
  if (!fs::is_directory(*from, ec)) {
    consoleLine("files: no folder " + src + " to move");
    return false;
  }
  if (!createFolder(dst)) return false;
  auto to = documentsPath(dst);
  bool ok = true;
  for (auto it = fs::directory_iterator(*from, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code e2;
    // Entries move one by one, so an existing destination is merged into: a file there is
    // replaced, while a non-empty folder of the same name makes the rename fail and the entry
    // stays. The source folder itself remains.
    fs::rename(it->path(), *to / it->path().filename(), e2);
    if (e2) {
      consoleLine("files: cannot move " + joinRel(src, it->path().filename().string()) + ": " + e2.message());
      ok = false;
    }
  }
  return ok && !ec;
}

bool Files::removeFolder(const std::string& rel) {
  auto p = documentsPath(rel);
  if (!p) return false;
  // remove_all on the documents folder would take everything stored with it.
  if (fs::path(*p).lexically_normal() == fs::path(documentsDir()).lexically_normal()) {
    reportRefused(rel);
    return false;
  }
  std::error_code ec;
  // symlink_status does not follow links, so a link to a folder is not treated as a folder and its
  // target is left alone.
  if (!fs::is_directory(fs::symlink_status(*p, ec))) return false;
  fs::remove_all(*p, ec);
  if (ec) consoleLine("files: cannot remove folder " + rel + ": " + ec.message());
  return !ec;
}

bool Files::removeFile(const std::string& rel) {
  auto p = documentsPath(rel);
  if (!p) return false;
  std::error_code ec;
  // Folders are turned away because fs::remove would delete an empty one. A link to a folder
  // passes, and only the link goes.
  if (fs::is_directory(fs::symlink_status(*p, ec))) return false;
  return fs::remove(*p, ec) && !ec;
}

bool Files::reportMissing(const std::string& name) const {
  {
    // The lock covers just the insertion, not the printing. The result is true for the first
    // report of a name and false for repeats until clearMissing.
    std::lock_guard<std::mutex> lock(missingMutex_);
    if (!missing_.insert(name).second) return false;
  }
  std::fprintf(stderr, "missing asset: %s\n", name.c_str());
  return true;
}

std::set<std::string> Files::missingReported() const {
  std::lock_guard<std::mutex> lock(missingMutex_);
  // The copy is made under the lock, so the caller can walk it while other threads report.
  return missing_;
}

void Files::clearMissing() const {
  std::lock_guard<std::mutex> lock(missingMutex_);
  missing_.clear();
}

}  // namespace engine
