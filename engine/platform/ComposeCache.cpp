#include "engine/platform/ComposeCache.hpp"

#include <cstdlib>
#include <system_error>

namespace engine {

ComposeCacheScope::ComposeCacheScope(const std::filesystem::path& folder) {
  if (folder.empty() || !folder.is_absolute() || std::getenv("XCOMPOSECACHE")) return;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    if (!std::filesystem::create_directories(folder, ec)) return;
    // libX11 writes its cache only into a folder that no one else can write to.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  }
  set_ = ::setenv("XCOMPOSECACHE", folder.c_str(), 0) == 0;
}

ComposeCacheScope::~ComposeCacheScope() {
  if (set_) ::unsetenv("XCOMPOSECACHE");
}

}  // namespace engine
