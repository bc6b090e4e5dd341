#pragma once
// The font table and the cache of open fonts. The names the app uses ("fonts/Chewy.ttf",
// "native.systemFontBold", ...) map to font files; a name with no entry and no file of its own
// falls back to DejaVu Sans. The engine owns one, made from the app's Files; the renderer draws
// with it and texts measure with it.
//
// The table file ("fonts/fonttable.json" in a resource folder) maps each name to the first of its
// candidate files that exists. A name that a resource folder holds as a real font file (an asset
// pack's "fonts/Chewy.ttf") is left unmapped, so the real font wins.

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class Files;

enum class TextAlign { Left, Center, Right };

struct TextMetrics {
  float width = 0, height = 0;
};

class Fonts {
 public:
  // The defaults only; loadTable() adds the resource folders' table. files must outlive this.
  explicit Fonts(const Files& files);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Finds "fonts/fonttable.json" through the resource folders and applies it.
  void loadTable();
  // Applies one table file; false (with a console line) when it cannot be read.
  bool loadTable(const std::filesystem::path& file);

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
  void dropOpen(const std::string& name);
  const Files& files_;
  std::map<std::string, std::string> table_;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;
};

}  // namespace engine
