#pragma once
// A picture of a given size, by resource name. A missing picture draws a labelled placeholder
// of the same size and is reported once.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "engine/display/DisplayObject.hpp"

namespace engine {

class Image : public DisplayObject {
 public:
  Image(std::string name, float w, float h) : name_(std::move(name)) { setSize(w, h); }
  const char* typeName() const override { return "image"; }
  const std::string& name() const { return name_; }
  void setName(std::string n) {
    if (n == name_) return;
    name_ = std::move(n);
    markDisplayChanged();
  }
  // Multiplies the picture's colours (white leaves it unchanged).
  Watched<Color> tint{Color{1, 1, 1, 1}};
  void setFillColor(Color c) { tint = c; }
  void draw(Renderer& r, const Affine& toContent, float alpha) const override;
  bool coversTarget(Renderer& r, const Affine& toContent, float alpha) const override;
  void dumpFields(nlohmann::json& j) const override;

 private:
  std::string name_;
};

class Files;

// A PNG's or JPEG's size in pixels as its header gives it, without decoding; nullopt for other
// files or a header that is cut short or out of range.
std::optional<std::pair<int, int>> pictureHeaderSize(const std::filesystem::path& path);
// The natural size of a picture in pixels of its base file, or nothing when it is missing.
std::optional<std::pair<int, int>> imageFileSize(const Files& files, const std::string& name);

}  // namespace engine
