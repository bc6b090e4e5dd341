// Picture recipes. Every recipe draws into a box (content units, scaled to pixels); a picture is
// one recipe or a stack of layers, each a recipe of its own.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "tools/assetgen/Generator.hpp"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265358979f;

// SDL_ttf and FreeType are not safe to use from several threads at once.
std::mutex& ttfMutex() {
  static std::mutex m;
  return m;
}

struct Box {
  float x, y, w, h;  // pixels
};

// A small deterministic generator, so that scenes and confetti come out the same every run.
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  float next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<float>((s >> 33) & 0xFFFFFF) / static_cast<float>(0x1000000);
  }
  float range(float a, float b) { return a + (b - a) * next(); }
};

RGBA color(const json& j, const RGBA& fallback) {
  RGBA c = fallback;
  if (j.is_string() && parseColor(j.get<std::string>(), c)) return c;
  return fallback;
}

Paint paintOf(const json& j, const RGBA& fallback) {
  Paint p;
  p.color = fallback;
  if (j.is_string()) {
    p.color = color(j, fallback);
  } else if (j.is_object()) {
    const bool radial = j.contains("radial");
    const json& stops = radial ? j["radial"] : j.value("linear", json::array());
    p.kind = radial ? Paint::Kind::Radial : Paint::Kind::Linear;
    p.angle = j.value("angle", 90.0f);
    p.cx = j.value("cx", 0.5f);
    p.cy = j.value("cy", 0.5f);
    p.radius = j.value("radius", 0.5f);
    size_t n = stops.size();
    for (size_t i = 0; i < n; ++i) {
      float off = n > 1 ? static_cast<float>(i) / (n - 1) : 0;
      p.stops.emplace_back(off, color(stops[i], fallback));
    }
    if (p.stops.empty()) p.kind = Paint::Kind::Solid;
  }
  return p;
}

Box boxOf(const json& layer, const Box& parent, float scale) {
  if (!layer.contains("box") || !layer["box"].is_array() || layer["box"].size() != 4) return parent;
  const json& b = layer["box"];
  return {parent.x + b[0].get<float>() * scale, parent.y + b[1].get<float>() * scale,
          b[2].get<float>() * scale, b[3].get<float>() * scale};
}

Canvas surfaceToCanvas(SDL_Surface* s) {
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!c) return {};
  Canvas out = Canvas::fromRGBA8(static_cast<const uint8_t*>(c->pixels), c->w, c->h, c->pitch);
  SDL_FreeSurface(c);
  return out;
}

// The colour emoji font carries one bitmap size; glyphs are rendered there once and scaled.
Canvas emojiGlyph(const std::string& text, const Settings& s) {
  static std::map<std::string, Canvas> cache;
  std::lock_guard<std::mutex> lock(ttfMutex());
  if (auto it = cache.find(text); it != cache.end()) return it->second;
  static TTF_Font* font = nullptr;
  if (!font) font = TTF_OpenFont(s.emojiFont.c_str(), 109);
  Canvas out;
  if (font) {
    if (SDL_Surface* surf = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
      out = surfaceToCanvas(surf);
      SDL_FreeSurface(surf);
    }
  }
  cache[text] = out;
  return out;
}

// Crops away fully transparent borders, so that a glyph fills its box.
Canvas trim(const Canvas& c) {
  int x0 = c.width(), y0 = c.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.at(x, y)[3] > 0.02f) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < x0) return c;
  Canvas out(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) std::copy_n(c.at(x, y), 4, out.at(x - x0, y - y0));
  return out;
}

void drawLayer(Canvas& dst, const json& layer, const Box& box, float scale, const Settings& s, uint64_t seed);

