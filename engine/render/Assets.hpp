#pragma once
// Finding pictures and fonts on disk. The resource folder is a list searched in order, so an
// asset pack given on the command line overrides the generated pictures.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Assets {
 public:
  static Assets& instance();

  void setResourceDirs(std::vector<std::filesystem::path> dirs);
  const std::vector<std::filesystem::path>& resourceDirs() const { return dirs_; }
  // Extra folder searched for absolute-looking names that the app builds from the documents folder.
  void setDocumentsDir(std::filesystem::path dir) { documents_ = std::move(dir); }
  const std::filesystem::path& documentsDir() const { return documents_; }

  // Resolves a resource name; names that are absolute or climb out with ".." are refused.
  std::optional<std::filesystem::path> find(const std::string& name) const;
  // Resolves a picture, preferring "@2x"/"@4x" files at 1.5 and 3 pixels per content unit.
  std::optional<std::filesystem::path> findImage(const std::string& name, float pixelsPerUnit) const;
  // A file in the documents folder (names are confined to it).
  std::optional<std::filesystem::path> findDocument(const std::string& name) const;

  // Writes "missing asset: NAME" once per name; returns whether this was the first report.
  bool reportMissing(const std::string& name);
  std::set<std::string> missingReported() const;
  void clearMissing();

  // Safe join: base / rel, or nothing when rel is absolute or leaves base.
  static std::optional<std::filesystem::path> confine(const std::filesystem::path& base, const std::string& rel);

 private:
  std::vector<std::filesystem::path> dirs_;
  std::filesystem::path documents_;
  mutable std::mutex mutex_;
  std::set<std::string> missing_;
};

}  // namespace engine
