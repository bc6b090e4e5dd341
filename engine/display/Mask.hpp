#pragma once
// Greyscale bitmap masks: white shows, black hides, grey lets part through; everything outside
// the mask picture's rectangle is hidden. A mask is centred at (x, y) in the coordinates of the
// object that carries it (its origin is the object's position, so a group's mask is centred on
// the group's origin) and moves, turns and scales with the object. It also limits touches to
// the places where it is at least half white.
//
// Usage: obj->setMask(std::make_shared<Mask>(files, "assets/board_mask.png"));

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Changes.hpp"
#include "engine/display/Geometry.hpp"

namespace engine {

class DisplayObject;
class Files;
class Renderer;

// The coverage values of one mask picture, shared by every mask made from the same file.
struct MaskPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // luminance times alpha, row by row
  // The smallest pixel rectangle holding every pixel that is not black (empty: w = 0).
  int coveredX = 0, coveredY = 0, coveredW = 0, coveredH = 0;
  // Bilinear coverage (0..1) at a point in picture pixels; 0 outside the picture.
  float sample(float px, float py) const;
};

class Mask {
 public:
  // Loads the picture by resource name through files (the documents folder is searched too). A
  // missing or unreadable picture is reported once and leaves the mask unusable: the object then
  // draws and takes touches as if it had no mask.
  Mask(const Files& files, std::string name);

  Watched<float> x{0}, y{0};            // centre, in the object's coordinates
  Watched<float> xScale{1}, yScale{1};  // one mask pixel covers one unit at scale 1

  const std::string& name() const { return name_; }
  bool usable() const { return pixels_ && pixels_->width > 0 && pixels_->height > 0; }
  // The mask's size in units before its scale (the picture's pixel size).
  float width() const { return pixels_ ? static_cast<float>(pixels_->width) : 0; }
  float height() const { return pixels_ ? static_cast<float>(pixels_->height) : 0; }
  const MaskPixels* pixels() const { return pixels_.get(); }

  // Coverage (0..1) at a point in the object's geometry coordinates (as drawing and hitFilter use).
  float coverageAt(const DisplayObject& obj, float gx, float gy) const;
  // The mask's rectangle in the object's geometry coordinates.
  Bounds geometryBounds(const DisplayObject& obj) const;
  // The part of that rectangle where the mask is not black (empty when it is black throughout).
  Bounds coveredBounds(const DisplayObject& obj) const;
  // A touch at a geometry point reaches the object only where the mask is at least half white.
  bool hits(const DisplayObject& obj, float gx, float gy) const;

  // Forgets the loaded pictures (tests that rewrite a mask file under the same path).
  static void clearCache();

 private:
  std::string name_;
  std::shared_ptr<const MaskPixels> pixels_;
};

// Draws an object through its mask: the object is drawn into an offscreen buffer over the part of
// the target that the mask can show, the buffer's pixels are multiplied by the mask, and the
// result is composited into the target. Called by the display tree for objects with a mask.
//
// The result is kept by the renderer, per object, and drawn again as it is while what the object
// would draw (its content, its placement in pixels, its alpha) and its mask stay the same: a
// frame in which nothing changed costs one copy per masked object, and a change to one object
// redraws that object alone. Whether anything changed is read first from the display tree's
// change count and, when that moved, from a recording of what the object would draw.
void drawMasked(Renderer& r, const DisplayObject& obj, const Affine& toContent, float alpha);

}  // namespace engine
