#pragma once
// Zip extraction on a worker thread. The archive is checked whole before anything is written:
// an entry whose name is absolute or leads outside the destination refuses the archive, and
// nothing is extracted. Each extraction reports exactly once, on the main loop.

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "engine/files/Paths.hpp"

namespace engine {

class Runtime;

struct ZipResult {
  bool ok = false;
  std::string reason;  // empty on success
  int filesWritten = 0;
};

class ZipExtractor {
 public:
  explicit ZipExtractor(Runtime& rt);
  // Waits for running extractions; their reports are dropped (the loop is going away).
  ~ZipExtractor();
  ZipExtractor(const ZipExtractor&) = delete;
  ZipExtractor& operator=(const ZipExtractor&) = delete;

  // Extracts archive (an absolute path) into destination (created when missing).
  void extract(fs::path archive, fs::path destination, std::function<void(const ZipResult&)> done);

  // The same work on the calling thread (tests and tools).
  static ZipResult extractNow(const fs::path& archive, const fs::path& destination,
                              const std::atomic<bool>* stop = nullptr);

 private:
  struct Job {
    std::thread thread;
    std::atomic<bool> finished{false};
  };
  void reapFinished();
  Runtime& rt_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::list<Job> jobs_;
};

}  // namespace engine
