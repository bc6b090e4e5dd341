#pragma once
// The font table: the names the app uses ("fonts/Chewy.ttf", "native.systemFontBold", ...) map to
// font files. A name with no entry and no file of its own falls back to DejaVu Sans.

#include <SDL_ttf.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextMetrics {
  float width = 0, height = 0;
};

class Fonts {
 public:
  static Fonts& instance();
  ~Fonts();

  void map(const std::string& name, const std::string& file);
  void unmap(const std::string& name);
  // The file a name is mapped to, if it has an entry.
  std::optional<std::string> mapping(const std::string& name) const;
  // The file a font name resolves to.
  std::string resolve(const std::string& name) const;
  // An open font at a pixel size (cached); never null unless no font at all can be opened.
  TTF_Font* get(const std::string& name, int pixelSize);
  // Size of a text at a size in content units; wrapWidth 0 means one line.
  TextMetrics measure(const std::string& name, float size, const std::string& text, float wrapWidth);

  static constexpr const char* kSystemFont = "native.systemFont";
  static constexpr const char* kSystemFontBold = "native.systemFontBold";

 private:
  Fonts();
  void dropOpen(const std::string& name);
  std::map<std::string, std::string> table_;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;
};

}  // namespace engine
