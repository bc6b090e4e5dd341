/*
 * Remembers which thread runs the loop and, where the checks are compiled in, aborts on calls from
 * another.
 */
#include "engine/core/LoopThread.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace engine {

namespace {
std::atomic<std::thread::id> gLoopThread{};
}  // namespace

void claimLoopThread() {
  gLoopThread.store(std::this_thread::get_id());
}

#if PIMBOLO_THREAD_CHECKS
void checkLoopThread(const char* what) {
  const std::thread::id loop = gLoopThread.load(std::memory_order_relaxed);
  // A default id means that no thread has claimed the loop yet, so calls pass.
  if (loop == std::thread::id{} || loop == std::this_thread::get_id()) return;
  std::fprintf(stderr, "%s called from another thread than the loop's; hand it over with Runtime::post\n",
               what);
  std::fflush(stderr);
  std::abort();
}
#endif

}  // namespace engine