void drawEmoji(Canvas& dst, const json& L, const Box& b, float scale, const Settings& s,
               const std::string& style) {
  Canvas g = trim(emojiGlyph(L.value("emoji", ""), s));
  if (g.empty()) return;
  // Work at the size the glyph will have, so that outlines keep their width in pixels.
  float k = std::min(b.w / g.width(), b.h / g.height()) * L.value("fill", 0.9f);
  int w = std::max(1, static_cast<int>(std::lround(g.width() * k)));
  int h = std::max(1, static_cast<int>(std::lround(g.height() * k)));
  float pad = style == "outline" ? L.value("outlineWidth", 3.0f) * scale + 2 : 0;
  Canvas sized(w + static_cast<int>(2 * pad), h + static_cast<int>(2 * pad));
  sized.draw(g, pad, pad, static_cast<float>(w), static_cast<float>(h));
  if (L.contains("hue")) sized.hueRotate(L["hue"].get<float>());
  if (style == "silhouette") sized.tint(color(L.value("color", json("#000000")), {0, 0, 0, 1}));
  if (style == "white") sized.tint({1, 1, 1, 1});
  if (style == "grey") sized.greyscale();
  if (L.contains("tint")) sized.multiply(color(L["tint"], {1, 1, 1, 1}));
  if (L.contains("recolor")) sized.recolor(color(L["recolor"], {1, 1, 1, 1}));
  if (L.value("mirror", false)) sized.mirror();
  if (style == "outline") {
    Canvas ring = sized.outline(L.value("outlineWidth", 3.0f) * scale,
                                color(L.value("color", json("#000000")), {0, 0, 0, 1}));
    if (L.value("keepInside", false)) {
      sized.fadeAlpha(L.value("insideAlpha", 0.25f));
      ring.draw(sized, 0, 0, static_cast<float>(sized.width()), static_cast<float>(sized.height()));
    }
    sized = ring;
  }
  float cx = b.x + b.w / 2 + L.value("dx", 0.0f) * scale, cy = b.y + b.h / 2 + L.value("dy", 0.0f) * scale;
  dst.draw(sized, cx - sized.width() / 2.0f, cy - sized.height() / 2.0f, static_cast<float>(sized.width()),
           static_cast<float>(sized.height()), L.value("alpha", 1.0f), L.value("rotation", 0.0f));
}

void drawText(Canvas& dst, const json& L, const Box& b, float scale, const Settings& s) {
  std::string text = L.value("text", "");
  if (text.empty()) return;
  std::string file = resolveFont(s.fontTable, L.value("font", std::string("native.systemFontBold")));
  float strokeUnits = L.value("strokeWidth", 0.0f);
  // Render large and scale down, so small pictures still get smooth letters.
  int px = std::clamp(static_cast<int>(std::lround(L.value("fontSize", b.h / scale * 0.8f) * scale)), 8, 400);
  int outlinePx = static_cast<int>(std::lround(strokeUnits * scale));
  Canvas body, ring;
  {
    std::lock_guard<std::mutex> lock(ttfMutex());
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), px);
    if (!f) {
      std::fprintf(stderr, "assetgen: font %s cannot be opened\n", file.c_str());
      return;
    }
    // Lines break only where the text has a line break, each centred on the widest.
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    auto render = [&] {
      return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    };
    if (SDL_Surface* t = render()) {
      body = surfaceToCanvas(t);
      SDL_FreeSurface(t);
    }
    if (outlinePx > 0) {
      TTF_SetFontOutline(f, outlinePx);
      if (SDL_Surface* t = render()) {
        ring = surfaceToCanvas(t);
        SDL_FreeSurface(t);
      }
    }
    TTF_CloseFont(f);
  }
  if (body.empty()) return;
  body.tint(color(L.value("color", json("#000000")), {0, 0, 0, 1}));
  Canvas whole = body;
  if (!ring.empty()) {
    ring.tint(color(L.value("stroke", json("#ffffff")), {1, 1, 1, 1}));
    // The outlined rendering is larger by the outline on every side.
    ring.draw(body, static_cast<float>(outlinePx), static_cast<float>(outlinePx),
              static_cast<float>(body.width()), static_cast<float>(body.height()));
    whole = ring;
  }
  whole = trim(whole);
  float fill = L.value("fill", 0.9f);
  float k = std::min(
      {b.w * fill / whole.width(), b.h * fill / whole.height(), L.contains("fontSize") ? 1.0f : 1e9f});
  float w = whole.width() * k, h = whole.height() * k;
  float cx = b.x + b.w / 2 + L.value("dx", 0.0f) * scale, cy = b.y + b.h / 2 + L.value("dy", 0.0f) * scale;
  if (L.value("align", "center") == "left") cx = b.x + w / 2;
  dst.draw(whole, cx - w / 2, cy - h / 2, w, h, L.value("alpha", 1.0f), L.value("rotation", 0.0f));
}

std::vector<std::array<float, 2>> starPoints(const Box& b, int points, float inner, float rotation) {
  std::vector<std::array<float, 2>> pts;
  float cx = b.x + b.w / 2, cy = b.y + b.h / 2, rx = b.w / 2, ry = b.h / 2;
  for (int i = 0; i < points * 2; ++i) {
    float a = (rotation - 90) * kPi / 180 + i * kPi / points;
    float r = (i % 2) ? inner : 1.0f;
    pts.push_back({cx + std::cos(a) * rx * r, cy + std::sin(a) * ry * r});
  }
  return pts;
}

std::vector<std::array<float, 2>> heartPoints(const Box& b) {
  std::vector<std::array<float, 2>> pts;
  for (int i = 0; i < 96; ++i) {
    float t = i * 2 * kPi / 96;
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    pts.push_back({b.x + b.w / 2 + x / 34 * b.w, b.y + b.h * 0.45f - y / 34 * b.h});
  }
  return pts;
}

