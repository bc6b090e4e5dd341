#pragma once
// Dead keys and compose sequences in the text fields come from the input method that SDL's video
// opens as it starts, before the window can show. Opening it, libX11 compiles the locale's whole
// compose table (half a megabyte of text, read a character at a time), which costs more than
// anything else between the process start and the window, on every start. Given a folder, libX11
// keeps the compiled table there and reads it back on later starts instead, in well under a
// millisecond; it does so for a user other than root, in a folder that user owns.
//
// While a ComposeCacheScope lives, XCOMPOSECACHE names the app's own folder for that, unless the
// environment has already chosen one. The folder is made (owner-only) when missing. It is meant
// to span SDL's video start only: nothing the app starts later inherits the setting.

#include <filesystem>

namespace engine {

class ComposeCacheScope {
 public:
  // An empty folder leaves the environment alone.
  explicit ComposeCacheScope(const std::filesystem::path& folder);
  ~ComposeCacheScope();  // XCOMPOSECACHE as it was before
  ComposeCacheScope(const ComposeCacheScope&) = delete;
  ComposeCacheScope& operator=(const ComposeCacheScope&) = delete;

 private:
  bool set_ = false;
};

}  // namespace engine
