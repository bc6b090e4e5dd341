/*
 * Loads JSON files the app stored earlier and moves unusable ones out of the way. readStoredJson
 * leads: it looks whether anything is there, reads the bytes with readRegularFile, decodes them
 * and runs the caller's check. If one of these steps fails, it hands a movable file to
 * setAsideStored and prints one console line. The result is marked missing, holds a value, or
 * holds a problem.
 */
#include "engine/files/StoredFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/Console.hpp"

namespace engine {

namespace fs = std::filesystem;

std::optional<std::string> readRegularFile(const fs::path& file, size_t maxBytes, std::string* why) {
  auto fail = [&](std::string w) -> std::optional<std::string> {
    if (why) *why = std::move(w);
    return std::nullopt;
  };
  // Non-blocking, so a pipe in the file's place cannot hold the loop; the type is checked on the
  // opened file itself.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    int err = errno;
    if (err == EISDIR) return fail("is a folder");
    return fail(std::string("cannot be read (") + std::strerror(err) + ")");
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return fail(std::string("cannot be read (") + std::strerror(err) + ")");
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return fail("is a folder");
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("is not a regular file");
  }
  // Refused before the buffer is sized, so an oversized file costs no memory.
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return fail("is larger than " + std::to_string(maxBytes) + " bytes");
  }
  std::string data;
  data.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  // A file that grows while it is read is cut at the limit plus one byte, and refused.
  while (true) {
    // A full buffer grows so that the next read can see the end of the file. For 10 bytes, the
    // first read fills the buffer, it grows to 4106, the next read returns 0, and the resize after
    // the loop trims it back to 10.
    if (got == data.size()) {
      if (data.size() > maxBytes) break;
      data.resize(data.size() + 4096);
    }
    ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return fail(std::string("cannot be read (") + std::strerror(err) + ")");
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  data.resize(got);
  if (data.size() > maxBytes) return fail("is larger than " + std::to_string(maxBytes) + " bytes");
  return data;
}

std::optional<fs::path> setAsideStored(const fs::path& file) {
  std::error_code ec;
  for (int i = 1; i <= 1000; ++i) {
    fs::path to = file;
    to += i == 1 ? std::string(".bad") : ".bad-" + std::to_string(i);
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    if (fs::exists(fs::symlink_status(to, ec))) continue;
    // No overwrite: an earlier set-aside file stays as it is.
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return to;
    // Something took the name between the check and the rename, so the next number is tried.
    if (errno == EEXIST) continue;
    if (errno == EINVAL || errno == ENOSYS) {
      // A file system without the no-replace rename: the check above is the guard.
      if (::rename(file.c_str(), to.c_str()) == 0) return to;
    }
    // Any other failure ends the search at once instead of trying the remaining names.
    return std::nullopt;
  }
  return std::nullopt;
}

StoredRead readStoredJson(const fs::path& file, const std::string& label, const StoredCheck& check,
                          size_t maxBytes) {
  StoredRead out;
  std::error_code ec;
  // The link itself is examined, not its target: a dangling link counts as present, fails to open
  // below and is set aside. A status error counts as missing.
  auto status = fs::symlink_status(file, ec);
  if (ec || !fs::exists(status)) {
    out.missing = true;
    return out;
  }
  std::string why;
  bool movable = fs::is_regular_file(status) || fs::is_directory(status) || fs::is_symlink(status);
  if (auto text = readRegularFile(file, maxBytes, &why)) {
    if (text->empty()) {
      why = "is empty";
    } else if (auto v = parseJson(*text, &why)) {
      // An empty answer accepts the value; with no check given, any valid JSON is accepted.
      why = check ? check(*v) : std::string();
      if (why.empty()) {
        out.value = std::move(*v);
        return out;
      }
    }
  } else if (why == "is not a regular file") {
    // Also reached for a link to a pipe or device, which the status above counted as movable.
    movable = false;
  }
  out.problem = why;
  std::string line = label + " " + why;
  if (movable) {
    out.setAsideAs = setAsideStored(file);
    // Stays false for files that were never to be moved, so it marks only an attempt that failed.
    out.setAsideFailed = !out.setAsideAs;
    line += out.setAsideAs ? "; set aside as " + out.setAsideAs->filename().string()
                           : "; it could not be set aside";
  }
  consoleLine(printable(line) + "; going on without it");
  return out;
}

// Usable as a StoredCheck: {} gives an empty answer and is accepted, while [] and null are
// refused.
std::string expectObject(const Json& v) {
  return v.is_object() ? "" : "is not an object";
}
std::string expectArray(const Json& v) {
  return v.is_array() ? "" : "is not a list";
}

}  // namespace engine
