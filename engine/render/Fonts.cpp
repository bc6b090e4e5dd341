/*
 * Maps font names to files and keeps each opened font under its name and pixel size. A request
 * goes through the table, the resource folders and finally DejaVu Sans, and the opened font is
 * cached for drawing and measuring alike. Changing a mapping closes the fonts opened under that
 * name, so a pointer from get must not be held across map, unmap or loadTable.
 */
#include "engine/render/Fonts.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/files/Files.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

Fonts::Fonts(const Files& files) : files_(files) {
  table_[kSystemFont] = kDejaVu;
  table_[kSystemFontBold] = kDejaVuBold;
}

Fonts::~Fonts() {
  // Once SDL_ttf has shut down its fonts can no longer be closed, so the pointers are then left
  // alone.
  if (!TTF_WasInit()) return;
  for (auto& [k, f] : open_) TTF_CloseFont(f);
}

void Fonts::loadTable() {
  if (auto table = files_.findResourceFile("fonts/fonttable.json")) loadTable(*table);
}

bool Fonts::loadTable(const fs::path& file) {
  std::ifstream in(file);
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!in.good() && !in.eof()) doc = nlohmann::json::value_t::discarded;
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("fonts") || !doc["fonts"].is_object()) {
    std::fprintf(stderr, "font table %s cannot be read; the default fonts stand in\n", file.string().c_str());
    return false;
  }
  for (const auto& [name, candidates] : doc["fonts"].items()) {
    if (files_.findResourceFile(name)) continue;  // a real font of that name is in a resource folder
    if (!candidates.is_array()) continue;
    for (const auto& c : candidates) {
      if (!c.is_string()) continue;
      std::string candidate = c.get<std::string>();
      std::error_code ec;
      bool exists = fs::path(candidate).is_absolute() ? fs::is_regular_file(candidate, ec)
                                                      : files_.findResourceFile(candidate).has_value();
      if (!exists) continue;
      // Going through map also closes fonts already opened under the name; the first candidate
      // that exists ends the search.
      map(name, candidate);
      break;
    }
  }
  return true;
}

void Fonts::map(const std::string& name, const std::string& file) {
  table_[name] = file;
  dropOpen(name);
}

void Fonts::unmap(const std::string& name) {
  table_.erase(name);
  dropOpen(name);
}

std::optional<std::string> Fonts::mapping(const std::string& name) const {
  auto it = table_.find(name);
  if (it == table_.end()) return std::nullopt;
  return it->second;
}

// Fonts already opened under a name that now maps elsewhere would otherwise keep being used.
void Fonts::dropOpen(const std::string& name) {
  for (auto it = open_.begin(); it != open_.end();) {
    if (it->first.first == name) {
      if (TTF_WasInit()) TTF_CloseFont(it->second);
      it = open_.erase(it);
    } else {
      ++it;
    }
  }
}

std::string Fonts::resolve(const std::string& name) const {
  auto it = table_.find(name);
  // A name without an entry stands for itself, so "fonts/Chewy.ttf" can be found directly in a
  // resource folder.
  std::string candidate = it != table_.end() ? it->second : name;
  std::error_code ec;
  if (!candidate.empty() && fs::path(candidate).is_absolute() && fs::is_regular_file(candidate, ec))
    return candidate;
  if (auto p = files_.findResourceFile(candidate)) return p->string();
  return kDejaVu;
}

TTF_Font* Fonts::get(const std::string& name, int pixelSize) {
  // Clamped before the key is made, so sizes 0 and 1 share one cached font.
  pixelSize = std::max(1, pixelSize);
  auto key = std::make_pair(name, pixelSize);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  std::string file = resolve(name);
  TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
  if (!f) {
    files_.reportMissing(file);
    f = TTF_OpenFont(kDejaVu, pixelSize);
  }
  // A fallback font is cached under the requested name too, so later calls neither retry the
  // failed file nor report it again until the mapping changes. When even DejaVu fails nothing is
  // stored, and the next call tries again.
  if (f) open_[key] = f;
  return f;
}

TextMetrics Fonts::measure(const std::string& name, float size, const std::string& text, float wrapWidth) {
  // Measured at a fixed pixel size and scaled, so that a text's size in content units does not
  // depend on the screen it is drawn on.
  const int px = std::max(1, static_cast<int>(std::lround(size)));
  TTF_Font* f = get(name, px);
  if (!f) return {};
  // Scales pixels back to content units: size 12.4 is measured at 12 pixels, k is about 1.033, and
  // a text 60 pixels wide comes out as 62 units.
  const float k = size / px;
  if (text.empty()) return {0, TTF_FontHeight(f) * k};
  // TTF_SizeUTF8 measures a single line, so texts with a newline or a wrap width take the slower
  // path below.
  if (wrapWidth <= 0 && text.find('\n') == std::string::npos) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return {w * k, h * k};
  }
  // The width is converted to pixels at the measuring size: 100 units at k 1.033 become 96. It
  // stays at least 1, because 0 tells SDL_ttf to break only at newlines.
  Uint32 wrap = wrapWidth > 0 ? static_cast<Uint32>(std::max(1.0f, wrapWidth / k)) : 0;
  // Rendered only to learn the size of the wrapped block; the surface is freed once its size is
  // read.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
  if (!s) return {0, TTF_FontHeight(f) * k};
  TextMetrics m{s->w * k, s->h * k};
  SDL_FreeSurface(s);
  return m;
}

}  // namespace engine
