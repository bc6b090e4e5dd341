#pragma once
// A layer that can be painted into: an object painted into it is drawn once into the layer's
// pixels and then dropped, so the layer holds pixels and no objects. Brush dabs, lines and
// pictures go in this way; the layer is then drawn like a picture of its size (tint, alpha,
// blending, masks).
//
// The pixels live in memory (not in a texture of one renderer), so a layer draws in any
// renderer: the screen, a capture, a masked group's buffer, a headless test. Only the part
// that has been painted is stored: the stored rectangle grows as paint lands, so an empty
// layer of a full board costs nothing and a short stroke costs its own bounding box.
//
// Paint is composited when the layer is next drawn (or read), so hundreds of dabs painted
// during one touch event go in together.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/display/DisplayObject.hpp"

namespace engine {

class Files;
class Fonts;

class PaintLayer : public DisplayObject {
 public:
  // A w x h layer (units) that keeps pixelsPerUnit pixels per unit (pass the renderer's
  // pixelsPerUnit() for screen-sharp paint). Paint composited outside a draw finds its pictures
  // and fonts through files and fonts (the engine's), which must outlive the layer.
  PaintLayer(const Files& files, Fonts& fonts, float w, float h, float pixelsPerUnit = 1);
  ~PaintLayer() override;
  const char* typeName() const override { return "paintLayer"; }

  // Paints an object into the layer. Its position and transform are in the layer's coordinates
  // (origin at the layer's position, like a group's children); what falls outside the layer is
  // cut off. The layer keeps the object only until it is composited; an object that is in a
  // group is taken out of it.
  void paint(ObjectPtr obj);
  // Empties the layer and lets go of its pixels.
  void clear();
  // Composites waiting paint now; painting a layer never needs it, reading its pixels does it.
  void flush();

  float pixelsPerUnit() const { return density_; }
  // The stored pixel rectangle, in layer pixels from the layer's top-left corner (empty: w = 0).
  SDL_Rect pixelBounds() const;
  // The same in the layer's coordinates.
  Bounds paintedBounds() const;
  size_t storedBytes() const;
  // The colour at a point in the layer's coordinates (straight alpha; transparent where unpainted).
  Color pixelAt(float lx, float ly);

  Watched<Color> tint{Color{1, 1, 1, 1}};
  void setFillColor(Color c) { tint = c; }
  void setWidth(float) override {}  // a layer keeps the size it was made with
  void setHeight(float) override {}

  void draw(Renderer& r, const Affine& toContent, float alpha) const override;
  void dumpFields(nlohmann::json& j) const override;

 private:
  void composite(Renderer* painter) const;
  SDL_Rect pendingRect(const DisplayObject& o) const;
  SDL_Surface* straightPixels() const;

  const Files& files_;
  Fonts& fonts_;
  float density_;
  int pixelW_, pixelH_;
  // Pixels (premultiplied ARGB8888) covering rect_ of the layer; null while nothing is stored.
  mutable SDL_Surface* pixels_ = nullptr;
  mutable SDL_Rect rect_{0, 0, 0, 0};
  mutable std::vector<ObjectPtr> pending_;
  mutable SDL_Rect pendingRect_{0, 0, 0, 0};
  mutable uint64_t version_ = 0;
  mutable SDL_Surface* straight_ = nullptr;  // straight-alpha copy for uploading, of version_
  mutable uint64_t straightVersion_ = 0;
};

using PaintLayerPtr = std::shared_ptr<PaintLayer>;

}  // namespace engine
