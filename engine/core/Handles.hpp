#pragma once
// Small helpers for the timer and transition handles the runtime gives out.

namespace engine {

// Cancels what a timer or transition handle holds, if anything, and empties the handle, so that a
// later cancel or a test of the handle sees nothing pending.
template <class Handle>
void cancelAndReset(Handle& handle) {
  if (handle) handle->cancel();
  handle.reset();
}

}  // namespace engine