void drawShape(Canvas& dst, const json& L, const Box& b, float scale) {
  std::string shape = L.value("shape", "rect");
  Paint fill = paintOf(L.value("fill", json("#ffffff")), {1, 1, 1, 1});
  bool hasFill = !(L.contains("fill") && L["fill"].is_null());
  float sw = L.value("strokeWidth", 0.0f) * scale;
  Paint stroke = paintOf(L.value("stroke", json("#000000")), {0, 0, 0, 1});
  std::function<float(float, float)> sdf;
  float cx = b.x + b.w / 2, cy = b.y + b.h / 2;
  if (shape == "rect") {
    float r = L.value("radius", 0.0f) * scale;
    sdf = [=](float x, float y) { return sdRoundRect(x, y, cx, cy, b.w / 2, b.h / 2, r); };
  } else if (shape == "circle") {
    sdf = [=](float x, float y) { return sdEllipse(x, y, cx, cy, b.w / 2, b.h / 2); };
  } else if (shape == "wave") {
    // The box below a wavy top edge: a sine about `level` (units from the box's top) of the given
    // amplitude and wavelength, shifted by `phase` (degrees).
    const float level = L.value("level", 20.0f) * scale, amp = L.value("amplitude", 8.0f) * scale;
    const float k = 2 * kPi / std::max(1.0f, L.value("wavelength", 200.0f) * scale);
    const float phase = L.value("phase", 0.0f) * kPi / 180;
    sdf = [=](float x, float y) {
      const float top = b.y + level + amp * std::sin(k * (x - b.x) + phase);
      return std::max(top - y, std::max(b.x - x, x - (b.x + b.w)));
    };
  } else if (shape == "cloud") {
    // A puffy cloud filling the box: a flat-bottomed base and round puffs along its top.
    struct Puff {
      float x, y,
          r;  // fractions of the box: centre x, centre y of the width and height, radius of the height
    };
    static const Puff puffs[] = {{0.2f, 0.64f, 0.34f},
                                 {0.38f, 0.42f, 0.4f},
                                 {0.6f, 0.36f, 0.36f},
                                 {0.8f, 0.6f, 0.32f},
                                 {0.5f, 0.66f, 0.33f}};
    sdf = [=](float x, float y) {
      float d = sdRoundRect(x, y, cx, b.y + b.h * 0.78f, b.w * 0.42f, b.h * 0.2f, b.h * 0.2f);
      for (const Puff& p : puffs)
        d = std::min(d, sdEllipse(x, y, b.x + b.w * p.x, b.y + b.h * p.y, b.h * p.r, b.h * p.r));
      return d;
    };
  } else {
    std::vector<std::array<float, 2>> pts;
    if (shape == "star") {
      pts = starPoints(b, L.value("points", 5), L.value("inner", 0.45f), L.value("rotation", 0.0f));
    } else if (shape == "heart") {
      pts = heartPoints(b);
    } else if (shape == "polygon" && L.contains("points") && L["points"].is_array()) {
      for (const auto& p : L["points"])
        if (p.is_array() && p.size() == 2)
          pts.push_back({b.x + p[0].get<float>() * scale, b.y + p[1].get<float>() * scale});
    } else if (shape == "triangle") {
      pts = {{cx, b.y}, {b.x + b.w, b.y + b.h}, {b.x, b.y + b.h}};
    } else if (shape == "blob") {
      // An irregular rounded patch: an ellipse whose radius wanders smoothly.
      Rng rng(static_cast<uint64_t>(L.value("seed", 1)));
      float k1 = rng.range(0, 6.28f), k2 = rng.range(0, 6.28f), amp = L.value("wobble", 0.12f);
      for (int i = 0; i < 72; ++i) {
        float t = i * 2 * kPi / 72;
        float r = 1 - amp + amp * 0.6f * std::sin(3 * t + k1) + amp * 0.4f * std::sin(5 * t + k2);
        pts.push_back({cx + std::cos(t) * b.w / 2 * r, cy + std::sin(t) * b.h / 2 * r});
      }
    }
    if (pts.size() < 3) return;
    if (shape == "triangle" && L.contains("rotation")) {
      float a = L["rotation"].get<float>() * kPi / 180, ca = std::cos(a), sa = std::sin(a);
      for (auto& p : pts) {
        float dx = p[0] - cx, dy = p[1] - cy;
        p = {cx + dx * ca - dy * sa, cy + dx * sa + dy * ca};
      }
    }
    sdf = [pts](float x, float y) { return sdPolygon(x, y, pts); };
  }
  if (L.value("erase", false)) {
    dst.eraseSdf(sdf, b.x, b.y, b.w, b.h);
    return;
  }
  if (hasFill) dst.fillSdf(sdf, b.x, b.y, b.w, b.h, fill);
  if (sw > 0) dst.fillSdf(sdf, b.x, b.y, b.w, b.h, stroke, sw);
}

