/*
 * Turns a picture into an array of coverage values and uses it to limit where an object is drawn
 * and touched. Decoded pixels are shared between masks through a cache keyed by file path. Touches
 * ask for the coverage at one point; drawing renders the object into a scratch buffer, scales it
 * by the coverage and leaves the result with the renderer for reuse. Point tests, bounds and
 * buffer scaling share one mapping, from geometry through the anchor offset to mask pixels, and
 * must change together. A mask that is not usable limits nothing.
 */
#include "engine/display/Mask.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/display/DisplayObject.hpp"
#include "engine/files/Files.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

namespace {
std::mutex cacheMutex;
// Does not lock by itself: callers hold cacheMutex for as long as they use the map.
std::map<std::string, std::shared_ptr<const MaskPixels>>& cache() {
  static std::map<std::string, std::shared_ptr<const MaskPixels>> c;
  return c;
}

std::shared_ptr<const MaskPixels> loadPixels(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return nullptr;
  // On a little-endian machine this format lays the bytes out as red, green, blue, alpha, the
  // order in which the loop below reads them.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return nullptr;
  auto out = std::make_shared<MaskPixels>();
  out->width = s->w;
  out->height = s->h;
  out->coverage.resize(static_cast<size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = row + x * 4;
      // Luminance is the coverage; a transparent part of the picture hides like black.
      int lum = (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000;
      // An opaque grey of 128 gives 128; the same grey at alpha 128 gives (128 * 128 + 127) / 255
      // = 64.
      out->coverage[static_cast<size_t>(y) * s->w + x] = static_cast<uint8_t>((lum * p[3] + 127) / 255);
    }
  }
  SDL_FreeSurface(s);
  // Starts inverted; x1 is still -1 after the scan when no pixel has any coverage.
  int x0 = out->width, y0 = out->height, x1 = -1, y1 = -1;
  for (int y = 0; y < out->height; ++y) {
    const uint8_t* row = out->coverage.data() + static_cast<size_t>(y) * out->width;
    for (int x = 0; x < out->width; ++x)
      if (row[x]) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  }
  if (x1 >= 0) {
    out->coveredX = x0, out->coveredY = y0;
    out->coveredW = x1 - x0 + 1, out->coveredH = y1 - y0 + 1;
  }
  return out;
}

// FNV-1a, for the keys of kept composites.
struct Mix {
  uint64_t h = 1469598103934665603ull;
  template <class T>
  Mix& add(const T& v) {
    // Hashes the raw bytes, so a pointer counts by its address and not by what it points to. A
    // type with padding bytes would give unstable keys.
    auto* b = reinterpret_cast<const unsigned char*>(&v);
    for (size_t i = 0; i < sizeof v; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return *this;
  }
};
}  // namespace

float MaskPixels::sample(float px, float py) const {
  // Written as a negated test so that NaN, which fails every comparison, also gives 0.
  if (width <= 0 || height <= 0 || !(px >= 0 && py >= 0 && px <= width && py <= height)) return 0;
  // Pixel centres lie at half units; clamp at the edges so the rectangle is covered to its border.
  float fx = std::clamp(px - 0.5f, 0.0f, float(width - 1)),
        fy = std::clamp(py - 0.5f, 0.0f, float(height - 1));
  int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  // On the last column or row the second pixel would lie outside the array, so it falls back to
  // the first. Elsewhere, px 2.0 gives fx 1.5, an even blend of pixels 1 and 2.
  int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
  float tx = fx - x0, ty = fy - y0;
  auto at = [&](int x, int y) { return coverage[static_cast<size_t>(y) * width + x] / 255.0f; };
  float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
  float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
  return top + (bottom - top) * ty;
}

Mask::Mask(const Files& files, std::string name) : name_(std::move(name)) {
  auto path = files.findImage(name_, 1.0f);
  if (path) {
    std::string key = path->string();
    // Held while decoding too, so two masks made at once do not load the same file twice.
    std::lock_guard<std::mutex> lock(cacheMutex);
    auto it = cache().find(key);
    if (it != cache().end()) {
      pixels_ = it->second;
    } else {
      pixels_ = loadPixels(key);
      // A failed load is not stored, so the next mask of that name tries the file again.
      if (pixels_) cache()[key] = pixels_;
    }
  }
  if (!pixels_) files.reportMissing(name_);
}

void Mask::clearCache() {
  std::lock_guard<std::mutex> lock(cacheMutex);
  // Masks hold their own shared pointers, so their pixels outlive the cache entries.
  cache().clear();
}

float Mask::coverageAt(const DisplayObject& obj, float gx, float gy) const {
  if (!usable() || xScale == 0 || yScale == 0) return 0;
  Point off = obj.anchorOffset();
  float lx = gx + off.x, ly = gy + off.y;
  // The mask's centre sits at (x, y) in the object's local coordinates. For a mask 64 wide at x 0
  // with scale 2, lx 0 reads mask column 32 and lx 32 reads column 48.
  float mx = (lx - x) / xScale + pixels_->width * 0.5f;
  float my = (ly - y) / yScale + pixels_->height * 0.5f;
  return pixels_->sample(mx, my);
}

Bounds Mask::geometryBounds(const DisplayObject& obj) const {
  Bounds b;
  if (!usable()) return b;
  Point off = obj.anchorOffset();
  // The absolute value keeps a flipped mask, with a negative scale, from giving a negative half
  // size.
  float hw = pixels_->width * std::fabs(xScale) * 0.5f, hh = pixels_->height * std::fabs(yScale) * 0.5f;
  b.add(x - hw - off.x, y - hh - off.y);
  b.add(x + hw - off.x, y + hh - off.y);
  return b;
}

Bounds Mask::coveredBounds(const DisplayObject& obj) const {
  Bounds b;
  if (!usable() || pixels_->coveredW <= 0) return b;
  Point off = obj.anchorOffset();
  // Bilinear sampling lets a covered pixel reach half a pixel further out.
  const float mx0 = pixels_->coveredX - 0.5f, my0 = pixels_->coveredY - 0.5f;
  const float mx1 = pixels_->coveredX + pixels_->coveredW + 0.5f,
              my1 = pixels_->coveredY + pixels_->coveredH + 0.5f;
  auto at = [&](float mx, float my) {
    b.add(x + (mx - pixels_->width * 0.5f) * xScale - off.x,
          y + (my - pixels_->height * 0.5f) * yScale - off.y);
  };
  // A negative scale swaps the two corners; Bounds::add sorts them out.
  at(mx0, my0);
  at(mx1, my1);
  // The extra half pixel must not pass the picture's edge, beyond which sample gives 0.
  return b.intersect(geometryBounds(obj));
}

bool Mask::hits(const DisplayObject& obj, float gx, float gy) const {
  // A mask without usable pixels lets touches through, just as drawing then ignores it.
  if (!usable()) return true;
  return coverageAt(obj, gx, gy) >= 0.5f;
}

namespace {
// Multiplies a premultiplied buffer, which covers `area` of the target, by the mask, and returns
// the rectangle of the buffer that still holds any paint.
SDL_Rect applyMask(SDL_Surface* pixels, const SDL_Rect& area, const Affine& toPixels,
                   const DisplayObject& obj, const Mask& mask) {
  // Walk the buffer in mask pixels: one inverse map, stepped per pixel and per row.
  Affine inv = toPixels.inverse();
  Point off = obj.anchorOffset();
  const MaskPixels& mp = *mask.pixels();
  const float kx = 1.0f / mask.xScale, ky = 1.0f / mask.yScale;
  // The formula of coverageAt with its constant parts gathered, so each pixel costs a
  // multiplication and an addition or less.
  const float cx = mp.width * 0.5f - mask.x * kx + off.x * kx,
              cy = mp.height * 0.5f - mask.y * ky + off.y * ky;
  const float stepX = inv.a * kx, stepY = inv.b * ky;  // mask movement per buffer pixel to the right
  // The usual case, a mask drawn at one pixel per pixel on pixel centres, reads the mask directly.
  Point first = inv.apply(area.x + 0.5f, area.y + 0.5f);
  const float mx0 = first.x * kx + cx, my0 = first.y * ky + cy;
  // Holds when one buffer pixel right or down is one mask pixel right or down and the centres
  // coincide; blending would then return the stored value anyway.
  const bool direct = std::fabs(stepX - 1) < 1e-4f && std::fabs(stepY) < 1e-4f &&
                      std::fabs(inv.c * kx) < 1e-4f && std::fabs(inv.d * ky - 1) < 1e-4f &&
                      std::fabs(mx0 - std::floor(mx0) - 0.5f) < 1e-3f &&
                      std::fabs(my0 - std::floor(my0) - 0.5f) < 1e-3f;
  int x0 = area.w, y0 = area.h, x1 = -1, y1 = -1;
  for (int j = 0; j < area.h; ++j) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + j * pixels->pitch);
    // Each row starts from the full map again, so rounding errors from the repeated steps do not
    // build up down the buffer.
    Point g = inv.apply(area.x + 0.5f, area.y + j + 0.5f);
    float mx = g.x * kx + cx, my = g.y * ky + cy;
    const uint8_t* maskRow = nullptr;
    int mxi = 0;
    if (direct) {
      int myi = static_cast<int>(std::floor(my));
      mxi = static_cast<int>(std::floor(mx));
      if (myi >= 0 && myi < mp.height) maskRow = mp.coverage.data() + static_cast<size_t>(myi) * mp.width;
    }
    int first = -1, last = -1;
    for (int i = 0; i < area.w; ++i, mx += stepX, my += stepY) {
      Uint32 p = row[i];
      // A fully transparent pixel has nothing to scale and must not widen the returned rectangle.
      if ((p >> 24) == 0) continue;
      Uint32 k;
      if (direct) {
        int at = mxi + i;
        k = (maskRow && at >= 0 && at < mp.width) ? maskRow[at] : 0;
        // Makes full coverage exact: 255 becomes 256, and multiplying by 256 and shifting by 8
        // leaves a channel unchanged, while 127 stays 127.
        k += k >> 7;  // 0..256
      } else {
        float c = mp.sample(mx, my);
        k = c >= 0.999f ? 256 : static_cast<Uint32>(c * 256.0f);
      }
      if (k < 256) {
        if (k == 0) {
          row[i] = 0;
          continue;
        }
        // The buffer is premultiplied, so every channel scales alike.
        p = (((p >> 24) * k >> 8) << 24) | ((((p >> 16) & 255) * k >> 8) << 16) |
            ((((p >> 8) & 255) * k >> 8) << 8) | ((p & 255) * k >> 8);
        row[i] = p;
        // Scaling can round a faint pixel down to nothing: alpha 1 at k 129 gives 129 >> 8 = 0.
        if ((p >> 24) == 0) continue;
      }
      if (first < 0) first = i;
      last = i;
    }
    if (first >= 0) {
      x0 = std::min(x0, first), x1 = std::max(x1, last);
      y0 = std::min(y0, j), y1 = j;
    }
  }
  if (x1 < 0) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}
}  // namespace

