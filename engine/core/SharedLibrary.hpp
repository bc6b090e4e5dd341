#pragma once
// A library opened at run time rather than by the loader at process start. The HTTP client (with
// its TLS stack) and the sound mixer (with its decoders) each bring a few dozen libraries of their
// own; linked directly, their loading and symbol binding would all come before the window shows,
// though neither is needed until the first request or the first sound. Each is opened on first
// use through this and stays loaded for the rest of the process: such libraries keep threads and
// global state that closing them would cut from under their users.

#include <string>

namespace engine {

class SharedLibrary {
 public:
  // Opens the library with the file name NAME, as the loader would find it (a soname such as
  // "libz.so.1"); when it cannot be opened, loaded() is false and error() says why.
  explicit SharedLibrary(const char* name);

  bool loaded() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }

  // Sets FN to the library's function SYMBOL. When it is missing (or the library is not loaded)
  // FN is null, error() names it, and the result is false.
  template <class Fn>
  bool bind(Fn*& fn, const char* symbol) {
    fn = reinterpret_cast<Fn*>(find(symbol));
    return fn != nullptr;
  }

 private:
  void* find(const char* symbol);

  std::string name_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace engine