// A ring of dots of which one is large and bright: one frame of the loading spinner.
void drawSpinner(Canvas& dst, const json& L, const Box& b) {
  int count = std::max(1, L.value("count", 8));
  int step = L.value("step", 0);
  RGBA on = color(L.value("color", json("#ff8a00")), {1, 0.54f, 0, 1});
  float cx = b.x + b.w / 2, cy = b.y + b.h / 2, R = std::min(b.w, b.h) * 0.36f;
  for (int i = 0; i < count; ++i) {
    int age = ((step - i) % count + count) % count;  // 0 = the leading dot
    float a = -kPi / 2 + i * 2 * kPi / count;
    float r = std::min(b.w, b.h) * (0.11f - 0.008f * age);
    RGBA c = on;
    c.a = 1.0f - 0.1f * age;
    float x = cx + std::cos(a) * R, y = cy + std::sin(a) * R;
    Paint p;
    p.color = c;
    dst.fillSdf([=](float px, float py) { return sdEllipse(px, py, x, y, r, r); }, x - r, y - r, 2 * r, 2 * r,
                p);
  }
}

void cloud(Canvas& dst, float x, float y, float w, const RGBA& c) {
  Paint p;
  p.color = c;
  const float parts[4][3] = {
      {0.0f, 0.1f, 0.28f}, {0.28f, -0.12f, 0.34f}, {0.58f, 0.0f, 0.3f}, {0.3f, 0.2f, 0.3f}};
  for (auto& q : parts) {
    float cx = x + w * (q[0] + 0.2f), cy = y + w * q[1], r = w * q[2];
    dst.fillSdf([=](float px, float py) { return sdEllipse(px, py, cx, cy, r, r * 0.8f); }, cx - r, cy - r,
                2 * r, 2 * r, p);
  }
}

void band(Canvas& dst, const Box& b, float top, float bottom, const Paint& p) {
  float y0 = b.y + b.h * top, y1 = b.y + b.h * bottom;
  dst.fillSdf(
      [=](float x, float y) {
        return sdRoundRect(x, y, b.x + b.w / 2, (y0 + y1) / 2, b.w / 2, (y1 - y0) / 2, 0);
      },
      b.x, y0, b.w, y1 - y0, p);
}

Paint vertical(const std::string& top, const std::string& bottom) {
  return paintOf(json{{"linear", {top, bottom}}, {"angle", 90}}, {1, 1, 1, 1});
}

void hills(Canvas& dst, const Box& b, float horizon, const std::string& col, Rng& rng) {
  Paint p = paintOf(json(col), {0.4f, 0.7f, 0.3f, 1});
  for (int i = 0; i < 4; ++i) {
    float cx = b.x + b.w * rng.range(0.0f, 1.0f), rx = b.w * rng.range(0.25f, 0.45f),
          ry = b.h * rng.range(0.12f, 0.2f);
    float cy = b.y + b.h * horizon + ry * 0.4f;
    dst.fillSdf([=](float x, float y) { return sdEllipse(x, y, cx, cy, rx, ry); }, cx - rx, cy - ry, 2 * rx,
                2 * ry, p);
  }
}

