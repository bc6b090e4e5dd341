#pragma once
// Blended copies of straight-alpha ARGB8888 pixels onto 32-bit pixels (ARGB8888, or XRGB8888
// whose top byte nothing reads), for the software renderer's unscaled copies. The results are
// those of SDL's own blended surface copy bit for bit, so frames may mix the two freely; these
// loops are several times faster on the machines we run on.

#include <cstdint>

namespace engine {

struct BlendMod {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool none() const { return (r & g & b & a) == 255; }
};

// Blends w x h pixels from src over dst; pitches in pixels. With no mod, SDL's copy for
// per-pixel alpha: each channel s * a / 256 + d * (255 - a) / 256 (each term rounded down), a
// clear pixel leaves dst and an opaque one replaces it. With a colour or alpha mod, SDL's
// general copy: the colour times the mod, the alpha times its mod, each over 255 rounded down,
// then s * a / 255 + d * (255 - a) / 255 per channel.
void blendPixels(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h, BlendMod mod);

// A rectangle of pixels, relative to the first one copied.
struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
};

// The same, where every pixel of `opaque` is known to be wholly opaque (the box may reach
// beyond the w x h copied). With no mod those pixels replace the ones beneath, which is what
// blending them gives, so they are copied row by row without reading their alpha; only the rim
// around them is blended.
void blendPixelsAround(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h,
                       BlendMod mod, PixelBox opaque);

}  // namespace engine
