/*
 * Turns names into existing files by joining them to the resource folders in order; pictures also
 * fall back to the documents folder. The joins go through confine, so a name cannot climb out with
 * "..". The mutex guards the set of missing names but not the folders, which are to be set before
 * other threads search.
 */
#include "engine/render/Assets.hpp"

#include <cstdio>

namespace engine {
namespace fs = std::filesystem;

Assets& Assets::instance() {
  static Assets a;
  return a;
}

void Assets::setResourceDirs(std::vector<fs::path> dirs) { dirs_ = std::move(dirs); }

std::optional<fs::path> Assets::confine(const fs::path& base, const std::string& rel) {
  if (rel.empty()) return std::nullopt;
  fs::path r(rel);
  if (r.is_absolute() || r.has_root_name() || r.has_root_directory()) return std::nullopt;
  // Normalising first lets inner steps back cancel out: "a/../b.png" becomes "b.png" and passes,
  // while "a/../../b.png" becomes "../b.png" and is refused.
  fs::path norm = r.lexically_normal();
  if (norm.empty() || *norm.begin() == "..") return std::nullopt;
  return base / norm;
}

std::optional<fs::path> Assets::find(const std::string& name) const {
  for (auto& d : dirs_) {
    auto p = confine(d, name);
    // Refusal depends on the name alone, so no later folder could accept it.
    if (!p) return std::nullopt;
    std::error_code ec;
    if (fs::is_regular_file(*p, ec)) return p;
  }
  return std::nullopt;
}

std::optional<fs::path> Assets::findImage(const std::string& name, float pixelsPerUnit) const {
  auto withSuffix = [&](const char* suffix) -> std::optional<fs::path> {
    fs::path p(name);
    std::string alt = (p.parent_path() / (p.stem().string() + suffix + p.extension().string())).string();
    return find(alt);
  };
  if (pixelsPerUnit >= 3.0f)
    if (auto p = withSuffix("@4x")) return p;
  if (pixelsPerUnit >= 1.5f)
    if (auto p = withSuffix("@2x")) return p;
  if (auto p = find(name)) return p;
  return findDocument(name);
}

std::optional<fs::path> Assets::findDocument(const std::string& name) const {
  if (documents_.empty()) return std::nullopt;
  auto p = confine(documents_, name);
  std::error_code ec;
  if (p && fs::is_regular_file(*p, ec)) return p;
  return std::nullopt;
}

bool Assets::reportMissing(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!missing_.insert(name).second) return false;
  }
  std::fprintf(stderr, "missing asset: %s\n", name.c_str());
  return true;
}

std::set<std::string> Assets::missingReported() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return missing_;
}

void Assets::clearMissing() {
  std::lock_guard<std::mutex> lock(mutex_);
  missing_.clear();
}

}  // namespace engine