void drawScene(Canvas& dst, const json& L, const Box& b, float scale, uint64_t seed) {
  std::string kind = L.value("scene", "sky");
  Rng rng(seed + L.value("seed", 0));
  auto sky = [&](float to) {
    band(dst, b, 0, to,
         vertical(L.value("skyTop", std::string("#6ec6ff")), L.value("skyBottom", std::string("#d8f3ff"))));
    Paint sun;
    sun.color = {1, 0.86f, 0.3f, 1};
    float sx = b.x + b.w * 0.85f, sy = b.y + b.h * 0.16f, r = std::min(b.w, b.h) * 0.09f;
    if (L.value("sun", true))
      dst.fillSdf([=](float x, float y) { return sdEllipse(x, y, sx, sy, r, r); }, sx - r, sy - r, 2 * r,
                  2 * r, sun);
    for (int i = 0; i < L.value("clouds", 3); ++i)
      cloud(dst, b.x + b.w * rng.range(0.02f, 0.7f), b.y + b.h * rng.range(0.08f, to * 0.5f),
            b.w * rng.range(0.12f, 0.2f), {1, 1, 1, 0.95f});
  };
  if (kind == "sky") {
    sky(1.0f);
  } else if (kind == "sea") {
    sky(0.45f);
    band(dst, b, 0.45f, 1.0f, vertical("#3fb6e8", "#1565a8"));
    // Gentle wave crests: thin bands that follow a sine.
    Paint wave;
    wave.color = {1, 1, 1, 0.3f};
    for (int row = 0; row < 5; ++row) {
      float y0 = b.y + b.h * (0.53f + row * 0.1f), amp = b.h * 0.012f, k = 2 * kPi / (b.w * 0.12f);
      float shift = rng.range(0, 6.28f), th = 1.6f * scale;
      dst.fillSdf(
          [=](float px, float py) { return std::abs(py - (y0 + amp * std::sin(k * px + shift))) - th; }, b.x,
          y0 - amp - th, b.w, 2 * (amp + th), wave);
    }
  } else if (kind == "grass" || kind == "road") {
    sky(0.62f);
    hills(dst, b, 0.58f, "#8bd46a", rng);
    band(dst, b, 0.62f, 1.0f, vertical("#7cc85a", "#4e9a3a"));
    if (kind == "road") {
      band(dst, b, 0.74f, 0.94f, paintOf(json("#6b6f76"), {0.4f, 0.4f, 0.4f, 1}));
      Paint dash;
      dash.color = {1, 1, 1, 0.9f};
      float y = b.y + b.h * 0.84f, hw = b.w * 0.035f, hh = b.h * 0.008f;
      for (float x = b.x + hw; x < b.x + b.w; x += hw * 4)
        dst.fillSdf([=](float px, float py) { return sdRoundRect(px, py, x, y, hw, hh, hh); }, x - hw, y - hh,
                    2 * hw, 2 * hh, dash);
    } else {
      Paint flower;
      for (int i = 0; i < 18; ++i) {
        float x = b.x + b.w * rng.range(0, 1), y = b.y + b.h * rng.range(0.68f, 0.98f), r = b.h * 0.012f;
        flower.color =
            i % 3 == 0 ? RGBA{1, 0.9f, 0.3f, 1} : (i % 3 == 1 ? RGBA{1, 0.5f, 0.7f, 1} : RGBA{1, 1, 1, 1});
        dst.fillSdf([=](float px, float py) { return sdEllipse(px, py, x, y, r, r); }, x - r, y - r, 2 * r,
                    2 * r, flower);
      }
    }
  } else if (kind == "desert") {
    sky(0.6f);
    hills(dst, b, 0.56f, "#f3cf7a", rng);
    band(dst, b, 0.6f, 1.0f, vertical("#f6d98e", "#e2b35c"));
  } else if (kind == "room") {
    band(dst, b, 0, 0.7f,
         vertical(L.value("wall", std::string("#ffe9c7")), L.value("wall2", std::string("#ffd9a8"))));
    band(dst, b, 0.7f, 1.0f, vertical("#c98b57", "#9c6237"));
    Paint line;
    line.color = {0.45f, 0.27f, 0.14f, 0.35f};
    for (int i = 1; i < 4; ++i) band(dst, b, 0.7f + i * 0.075f, 0.7f + i * 0.075f + 0.004f, line);
    // A room whose wall holds something else there leaves the window out ("window": false).
    if (L.value("window", true)) {
      Box win{b.x + b.w * 0.62f, b.y + b.h * 0.12f, b.w * 0.22f, b.h * 0.32f};
      drawShape(dst, json{{"shape", "rect"}, {"radius", 8}, {"fill", "#ffffff"}}, win, scale);
      Box pane{win.x + win.w * 0.06f, win.y + win.h * 0.08f, win.w * 0.88f, win.h * 0.84f};
      drawShape(dst, json{{"shape", "rect"}, {"radius", 4}, {"fill", {{"linear", {"#8fd8ff", "#e4f7ff"}}}}},
                pane, scale);
    }
    band(dst, b, 0.695f, 0.71f, paintOf(json("#8a5530"), {0.5f, 0.3f, 0.2f, 1}));
  } else if (kind == "night") {
    band(dst, b, 0, 1, vertical("#0b1b4a", "#3a3f8f"));
    Paint star;
    star.color = {1, 1, 0.85f, 1};
    for (int i = 0; i < 60; ++i) {
      float x = b.x + b.w * rng.range(0, 1), y = b.y + b.h * rng.range(0, 1),
            r = std::max(1.0f, scale * rng.range(1, 3));
      dst.fillSdf([=](float px, float py) { return sdEllipse(px, py, x, y, r, r); }, x - r, y - r, 2 * r,
                  2 * r, star);
    }
  } else if (kind == "underwater") {
    band(dst, b, 0, 0.85f, vertical("#4fc3f7", "#0d47a1"));
    band(dst, b, 0.85f, 1.0f, vertical("#f2d79b", "#d9b56a"));
    Paint bubble;
    bubble.color = {1, 1, 1, 0.5f};
    for (int i = 0; i < 25; ++i) {
      float x = b.x + b.w * rng.range(0, 1), y = b.y + b.h * rng.range(0.05f, 0.8f),
            r = b.h * rng.range(0.008f, 0.025f);
      dst.fillSdf([=](float px, float py) { return std::abs(sdEllipse(px, py, x, y, r, r)) - scale; }, x - r,
                  y - r, 2 * r, 2 * r, bubble);
    }
  }
}

