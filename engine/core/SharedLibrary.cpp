#include "engine/core/SharedLibrary.hpp"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* name) : name_(name) {
  // Bound at once, so that a library that does not fit fails here and not at some later call.
  handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = why ? why : name_ + ": cannot be opened";
  }
}

void* SharedLibrary::find(const char* symbol) {
  if (!handle_) return nullptr;
  dlerror();
  void* p = dlsym(handle_, symbol);
  if (!p) error_ = name_ + " has no " + symbol;
  return p;
}

}  // namespace engine