void drawMasked(Renderer& r, const DisplayObject& obj, const Affine& m, float alpha) {
  const Mask* mask = obj.mask().get();
  if (!mask || !mask->usable()) {
    obj.draw(r, m, alpha);
    return;
  }
  // The cheap ways out come first, before the scratch buffer or the kept pixels are touched.
  if (r.clippedOut()) return;
  Bounds shown = mask->coveredBounds(obj);
  Bounds own = obj.localBounds();
  if (own.empty() || shown.empty()) return;
  shown = shown.intersect(own);
  if (shown.empty()) return;
  const Viewport& vp = r.viewport();
  Affine toPixels = vp.toPixels() * m;
  Bounds px = toPixels.map(shown);
  // Rounded outward so that partly covered edge pixels are kept: 10.3 to 20.2 becomes x 10 and
  // width 11.
  SDL_Rect want{static_cast<int>(std::floor(px.xMin)), static_cast<int>(std::floor(px.yMin)), 0, 0};
  want.w = static_cast<int>(std::ceil(px.xMax)) - want.x;
  want.h = static_cast<int>(std::ceil(px.yMax)) - want.y;
  // The whole of the object on the target is kept, not only what the clip lets through now, so
  // that the kept pixels serve every clip (the window's partial redraws, a scrolling strip).
  SDL_Rect whole = r.outputArea(), area, reach = r.drawableArea(), seen;
  if (want.w <= 0 || want.h <= 0 || !SDL_IntersectRect(&want, &whole, &area)) return;
  if (!SDL_IntersectRect(&area, &reach, &seen)) return;

  // Shifts the view so that the target pixel (area.x, area.y) becomes the buffer's (0, 0); the
  // object is then drawn with its usual matrix.
  const Viewport bufferVp{vp.scale, vp.offsetX - area.x, vp.offsetY - area.y};
  Renderer::KeptPixels& kept = r.keptPixels(&obj);
  // Everything that decides the pixels besides what the object draws: its map to the buffer's
  // pixels, the buffer's size, the alpha and the mask.
  const Affine toBuffer = bufferVp.toPixels() * m;
  // The map is relative to the buffer, so a move by whole pixels can leave this key unchanged and
  // the kept pixels are just drawn elsewhere.
  Mix placement;
  placement.add(toBuffer.a).add(toBuffer.b).add(toBuffer.c).add(toBuffer.d).add(toBuffer.tx).add(toBuffer.ty);
  placement.add(area.w).add(area.h).add(alpha).add(mask).add(mask->pixels());
  placement.add(mask->x.get()).add(mask->y.get()).add(mask->xScale.get()).add(mask->yScale.get());
  // Read before drawing, so a change marked while the object draws is noticed on the next call.
  const uint64_t changes = displayChangeCount();
  uint64_t signature = 0;
  // If nothing in the process has changed and the placement matches, even the signature of the
  // drawing need not be worked out again.
  if (kept.signature && kept.placement == placement.h && kept.changes == changes) {
    signature = kept.signature;
  } else {
    uint64_t drawn =
        r.scratch().signature(area.w, area.h, bufferVp, [&](Renderer& b) { obj.draw(b, m, alpha); });
    // The lowest bit is forced on because 0 stands for "no signature" and leads to a rebuild.
    if (drawn) signature = Mix{placement}.add(drawn).h | 1;
  }
  if (!signature || signature != kept.signature) {
    OffscreenTarget& target = r.scratch();
    Renderer* buffer = target.begin(area.w, area.h, bufferVp);
    if (!buffer) return;
    // Calls draw directly: drawObject would see the mask and come straight back here.
    obj.draw(*buffer, m, alpha);
    SDL_Surface* pixels = target.end();
    SDL_Rect part = applyMask(pixels, area, toPixels, obj, *mask);
    // Must follow applyMask, which scales all channels alike and so relies on premultiplied
    // colour.
    unpremultiply(pixels);
    r.keepPixels(kept, pixels, part, signature);
  }
  kept.placement = placement.h;
  // The change count starts at 1, so a stored 0 cannot pass for a current count.
  kept.changes = signature ? changes : 0;
  r.drawKeptPixels(kept, area.x, area.y);
}

}  // namespace engine