// Confetti pieces: small coloured shapes chosen by a number, so a manifest can list many of them.
void drawConfetti(Canvas& dst, const json& L, const Box& b, float scale) {
  static const char* colours[] = {"#ff4d6d", "#ffb703", "#3a86ff", "#8ac926", "#ff7f11", "#9b5de5",
                                  "#00bbf9", "#f15bb5", "#fee440", "#00f5d4", "#e63946", "#06d6a0"};
  int n = L.value("variant", 0);
  // Colour and shape advance together and shift every twelve, so the first 72 pieces all differ.
  std::string col = colours[n % 12];
  static const char* shapes[] = {"rect", "circle", "star", "triangle", "heart", "ribbon"};
  std::string shape = shapes[(n + n / 12) % 6];
  json s{{"fill", col}};
  if (shape == "ribbon") {
    s["shape"] = "rect";
    s["radius"] = 2;
    Box thin{b.x, b.y + b.h * 0.3f, b.w, b.h * 0.4f};
    drawShape(dst, s, thin, scale);
    return;
  }
  s["shape"] = shape;
  if (shape == "rect") s["radius"] = 1.5f;
  drawShape(dst, s, b, scale);
}

// A character picture of the dotted-line trace: an opaque card with the character cut out as a
// transparent window (discs of each stroke's radius along its curve) and a dark edge around it,
// so the fill dots beneath it fill exactly the character a child sees. The strokes are in the
// thorough frame, whose x 135..435 and y 0..360 the 300 by 360 picture covers.
void drawCharacter(Canvas& dst, const json& L, const Box& b, float scale) {
  struct Seg {
    float ax, ay, bx, by, r;
  };
  std::vector<Seg> segs;
  const float ux = b.w / 300.0f, uy = b.h / 360.0f;
  for (const auto& stroke : L.value("strokes", json::array())) {
    if (!stroke.is_object() || !stroke.contains("points") || !stroke["points"].is_array()) continue;
    std::vector<std::array<double, 2>> pts;
    for (const auto& p : stroke["points"])
      if (p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number())
        pts.push_back({p[0].get<double>(), p[1].get<double>()});
    if (pts.size() < 2) continue;
    const float r = stroke.value("radius", 5.0f) * ux;
    auto at = [&](double t) {
      std::vector<std::array<double, 2>> q = pts;
      for (size_t n = q.size(); n > 1; --n)
        for (size_t i = 0; i + 1 < n; ++i)
          q[i] = {q[i][0] + (q[i + 1][0] - q[i][0]) * t, q[i][1] + (q[i + 1][1] - q[i][1]) * t};
      return std::array<float, 2>{b.x + static_cast<float>(q[0][0] - 135) * ux,
                                  b.y + static_cast<float>(q[0][1]) * uy};
    };
    auto prev = at(0);
    for (int k = 1; k <= 200; ++k) {
      auto cur = at(k / 200.0);
      segs.push_back({prev[0], prev[1], cur[0], cur[1], r});
      prev = cur;
    }
  }
  const int x0 = std::max(0, static_cast<int>(b.x)), y0 = std::max(0, static_cast<int>(b.y));
  const int x1 = std::min(dst.width(), static_cast<int>(b.x + b.w)),
            y1 = std::min(dst.height(), static_cast<int>(b.y + b.h));
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  // Signed distance to the window's edge, in pixels (negative inside), only near the strokes.
  const float edge = 3.5f * scale, far = 1e9f;
  std::vector<float> sd(static_cast<size_t>(w) * h, far);
  for (const Seg& g : segs) {
    const float reach = g.r + edge + 2;
    int sx0 = std::max(x0, static_cast<int>(std::min(g.ax, g.bx) - reach)),
        sx1 = std::min(x1, static_cast<int>(std::max(g.ax, g.bx) + reach) + 1);
    int sy0 = std::max(y0, static_cast<int>(std::min(g.ay, g.by) - reach)),
        sy1 = std::min(y1, static_cast<int>(std::max(g.ay, g.by) + reach) + 1);
    const float vx = g.bx - g.ax, vy = g.by - g.ay, l2 = vx * vx + vy * vy;
    for (int y = sy0; y < sy1; ++y)
      for (int x = sx0; x < sx1; ++x) {
        float px = x + 0.5f - g.ax, py = y + 0.5f - g.ay;
        float t = l2 > 0 ? std::clamp((px * vx + py * vy) / l2, 0.0f, 1.0f) : 0;
        float d = std::hypot(px - vx * t, py - vy * t) - g.r;
        float& cell = sd[static_cast<size_t>(y - y0) * w + (x - x0)];
        cell = std::min(cell, d);
      }
  }
  RGBA card = color(L.value("card", json("#fff4dc")), {1, 0.96f, 0.86f, 1});
  RGBA card2 = color(L.value("card2", json("#ffe3b0")), {1, 0.89f, 0.69f, 1});
  RGBA rim = color(L.value("edge", json("#4a2f12")), {0.29f, 0.18f, 0.07f, 1});
  RGBA speck = color(L.value("speck", json("#ffffff")), {1, 1, 1, 1});
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float d = sd[static_cast<size_t>(y - y0) * w + (x - x0)];
      float* px = dst.at(x, y);
      px[0] = px[1] = px[2] = px[3] = 0;
      const float inside = std::clamp(0.5f - d, 0.0f, 1.0f);  // coverage of the window
      if (inside >= 1) continue;
      // The card: a soft top-to-bottom gradient with a few pale specks, then the rim near the window.
      float f = static_cast<float>(y - b.y) / b.h;
      RGBA c{card.r + (card2.r - card.r) * f, card.g + (card2.g - card.g) * f,
             card.b + (card2.b - card.b) * f, 1};
      float sx = std::fmod((x - b.x) / (24 * scale), 1.0f) - 0.5f,
            sy = std::fmod((y - b.y) / (24 * scale), 1.0f) - 0.5f;
      if (std::hypot(sx, sy) < 0.12f)
        c = {c.r + (speck.r - c.r) * 0.5f, c.g + (speck.g - c.g) * 0.5f, c.b + (speck.b - c.b) * 0.5f, 1};
      const float rimCover = std::clamp(edge + 0.5f - d, 0.0f, 1.0f);
      c = {c.r + (rim.r - c.r) * rimCover, c.g + (rim.g - c.g) * rimCover, c.b + (rim.b - c.b) * rimCover, 1};
      const float a = 1 - inside;
      px[0] = c.r * a, px[1] = c.g * a, px[2] = c.b * a, px[3] = a;
    }
}

