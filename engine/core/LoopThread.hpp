#pragma once
// The display tree, the runtime and the scenes belong to the thread that runs the loop; other
// threads hand work over through Runtime::post. With PIMBOLO_THREAD_CHECKS on (every build but
// Release), a call from another thread stops the process with a line naming the call, so the
// mistake shows where it is made instead of as a rare corrupted frame.

namespace engine {

// Makes the calling thread the loop's (the runtime does this when it is made).
void claimLoopThread();

#if PIMBOLO_THREAD_CHECKS
// Aborts with a console line when called off the loop's thread (once a loop thread exists).
void checkLoopThread(const char* what);
#else
inline void checkLoopThread(const char*) {}
#endif

}  // namespace engine
