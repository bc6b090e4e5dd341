/*
 * Unpacks zip archives through libzip, on a worker thread per job or directly on the calling
 * thread. extract starts a thread that runs extractNow and posts the result to the runtime's loop;
 * finished threads are joined by the next extract or by the destructor. extractNow makes two
 * passes: the first turns entry names into target paths, the second creates folders and writes
 * files.
 */
#include "engine/files/Zip.hpp"

#include <zip.h>

#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/platform/Console.hpp"

namespace engine {

ZipExtractor::ZipExtractor(Runtime& rt) : rt_(rt) {}

ZipExtractor::~ZipExtractor() {
  // Set before the joins, so that a running extractNow gives up before its next entry. Workers
  // never take mutex_, so joining them under the lock cannot deadlock.
  stopping_ = true;
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& j : jobs_)
    if (j.thread.joinable()) j.thread.join();
}

// The caller must hold mutex_. A job sets finished as its last step, so the join waits for little
// more than the thread's return.
void ZipExtractor::reapFinished() {
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if (it->finished) {
      it->thread.join();
      it = jobs_.erase(it);
    } else {
      ++it;
    }
  }
}

void ZipExtractor::extract(fs::path archive, fs::path destination,
                           std::function<void(const ZipResult&)> done) {
  std::lock_guard<std::mutex> lock(mutex_);
  reapFinished();
  // The worker keeps a reference to its Job; a std::list never moves its elements when others are
  // added or erased.
  Job& job = jobs_.emplace_back();
  job.thread = std::thread([this, &job, archive = std::move(archive), destination = std::move(destination),
                            done = std::move(done)]() mutable {
    ZipResult r = extractNow(archive, destination, &stopping_);
    consoleLine(std::string(r.ok ? "unzip done: " : "unzip failed: ") + archive.filename().string() +
                (r.ok ? "" : " (" + r.reason + ")"));
    // The loop outlives this object, and the destructor joins before it returns, so a report
    // is never posted to a loop that is gone.
    if (!stopping_ && done) rt_.post([done = std::move(done), r] { done(r); });
    // Must stay last: once this is set, the next extract may join the thread and erase the Job.
    job.finished = true;
  });
}

namespace {

struct ZipCloser {
  zip_t* z;
  ~ZipCloser() {
    if (z) zip_discard(z);
  }
};

// True when path lies inside root once symbolic links are followed.
bool staysInside(const fs::path& root, const fs::path& path) {
  std::error_code ec;
  fs::path r = fs::weakly_canonical(root, ec);
  if (ec) return false;
  fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  // Compares whole path components, not characters: /a/bc is outside /a/b. The path is inside when
  // every component of the root was matched.
  auto [ri, pi] = std::mismatch(r.begin(), r.end(), p.begin(), p.end());
  return ri == r.end();
}

}  // namespace

ZipResult ZipExtractor::extractNow(const fs::path& archive, const fs::path& destination,
                                   const std::atomic<bool>* stop) {
  ZipResult r;
  int err = 0;
  ZipCloser z{zip_open(archive.c_str(), ZIP_RDONLY, &err)};
  if (!z.z) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    r.reason = std::string("cannot open archive: ") + zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return r;
  }
  zip_int64_t n = zip_get_num_entries(z.z, 0);
  struct Entry {
    zip_uint64_t index;
    fs::path target;
    bool folder;
  };
  std::vector<Entry> entries;
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(z.z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!name) {
      r.reason = "unreadable entry name";
      return r;
    }
    std::string s(name);
    auto target = confinePath(destination, s);
    if (s.empty() || !target) {
      r.reason = "refused entry \"" + s + "\"";
      return r;
    }
    if (*target == destination) continue;  // "./" or similar
    entries.push_back({static_cast<zip_uint64_t>(i), *target, s.back() == '/'});
  }
  std::error_code ec;
  fs::create_directories(destination, ec);
  if (!fs::is_directory(destination, ec)) {
    r.reason = "cannot create " + destination.string();
    return r;
  }
  std::vector<char> buf(64 * 1024);
  for (const auto& e : entries) {
    // Looked at between entries only, so an entry under way is finished first, and files already
    // written stay in place.
    if (stop && *stop) {
      r.reason = "stopped";
      return r;
    }
    fs::path folder = e.folder ? e.target : e.target.parent_path();
    fs::create_directories(folder, ec);
    // A link already in the destination must not carry the extraction elsewhere.
    if (!fs::is_directory(folder, ec) || !staysInside(destination, folder)) {
      r.reason = "cannot create folder for " + e.target.string();
      return r;
    }
    if (e.folder) continue;
    zip_file_t* f = zip_fopen_index(z.z, e.index, 0);
    if (!f) {
      r.reason = std::string("cannot read entry: ") + zip_strerror(z.z);
      return r;
    }
    std::string data;
    zip_int64_t got;
    while ((got = zip_fread(f, buf.data(), buf.size())) > 0)
      data.append(buf.data(), static_cast<size_t>(got));
    // zip_fread gives 0 at the end of the entry and -1 on an error. The data is still only in
    // memory here, so a damaged entry writes no file.
    bool readOk = got == 0;
    zip_fclose(f);
    if (!readOk) {
      r.reason = "corrupt entry " + e.target.filename().string();
      return r;
    }
    std::string why;
    if (!writeFileAtomic(e.target, data, &why)) {
      r.reason = "cannot write " + e.target.filename().string() + ": " + why;
      return r;
    }
    ++r.filesWritten;
  }
  r.ok = true;
  return r;
}

}  // namespace engine