// One frame of a puff of smoke that fills its box: round billows about a ring, with a few inside,
// the same billows in every frame (`seed`), so that frames drawn into boxes of their own sizes
// read as one cloud. Early steps of `count` carry a warm flash at the core; late ones shrink the
// billows apart, drop the inner ones and fade, so the cloud thins out.
void drawPuff(Canvas& dst, const json& L, const Box& b) {
  const int count = std::max(2, L.value("count", 9));
  const float t = std::clamp((L.value("step", 1) - 1) / static_cast<float>(count - 1), 0.0f, 1.0f);
  const float late = std::clamp((t - 0.55f) / 0.45f, 0.0f, 1.0f);
  const float hw = b.w / 2, hh = b.h / 2, cx = b.x + hw, cy = b.y + hh, m = std::min(hw, hh);
  Canvas cloud(dst.width(), dst.height());
  Rng rng(static_cast<uint64_t>(L.value("seed", 5)));
  auto billow = [&](float x, float y, float r, const Paint& p) {
    cloud.fillSdf([=](float px, float py) { return sdEllipse(px, py, x, y, r, r); }, x - r, y - r, 2 * r,
                  2 * r, p);
  };
  // Soft billows: white where the light falls, grey and half clear at the rim.
  Paint grey;
  grey.kind = Paint::Kind::Radial;
  grey.cx = 0.4f, grey.cy = 0.36f, grey.radius = 0.66f;
  grey.stops = {{0.0f, {1, 1, 1, 1}},
                {0.5f, {0.93f, 0.94f, 0.96f, 0.97f}},
                {0.85f, {0.78f, 0.8f, 0.85f, 0.8f}},
                {1.0f, {0.7f, 0.72f, 0.78f, 0.45f}}};
  const int ring = 11;
  const float shrink = 1 - 0.3f * late;
  for (int i = 0; i < ring; ++i) {
    float a = i * 2 * kPi / ring + rng.range(-0.12f, 0.12f);
    float r = m * rng.range(0.3f, 0.4f) * shrink;
    // Thinning, the cloud breaks up: some billows are gone (never the ones at its sides).
    if (late > 0.5f && i % 4 == 2) continue;
    billow(cx + (hw - r) * std::cos(a), cy + (hh - r) * std::sin(a), r, grey);
  }
  // The inner billows thin out first.
  const int inner = late < 0.5f ? 5 : late < 0.9f ? 3 : 2;
  for (int i = 0; i < inner; ++i) {
    float a = i * 2 * kPi / 5 + 0.6f, d = m * 0.28f;
    float r = m * 0.42f * shrink;
    billow(cx + d * std::cos(a), cy + d * std::sin(a), r, grey);
  }
  if (t < 0.3f) {
    Paint flash;
    flash.kind = Paint::Kind::Radial;
    flash.stops = {{0.0f, {1, 0.93f, 0.62f, 1 - t * 2.5f}}, {1.0f, {1, 1, 1, 0}}};
    float r = m * 0.55f;
    cloud.fillSdf([=](float px, float py) { return sdEllipse(px, py, cx, cy, r, r); }, cx - r, cy - r, 2 * r,
                  2 * r, flash);
  }
  cloud.fadeAlpha(L.value("alpha", 1.0f) * (1 - 0.55f * late));
  dst.draw(cloud, 0, 0, static_cast<float>(dst.width()), static_cast<float>(dst.height()));
}

