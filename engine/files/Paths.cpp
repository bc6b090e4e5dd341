/*
 * Resolves names against a base folder, places an app's folders under the user's home, and reads
 * or replaces whole files. The path functions work on text alone and do not touch the disk; only
 * the read and the write do. A write fills a temporary file in the target's own folder and then
 * renames it, so every step before the rename leaves the target alone.
 */
#include "engine/files/Paths.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

std::optional<fs::path> confinePath(const fs::path& base, const std::string& rel) {
  // System calls end a path at the first NUL, so the file opened would differ from the name
  // checked here.
  if (rel.find('\0') != std::string::npos) return std::nullopt;
  fs::path r(rel);
  if (r.is_absolute() || r.has_root_name() || r.has_root_directory()) return std::nullopt;
  // Walk the parts: a ".." may only cancel a part that came before it inside base.
  std::vector<fs::path> parts;
  for (const auto& p : r) {
    // A trailing slash yields an empty last part: "a/" gives "a" and "".
    if (p.empty() || p == ".") continue;
    if (p == "..") {
      // "a/../b" drops a and gives base/b; "a/../../b" finds nothing left to drop at the second
      // ".." and is refused.
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
      continue;
    }
    parts.push_back(p);
  }
  fs::path out = base;
  for (auto& p : parts) out /= p;
  return out;
}

fs::path userDataFolder(const std::string& xdgDataHome, const std::string& home, const std::string& folder) {
  fs::path data = xdgDataHome;
  // With no home either, the result is relative to the working directory: ./.local/share/folder.
  if (data.empty() || !data.is_absolute()) data = fs::path(home.empty() ? "." : home) / ".local" / "share";
  return data / folder;
}

fs::path userConfigFolder(const std::string& xdgConfigHome, const std::string& home,
                          const std::string& folder) {
  fs::path config = xdgConfigHome;
  if (config.empty() || !config.is_absolute()) config = fs::path(home.empty() ? "." : home) / ".config";
  return config / folder;
}

fs::path userCacheFolder(const std::string& xdgCacheHome, const std::string& home,
                         const std::string& folder) {
  fs::path cache = xdgCacheHome;
  if (cache.empty() || !cache.is_absolute()) {
    // Unlike the data and config folders, there is no fallback to the working directory; callers
    // must handle an empty path.
    if (home.empty() || !fs::path(home).is_absolute()) return {};
    cache = fs::path(home) / ".cache";
  }
  return cache / folder;
}

std::optional<std::string> readWholeFile(const fs::path& file) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  // An empty file sets failbit on ss but not badbit on in, so it reads as an empty string, not as
  // nothing.
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

fs::path temporarySibling(const fs::path& file) {
  // The process id separates processes and the atomic counter separates calls within one: the
  // first call for a.json in process 42 gives .a.json.tmp-42-0.
  static std::atomic<unsigned> counter{0};
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string.
  std::string name = ".";
  name += file.filename().string();
  name += ".tmp-";
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(counter++);
  return file.parent_path() / name;
}

bool writeFileAtomic(const fs::path& file, const std::string& data, std::string* reason) {
  auto fail = [&](const std::string& why) {
    if (reason) *reason = why;
    return false;
  };
  std::error_code ec;
  if (fs::is_directory(file, ec)) return fail("is a folder");
  fs::path tmp = temporarySibling(file);
  // O_EXCL makes the open fail if the name is already taken, so a leftover file is never written
  // into.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail(std::strerror(errno));
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Copied before close and unlink, which may change errno.
      std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail(why);
    }
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a power loss could leave the new name with
  // incomplete content.
  bool synced = ::fsync(fd) == 0;
  std::string why = synced ? "" : std::strerror(errno);
  // The descriptor is closed in either case, but a close error is kept only when fsync succeeded,
  // so the first reason is the one reported.
  if (::close(fd) != 0 && synced) {
    synced = false;
    why = std::strerror(errno);
  }
  if (!synced) {
    ::unlink(tmp.c_str());
    return fail(why);
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return fail(why);
  }
  return true;
}

}  // namespace engine
