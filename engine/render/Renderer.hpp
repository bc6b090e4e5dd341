#pragma once
// Draws display objects with SDL2. Every call takes a map from the object's geometry to content
// units; the viewport maps content units to pixels (the letterbox).

#include <SDL.h>

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "engine/display/Geometry.hpp"
#include "engine/render/Fonts.hpp"

namespace engine {

struct Viewport {
  float scale = 1;  // pixels per content unit
  float offsetX = 0, offsetY = 0;
  Affine toPixels() const { return Affine{scale, 0, 0, scale, offsetX, offsetY}; }
};

// The content area for a screen of a given pixel size: 640 units high, or 720 when the screen's
// long side over its short side is below 1.5, and as wide as the screen's aspect gives.
struct ContentSize {
  float width = 0, height = 0;
};
ContentSize contentSizeFor(int pixelWidth, int pixelHeight);
// Scale and offsets that show the whole content area centred in a window.
Viewport letterbox(float contentW, float contentH, int pixelW, int pixelH);

struct TextStyle {
  std::string font;
  float size = 16;
  TextAlign align = TextAlign::Left;
  float wrapWidth = 0;
};

class Renderer {
 public:
  explicit Renderer(SDL_Renderer* sdl);  // not owned
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdl() const { return sdl_; }
  void setViewport(const Viewport& v) { vp_ = v; }
  const Viewport& viewport() const { return vp_; }
  float pixelsPerUnit() const { return vp_.scale; }

  void beginFrame(Color clear);
  void endFrame();

  // Draws a picture by resource name into the box (0, 0, w, h); a missing one draws a labelled
  // placeholder. Returns false when the picture is missing.
  bool drawImage(const std::string& name, const Affine& m, float w, float h, Color tint, float alpha,
                 BlendMode blend);
  // Draws part of a texture (src in texture pixels, or all of it) into the box (0, 0, w, h).
  void drawTexture(SDL_Texture* tex, const SDL_Rect* src, const Affine& m, float w, float h, Color tint,
                   float alpha, BlendMode blend);
  void fillConvex(const std::vector<Point>& pts, const Affine& m, Color c, float alpha, BlendMode blend);
  void fillPolygon(const std::vector<Point>& pts, const Affine& m, Color c, float alpha, BlendMode blend);
  void strokePolyline(const std::vector<Point>& pts, bool closed, float width, const Affine& m, Color c,
                      float alpha, BlendMode blend, bool roundJoins = false);
  // Text in the box (0, 0, w, h), aligned within the box's width.
  void drawText(const TextStyle& style, const std::string& text, const Affine& m, float w, float h, Color c,
                float alpha, BlendMode blend);
  void drawPlaceholder(const std::string& label, const Affine& m, float w, float h, float alpha);

  void pushClip(const Bounds& content);
  void popClip();
  bool clippedOut() const;

  // A loaded picture texture, or null when the picture is missing (reported once).
  SDL_Texture* imageTexture(const std::string& name, int* w = nullptr, int* h = nullptr);
  // A texture made from a file path on disk (paint layers, captured pictures); not reported.
  SDL_Texture* fileTexture(const std::string& path);
  void forgetTexture(const std::string& key);

 private:
  void submit(const std::vector<SDL_Vertex>& v, SDL_Texture* tex, BlendMode blend);
  SDL_Color color(Color c, float alpha) const;
  struct CachedTexture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    int64_t lastUsed = 0;
  };
  SDL_Renderer* sdl_;
  Viewport vp_;
  std::unordered_map<std::string, CachedTexture> images_;
  std::unordered_map<std::string, CachedTexture> texts_;
  std::vector<SDL_Rect> clips_;
  int64_t frame_ = 0;
};

// Saves what a renderer's target shows to a PNG file.
bool saveRendererPng(SDL_Renderer* r, const std::string& path);

}  // namespace engine