void drawLayer(Canvas& dst, const json& L, const Box& parent, float scale, const Settings& s, uint64_t seed) {
  Box b = boxOf(L, parent, scale);
  std::string r = L.value("recipe", "");
  if (r == "layers") {
    uint64_t i = 0;
    for (const auto& sub : L.value("layers", json::array()))
      drawLayer(dst, sub, b, scale, s, seed + (++i) * 7919);
  } else if (r == "emoji") {
    drawEmoji(dst, L, b, scale, s, L.value("style", "color"));
  } else if (r == "silhouette") {
    drawEmoji(dst, L, b, scale, s, "silhouette");
  } else if (r == "outline") {
    drawEmoji(dst, L, b, scale, s, "outline");
  } else if (r == "text") {
    drawText(dst, L, b, scale, s);
  } else if (r == "shape") {
    drawShape(dst, L, b, scale);
  } else if (r == "scene") {
    drawScene(dst, L, b, scale, seed);
  } else if (r == "spinner") {
    drawSpinner(dst, L, b);
  } else if (r == "puff") {
    drawPuff(dst, L, b);
  } else if (r == "confetti") {
    drawConfetti(dst, L, b, scale);
  } else if (r == "character") {
    drawCharacter(dst, L, b, scale);
  }
}

}  // namespace

Canvas renderPicture(const json& spec, float scale, const Settings& s) {
  const json& size = spec["size"];
  float w = size[0].get<float>(), h = size[1].get<float>();
  Canvas c(std::max(1, static_cast<int>(std::lround(w * scale))),
           std::max(1, static_cast<int>(std::lround(h * scale))));
  Box whole{0, 0, static_cast<float>(c.width()), static_cast<float>(c.height())};
  std::string recipe = spec.value("recipe", "");
  uint64_t seed = std::stoull(hashText(spec.value("path", "")), nullptr, 16);
  if (recipe == "mask") {
    json inner = spec;
    inner["recipe"] = "layers";
    drawLayer(c, inner, whole, scale, s, seed);
    c.flattenMask();
  } else {
    drawLayer(c, spec, whole, scale, s, seed);
  }
  // A cut-out: only the part of the picture inside keepBox (content units) stays, the rest is
  // transparent (a basket's front rim, drawn over what sinks into it).
  if (const json& k = spec.value("keepBox", json()); k.is_array() && k.size() == 4) {
    auto px = [&](size_t i) { return static_cast<int>(std::lround(k[i].get<float>() * scale)); };
    c.keepOnly(px(0), px(1), px(2), px(3));
  }
  return c;
}

bool savePicture(const Canvas& c, const fs::path& file) {
  std::vector<uint8_t> px = c.toRGBA8();
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), c.width(), c.height(), 32, c.width() * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (!surf) return false;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Written beside the target and renamed, so an interrupted run never leaves half a picture.
  fs::path tmp = file;
  tmp += ".part";
  std::string ext = file.extension().string();
  int rc = (ext == ".jpg" || ext == ".jpeg") ? IMG_SaveJPG(surf, tmp.string().c_str(), 90)
                                             : IMG_SavePNG(surf, tmp.string().c_str());
  SDL_FreeSurface(surf);
  if (rc != 0) {
    fs::remove(tmp, ec);
    return false;
  }
  fs::rename(tmp, file, ec);
  return !ec;
}

}  // namespace assetgen
