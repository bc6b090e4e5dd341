#include "engine/render/Renderer.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/files/Files.hpp"
#include "engine/render/Blend.hpp"

namespace engine {

ContentSize contentSizeFor(int pixelWidth, int pixelHeight) {
  float longSide = static_cast<float>(std::max(pixelWidth, pixelHeight));
  float shortSide = static_cast<float>(std::max(1, std::min(pixelWidth, pixelHeight)));
  float ratio = longSide / shortSide;
  float h = ratio < 1.5f ? 720.0f : 640.0f;
  return {h * ratio, h};
}

Viewport letterbox(float contentW, float contentH, int pixelW, int pixelH) {
  Viewport v;
  if (contentW <= 0 || contentH <= 0) return v;
  v.scale = std::min(pixelW / contentW, pixelH / contentH);
  v.offsetX = (pixelW - contentW * v.scale) * 0.5f;
  v.offsetY = (pixelH - contentH * v.scale) * 0.5f;
  return v;
}

Renderer::Renderer(SDL_Renderer* sdl, const Files& files, Fonts& fonts, SDL_Surface* target)
    : target_(target), sdl_(sdl), files_(files), fonts_(fonts) {
  SDL_RendererInfo info{};
  software_ = sdl_ && SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void Renderer::release(CachedTexture& ct) {
  if (ct.page >= 0 && size_t(ct.page) < pages_.size()) {
    AtlasPage& pg = pages_[size_t(ct.page)];
    if (--pg.pictures <= 0) {
      // Its room is used again. The gathered triangles are sent by every caller before letting
      // go, and SDL sends its own queue before new pixels reach a texture it draws from.
      pg.pictures = 0;
      pg.shelves.clear();
      pg.top = 0;
    }
  }
  if (ct.tex) SDL_DestroyTexture(ct.tex);
  if (ct.pixels) SDL_FreeSurface(ct.pixels);
  for (auto& s : ct.sized)
    if (s.tex) SDL_DestroyTexture(s.tex);
  ct = CachedTexture{};
}

Renderer::~Renderer() {
  for (auto& [k, t] : images_) release(t);
  for (auto& [k, t] : texts_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  for (auto& [k, t] : owned_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  for (auto& pg : pages_)
    if (pg.tex) SDL_DestroyTexture(pg.tex);
  for (auto& [k, t] : kept_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  for (auto& [k, g] : growing_)
    if (g.layer.tex) SDL_DestroyTexture(g.layer.tex);
}

namespace {
// FNV-1a over the bytes of each value mixed in.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  Hasher& bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return *this;
  }
  template <class T>
  Hasher& add(const T& v) {
    return bytes(&v, sizeof v);
  }
  Hasher& add(const std::string& s) { return add(s.size()).bytes(s.data(), s.size()); }
  Hasher& add(const Affine& m) { return add(m.a).add(m.b).add(m.c).add(m.d).add(m.tx).add(m.ty); }
  Hasher& add(const Color& c) { return add(c.r).add(c.g).add(c.b).add(c.a); }
};

// The pixel box of (0, 0, w, h) under p.
void boxOf(const Affine& p, float w, float h, float& x0, float& y0, float& x1, float& y1) {
  Point q[4] = {p.apply(0, 0), p.apply(w, 0), p.apply(w, h), p.apply(0, h)};
  x0 = x1 = q[0].x, y0 = y1 = q[0].y;
  for (const Point& c : q) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
}
}  // namespace

void Renderer::clearTarget(Color clear) {
  flushBatch();
  clips_.clear();
  SDL_RenderSetClipRect(sdl_, nullptr);
  // The fills below are opaque: without this they would take the blend mode the last shape left,
  // and the software renderer blends a fill pixel by pixel even when it is opaque.
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  // The content area itself gets the background colour; outside it the letterbox bars stay black.
  // Without bars the area is the whole target, and one fill does (in software each is a pass
  // over every pixel of the frame). Bars under half a pixel wide are the rounding of a content
  // size made from the window's own shape, not bars.
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(sdl_, &pw, &ph);
  SDL_FRect area{0, 0, float(pw), float(ph)};
  if (vp_.offsetX >= 0.5f || vp_.offsetY >= 0.5f) {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    area = {vp_.offsetX, vp_.offsetY, pw - 2 * vp_.offsetX, ph - 2 * vp_.offsetY};
  }
  SDL_SetRenderDrawColor(sdl_, Uint8(clear.r * 255), Uint8(clear.g * 255), Uint8(clear.b * 255), 255);
  SDL_RenderFillRectF(sdl_, &area);
}

void Renderer::beginFrame(Color clear) {
  ++frame_;
  recording_ = false;
  updateLayers();
  clearTarget(clear);
}

void Renderer::beginRecord(Color clear) {
  flushBatch();
  ++frame_;
  updateLayers();
  recording_ = true;
  records_.clear();
  clips_.clear();
  SDL_RenderSetClipRect(sdl_, nullptr);
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(sdl_, &pw, &ph);
  // The clear: the background colour, the letterbox and the target's size.
  Hasher h;
  h.add(clear).add(vp_.scale).add(vp_.offsetX).add(vp_.offsetY).add(pw).add(ph);
  records_.push_back({h.h, SDL_Rect{0, 0, pw, ph}});
}

std::vector<DrawRecord> Renderer::endRecord() {
  recording_ = false;
  clips_.clear();
  return std::move(records_);
}

void Renderer::beginPass(Color clear, const SDL_Rect& area) {
  flushBatch();
  recording_ = false;
  SDL_RenderSetClipRect(sdl_, &area);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);  // opaque fills, as in clearTarget
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderFillRect(sdl_, &area);  // a clear that keeps to the clip
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(sdl_, &pw, &ph);
  SDL_FRect content{vp_.offsetX, vp_.offsetY, pw - 2 * vp_.offsetX, ph - 2 * vp_.offsetY};
  SDL_SetRenderDrawColor(sdl_, Uint8(clear.r * 255), Uint8(clear.g * 255), Uint8(clear.b * 255), 255);
  SDL_RenderFillRectF(sdl_, &content);
  // Every clip pushed in this pass lies within the area.
  clips_.assign(1, area);
}

void Renderer::record(uint64_t hash, float x0, float y0, float x1, float y1) {
  SDL_Rect reach = drawableArea();
  // A pixel of margin: edges are rounded and sampled either way.
  int ix0 = std::max(reach.x, static_cast<int>(std::floor(x0)) - 1);
  int iy0 = std::max(reach.y, static_cast<int>(std::floor(y0)) - 1);
  int ix1 = std::min(reach.x + reach.w, static_cast<int>(std::ceil(x1)) + 1);
  int iy1 = std::min(reach.y + reach.h, static_cast<int>(std::ceil(y1)) + 1);
  if (ix1 <= ix0 || iy1 <= iy0) return;
  Hasher h;
  h.add(hash).add(reach.x).add(reach.y).add(reach.w).add(reach.h);
  records_.push_back({h.h, SDL_Rect{ix0, iy0, ix1 - ix0, iy1 - iy0}});
}

std::vector<SDL_Rect> Renderer::changedAreas(const std::vector<DrawRecord>& before,
                                             const std::vector<DrawRecord>& after, size_t maxAreas) {
  std::vector<SDL_Rect> areas;
  auto dirty = [&](const SDL_Rect& r) {
    if (r.w > 0 && r.h > 0) areas.push_back(r);
  };
  // An order-keeping match of the two lists: at a mismatch the nearer of the two ways to meet
  // again is taken (old calls gone, or new calls come). Matched calls keep their order, so a
  // pixel that no unmatched call reaches sees the same calls in the same order in both frames.
  constexpr size_t kLookAhead = 64;
  auto seek = [](const std::vector<DrawRecord>& in, size_t from, const DrawRecord& r) {
    for (size_t k = from; k < in.size() && k <= from + kLookAhead; ++k)
      if (in[k] == r) return k - from;
    return SIZE_MAX;
  };
  size_t i = 0, j = 0;
  while (i < before.size() && j < after.size()) {
    if (before[i] == after[j]) {
      ++i, ++j;
      continue;
    }
    size_t gone = seek(before, i + 1, after[j]);  // old calls before the new one shows again
    size_t come = seek(after, j + 1, before[i]);  // new calls before the old one shows again
    if (gone != SIZE_MAX && (come == SIZE_MAX || gone <= come)) {
      for (size_t n = 0; n <= gone; ++n) dirty(before[i++].area);
    } else if (come != SIZE_MAX) {
      for (size_t n = 0; n <= come; ++n) dirty(after[j++].area);
    } else {
      dirty(before[i++].area);
      dirty(after[j++].area);
    }
  }
  for (; i < before.size(); ++i) dirty(before[i].area);
  for (; j < after.size(); ++j) dirty(after[j].area);

  // Overlapping or touching areas are merged, then the closest pairs until few enough remain.
  auto unite = [](const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
  };
  auto area = [](const SDL_Rect& r) { return int64_t(r.w) * r.h; };
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t a = 0; a < areas.size() && !merged; ++a)
      for (size_t b = a + 1; b < areas.size() && !merged; ++b) {
        SDL_Rect grown{areas[a].x - 1, areas[a].y - 1, areas[a].w + 2, areas[a].h + 2};
        if (SDL_HasIntersection(&grown, &areas[b])) {
          areas[a] = unite(areas[a], areas[b]);
          areas.erase(areas.begin() + static_cast<long>(b));
          merged = true;
        }
      }
  }
  while (areas.size() > std::max<size_t>(1, maxAreas)) {
    size_t ba = 0, bb = 1;
    int64_t best = INT64_MAX;
    for (size_t a = 0; a < areas.size(); ++a)
      for (size_t b = a + 1; b < areas.size(); ++b) {
        int64_t cost = area(unite(areas[a], areas[b])) - area(areas[a]) - area(areas[b]);
        if (cost < best) best = cost, ba = a, bb = b;
      }
    areas[ba] = unite(areas[ba], areas[bb]);
    areas.erase(areas.begin() + static_cast<long>(bb));
  }
  return areas;
}

void Renderer::endFrame() {
  flushBatch();
  for (auto it = images_.begin(); it != images_.end();) {
    CachedTexture& ct = it->second;
    std::erase_if(ct.sized, [this](SizedTexture& s) {
      if (frame_ - s.frame <= kKeepFrames) return false;
      SDL_DestroyTexture(s.tex);
      return true;
    });
    // In software a picture drawn only through its sized copies needs neither its full-size
    // texture nor its decoded pixels; either comes back from the file when asked for.
    if ((software_ || ct.page >= 0) && !ct.file && ct.tex && frame_ - ct.texUsed > kKeepFrames) {
      SDL_DestroyTexture(ct.tex);
      ct.tex = nullptr;
    }
    if (ct.pixels && frame_ - ct.pixelsUsed > kKeepFrames) {
      SDL_FreeSurface(ct.pixels);
      ct.pixels = nullptr;
    }
    // A picture not drawn for a while is let go whole, and after a screen went, every picture
    // that the frame after it did not draw.
    if (frame_ - ct.lastUsed > kForgetFrames || (releasePending_ && ct.lastUsed < frame_)) {
      release(ct);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
  // Kept composites of objects that are no longer drawn go the same way, and with a screen.
  for (auto it = kept_.begin(); it != kept_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames || (releasePending_ && it->second.lastUsed < frame_)) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = kept_.erase(it);
    } else {
      ++it;
    }
  }
  releasePending_ = false;
  // A growing line's layer goes as soon as a frame does not draw the line: it is gone, hidden or
  // done with, and one frame drawn whole makes the layer again.
  for (auto it = growing_.begin(); it != growing_.end();) {
    if (it->second.lastUsed < frame_) {
      if (it->second.layer.tex) SDL_DestroyTexture(it->second.layer.tex);
      it = growing_.erase(it);
    } else {
      ++it;
    }
  }
  // Pixels of objects that are no longer drawn (an undone stroke, a removed layer) are let go.
  for (auto it = owned_.begin(); it != owned_.end();) {
    if (frame_ - it->second.lastUsed > 60) {
      texVersions_.erase(it->second.tex);
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = owned_.erase(it);
    } else {
      ++it;
    }
  }
  // Text textures not drawn for a while are dropped so that changing texts do not pile up.
  if (texts_.size() > 256) {
    for (auto it = texts_.begin(); it != texts_.end();) {
      if (frame_ - it->second.lastUsed > 60) {
        SDL_DestroyTexture(it->second.tex);
        it = texts_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

SDL_Color Renderer::color(Color c, float alpha) const {
  auto q = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return SDL_Color{q(c.r), q(c.g), q(c.b), q(c.a * alpha)};
}

static SDL_BlendMode sdlBlend(BlendMode b) {
  return b == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

bool Renderer::clippedOut() const {
  return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0);
}

bool Renderer::offTarget(float x0, float y0, float x1, float y1) const {
  SDL_Rect area = drawableArea();
  return x1 <= area.x || y1 <= area.y || x0 >= area.x + area.w || y0 >= area.y + area.h;
}

bool Renderer::boxCoversTarget(const Affine& m, float w, float h) const {
  Affine p = vp_.toPixels() * m;
  if (!p.axisAligned()) return false;
  Point a = p.apply(0, 0), b = p.apply(w, h);
  SDL_Rect area = drawableArea();
  if (area.w <= 0 || area.h <= 0) return false;
  return std::min(a.x, b.x) <= area.x && std::min(a.y, b.y) <= area.y &&
         std::max(a.x, b.x) >= area.x + area.w && std::max(a.y, b.y) >= area.y + area.h;
}

std::vector<SDL_Vertex> Renderer::clipTriangles(const std::vector<SDL_Vertex>& v, const SDL_Rect& area) {
  std::vector<SDL_Vertex> out;
  const float lo[2] = {float(area.x), float(area.y)};
  const float hi[2] = {float(area.x + area.w), float(area.y + area.h)};
  auto lerp = [](const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    SDL_Vertex r = a;
    r.position.x = a.position.x + (b.position.x - a.position.x) * t;
    r.position.y = a.position.y + (b.position.y - a.position.y) * t;
    r.tex_coord.x = a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t;
    r.tex_coord.y = a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t;
    return r;
  };
  auto coord = [](const SDL_Vertex& q, int axis) { return axis == 0 ? q.position.x : q.position.y; };
  for (size_t t = 0; t + 2 < v.size(); t += 3) {
    std::vector<SDL_Vertex> poly = {v[t], v[t + 1], v[t + 2]}, next;
    // One edge of the area at a time: keep what lies inside it, with the crossing points.
    for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
      const int axis = edge % 2;
      const bool low = edge < 2;
      const float limit = low ? lo[axis] : hi[axis];
      auto inside = [&](const SDL_Vertex& q) {
        return low ? coord(q, axis) >= limit : coord(q, axis) <= limit;
      };
      next.clear();
      for (size_t i = 0; i < poly.size(); ++i) {
        const SDL_Vertex& a = poly[i];
        const SDL_Vertex& b = poly[(i + 1) % poly.size()];
        const bool ina = inside(a), inb = inside(b);
        if (ina) next.push_back(a);
        if (ina != inb) {
          const float da = coord(a, axis) - limit, db = coord(b, axis) - limit;
          next.push_back(lerp(a, b, da / (da - db)));
        }
      }
      poly.swap(next);
    }
    for (size_t i = 1; i + 1 < poly.size(); ++i) out.insert(out.end(), {poly[0], poly[i], poly[i + 1]});
  }
  return out;
}

bool Renderer::fillOpaqueBox(const std::vector<SDL_Vertex>& v, float x0, float y0, float x1, float y1) {
  // Two triangles of one opaque colour with every corner on the box's edges' corners: the
  // software renderer draws such a pair as a filled rectangle, but always blended, pixel by
  // pixel, even when opaque (a full-screen backdrop costs milliseconds so). Filled unblended the
  // pixels are the same.
  if (v.size() != 6) return false;
  const SDL_Color c = v[0].color;
  for (const SDL_Vertex& q : v) {
    if (q.color.r != c.r || q.color.g != c.g || q.color.b != c.b || q.color.a != 255) return false;
    if ((q.position.x != x0 && q.position.x != x1) || (q.position.y != y0 && q.position.y != y1))
      return false;
  }
  // Each triangle holds three of the four corners, and the corners they leave out are opposite
  // ones: then they are the two halves of the box on either side of one diagonal.
  auto corner = [&](const SDL_Vertex& q) {
    return (q.position.x == x1 ? 1 : 0) | (q.position.y == y1 ? 2 : 0);
  };
  int missing[2] = {-1, -1};
  for (int t = 0; t < 2; ++t) {
    int mask = 0;
    for (int k = 0; k < 3; ++k) mask |= 1 << corner(v[size_t(t * 3 + k)]);
    for (int k = 0; k < 4; ++k)
      if (mask == (15 & ~(1 << k))) missing[t] = k;
    if (missing[t] < 0) return false;
  }
  if ((missing[0] ^ missing[1]) != 3) return false;
  SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, 255);
  SDL_RenderFillRectF(sdl_, &r);
  return true;
}

void Renderer::submit(const std::vector<SDL_Vertex>& v, SDL_Texture* tex, BlendMode blend) {
  if (v.empty() || clippedOut()) return;
  float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
  for (const auto& q : v) {
    x0 = std::min(x0, q.position.x), x1 = std::max(x1, q.position.x);
    y0 = std::min(y0, q.position.y), y1 = std::max(y1, q.position.y);
  }
  if (offTarget(x0, y0, x1, y1)) return;
  if (recording_) {
    Hasher hh;
    hh.bytes(v.data(), v.size() * sizeof(SDL_Vertex)).add(tex).add(blend);
    record(hh.h, x0, y0, x1, y1);
    return;
  }
  if (!software_) {
    queueTriangles(v.data(), v.size(), tex, blend);
    return;
  }
  if (!tex && blend == BlendMode::Normal && fillOpaqueBox(v, x0, y0, x1, y1)) return;
  if (tex) SDL_SetTextureBlendMode(tex, sdlBlend(blend));
  SDL_SetRenderDrawBlendMode(sdl_, sdlBlend(blend));
  // SDL's software renderer reads outside a texture for textured triangles that reach beyond
  // the target (a turned picture larger than the screen crashed it): they are cut to the
  // drawable area first.
  if (tex) {
    SDL_Rect area = drawableArea();
    if (x0 < area.x || y0 < area.y || x1 > area.x + area.w || y1 > area.y + area.h) {
      std::vector<SDL_Vertex> cut = clipTriangles(v, area);
      if (!cut.empty()) SDL_RenderGeometry(sdl_, tex, cut.data(), static_cast<int>(cut.size()), nullptr, 0);
      return;
    }
  }
  SDL_RenderGeometry(sdl_, tex, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void Renderer::queueTriangles(const SDL_Vertex* v, size_t n, SDL_Texture* tex, BlendMode blend) {
  if (!batch_.empty() && (tex != batchTex_ || blend != batchBlend_)) flushBatch();
  batchTex_ = tex;
  batchBlend_ = blend;
  batch_.insert(batch_.end(), v, v + n);
}

void Renderer::flushBatch() {
  if (batch_.empty()) return;
  if (batchTex_) SDL_SetTextureBlendMode(batchTex_, sdlBlend(batchBlend_));
  SDL_SetRenderDrawBlendMode(sdl_, sdlBlend(batchBlend_));
  SDL_RenderGeometry(sdl_, batchTex_, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
  batch_.clear();
  batchTex_ = nullptr;
}

SDL_Texture* Renderer::makeTexture(SDL_Surface* s) {
  if (!software_ || !s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s))
    return SDL_CreateTextureFromSurface(sdl_, s);
  SDL_Texture* tex =
      SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
  if (!tex) return SDL_CreateTextureFromSurface(sdl_, s);
  SDL_UpdateTexture(tex, nullptr, s->pixels, s->pitch);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  return tex;
}

SDL_Surface* Renderer::targetSurface() const {
  if (!software_) return nullptr;
  if (target_) return target_;
  SDL_Window* w = SDL_RenderGetWindow(sdl_);
  return w ? SDL_GetWindowSurface(w) : nullptr;
}

bool Renderer::blendUnscaled(SDL_Texture* tex, const SDL_Rect& s, int x, int y, SDL_Color mod,
                             const SDL_Rect* opaque) {
  if (!software_) return false;
  Uint32 format = 0;
  int access = 0;
  if (SDL_QueryTexture(tex, &format, &access, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
      access != SDL_TEXTUREACCESS_STREAMING)
    return false;
  void* px = nullptr;
  int pitch = 0;
  // A software texture's lock hands out its own pixels; nothing is copied or uploaded.
  if (SDL_LockTexture(tex, nullptr, &px, &pitch) != 0) return false;
  const bool done = blendPixelsAt(static_cast<const uint32_t*>(px), pitch / 4, s, x, y, mod, opaque);
  SDL_UnlockTexture(tex);
  return done;
}

bool Renderer::blendPixelsAt(const uint32_t* px, int pitch, const SDL_Rect& s, int x, int y, SDL_Color mod,
                             const SDL_Rect* opaque) {
  SDL_Surface* t = targetSurface();
  if (!t || SDL_MUSTLOCK(t) ||
      (t->format->format != SDL_PIXELFORMAT_ARGB8888 && t->format->format != SDL_PIXELFORMAT_RGB888))
    return false;
  // What SDL's copy reaches: the destination box within the clip and the target.
  SDL_Rect area = drawableArea(), box{x, y, s.w, s.h}, cut;
  const SDL_Rect whole{0, 0, t->w, t->h};
  if (!SDL_IntersectRect(&area, &whole, &area) || !SDL_IntersectRect(&box, &area, &cut)) return true;
  // Whatever SDL still holds to draw comes first.
  SDL_RenderFlush(sdl_);
  const uint32_t* from = px + (s.y + cut.y - y) * pitch + (s.x + cut.x - x);
  auto* to = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(t->pixels) + cut.y * t->pitch) + cut.x;
  const BlendMod m{mod.r, mod.g, mod.b, mod.a};
  if (opaque)
    blendPixelsAround(
        from, pitch, to, t->pitch / 4, cut.w, cut.h, m,
        PixelBox{opaque->x - (s.x + cut.x - x), opaque->y - (s.y + cut.y - y), opaque->w, opaque->h});
  else
    blendPixels(from, pitch, to, t->pitch / 4, cut.w, cut.h, m);
  return true;
}

namespace {
bool allOpaque(SDL_Surface* s) {
  if (!s || !s->format->Amask) return s != nullptr;
  if (SDL_MUSTLOCK(s)) return false;
  const Uint32 amask = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & amask) != amask) return false;
  }
  return true;
}
}  // namespace

namespace {
// The largest rectangle of wholly opaque pixels through the middle row's longest opaque run,
// grown up and down while every pixel under the run stays opaque; empty when it would save
// little (under half the picture or a few thousand pixels).
SDL_Rect opaqueCore(SDL_Surface* s) {
  SDL_Rect none{0, 0, 0, 0};
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s) || s->w < 16 || s->h < 16)
    return none;
  const Uint32 amask = s->format->Amask;
  auto row = [s](int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
  };
  const int mid = s->h / 2;
  int bestL = 0, bestLen = 0;
  for (int x = 0, run = 0; x <= s->w; ++x) {
    if (x < s->w && (row(mid)[x] & amask) == amask) {
      ++run;
      continue;
    }
    if (run > bestLen) bestLen = run, bestL = x - run;
    run = 0;
  }
  if (bestLen == 0) return none;
  auto full = [&](int y) {
    const Uint32* r = row(y);
    for (int x = bestL; x < bestL + bestLen; ++x)
      if ((r[x] & amask) != amask) return false;
    return true;
  };
  int top = mid, bottom = mid + 1;
  while (top > 0 && full(top - 1)) --top;
  while (bottom < s->h && full(bottom)) ++bottom;
  SDL_Rect core{bestL, top, bestLen, bottom - top};
  const int64_t area = int64_t(core.w) * core.h;
  if (area < 4096 || area * 2 < int64_t(s->w) * s->h) return none;
  return core;
}
}  // namespace

bool Renderer::placeInAtlas(SDL_Surface* s, CachedTexture& ct) {
  if (software_ || !s || s->w > kAtlasPictureMax || s->h > kAtlasPictureMax ||
      s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s))
    return false;
  const int cw = s->w + 2, ch = s->h + 2;
  // The first shelf it fits on without wasting much height, else a new shelf, else a new page.
  auto findRoom = [&](AtlasPage& pg, int& x, int& y) {
    for (auto& sh : pg.shelves)
      if (ch <= sh.h && ch * 4 >= sh.h * 3 && sh.used + cw <= kPageSize) {
        x = sh.used, y = sh.y, sh.used += cw;
        return true;
      }
    if (pg.top + ch > kPageSize) return false;
    pg.shelves.push_back({pg.top, ch, cw});
    x = 0, y = pg.top;
    pg.top += ch;
    return true;
  };
  int x = 0, y = 0;
  size_t page = 0;
  while (page < pages_.size() && !findRoom(pages_[page], x, y)) ++page;
  if (page == pages_.size()) {
    if (pages_.size() >= kMaxPages) return false;
    AtlasPage pg;
    pg.tex =
        SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    if (!pg.tex) return false;
    pages_.push_back(std::move(pg));
    if (!findRoom(pages_.back(), x, y)) return false;
  }
  // The cell: the picture with its outermost pixels repeated once on every side.
  std::vector<Uint32> cell(size_t(cw) * ch);
  for (int cy = 0; cy < ch; ++cy) {
    const int sy = std::clamp(cy - 1, 0, s->h - 1);
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + sy * s->pitch);
    for (int cx = 0; cx < cw; ++cx) cell[size_t(cy) * cw + cx] = row[std::clamp(cx - 1, 0, s->w - 1)];
  }
  const SDL_Rect at{x, y, cw, ch};
  if (SDL_UpdateTexture(pages_[page].tex, &at, cell.data(), cw * 4) != 0) return false;
  ++pages_[page].pictures;
  ct.page = static_cast<int>(page);
  ct.inPage = SDL_Rect{x + 1, y + 1, s->w, s->h};
  return true;
}

Renderer::CachedTexture* Renderer::loadImage(const std::string& name) {
  auto it = images_.find(name);
  if (it != images_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  CachedTexture ct;
  ct.lastUsed = frame_;
  if (SDL_Surface* s = decode(name)) {
    ct.w = s->w;
    ct.h = s->h;
    ct.opaque = allOpaque(s);
    ct.found = true;
    // In software the decoded pixels are what sized copies are made from, and the full-size
    // texture is made only when drawn at that size; elsewhere the texture holds the pixels.
    if (software_) {
      ct.core = opaqueCore(s);
      ct.pixels = s;
      ct.pixelsUsed = frame_;
    } else {
      if (!placeInAtlas(s, ct)) ct.tex = SDL_CreateTextureFromSurface(sdl_, s);
      SDL_FreeSurface(s);
      ct.found = ct.tex != nullptr || ct.page >= 0;
    }
  }
  if (!ct.found) {
    files_.reportMissing(name);
    release(ct);
  }
  return &images_.emplace(name, std::move(ct)).first->second;
}

SDL_Surface* Renderer::decode(const std::string& name) const {
  auto path = files_.findImage(name, vp_.scale);
  if (!path) return nullptr;
  SDL_Surface* loaded = IMG_Load(path->string().c_str());
  if (!loaded) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  return s;
}

SDL_Surface* Renderer::pixelsOf(const std::string& name, CachedTexture& ct) {
  if (!ct.pixels && ct.found) {
    ct.pixels = decode(name);
    // The file changed under the app: keep drawing at the size first seen.
    if (ct.pixels && (ct.pixels->w != ct.w || ct.pixels->h != ct.h)) {
      SDL_Surface* fitted = SDL_CreateRGBSurfaceWithFormat(0, ct.w, ct.h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (fitted) {
        SDL_SetSurfaceBlendMode(ct.pixels, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(ct.pixels, nullptr, fitted, nullptr);
      }
      SDL_FreeSurface(ct.pixels);
      ct.pixels = fitted;
    }
  }
  if (ct.pixels) ct.pixelsUsed = frame_;
  return ct.pixels;
}

SDL_Texture* Renderer::fullTexture(const std::string& name, CachedTexture& ct) {
  if (!ct.tex && ct.found && (software_ || ct.page >= 0))
    if (SDL_Surface* px = pixelsOf(name, ct)) ct.tex = makeTexture(px);
  if (ct.tex) ct.texUsed = frame_;
  return ct.tex;
}

SDL_Texture* Renderer::imageTexture(const std::string& name, int* w, int* h) {
  CachedTexture* ct = loadImage(name);
  if (w) *w = ct->w;
  if (h) *h = ct->h;
  return fullTexture(name, *ct);
}

bool Renderer::imageIsOpaque(const std::string& name) {
  return loadImage(name)->opaque;
}

SDL_Texture* Renderer::sizedTexture(const std::string& name, CachedTexture& ct, int w, int h) {
  for (auto& s : ct.sized)
    if (s.w == w && s.h == h) {
      s.frame = frame_;
      return s.tex;
    }
  // A size that changes every frame (a picture growing) is drawn scaled, not prepared anew: a
  // copy is made for a size that was also drawn in the frame before.
  bool steady = false;
  for (auto& a : ct.asked)
    if (a.w == w && a.h == h) {
      steady = a.frame < frame_ && a.frame >= frame_ - 1;
      a.frame = frame_;
    }
  if (!steady) {
    std::erase_if(ct.asked, [this](const SizedTexture& a) { return a.frame < frame_ - 1; });
    if (ct.asked.size() < 8 && std::none_of(ct.asked.begin(), ct.asked.end(),
                                            [&](const SizedTexture& a) { return a.w == w && a.h == h; }))
      ct.asked.push_back({nullptr, w, h, frame_});
  }
  if (!steady || ct.sized.size() >= 4) return nullptr;
  SDL_Surface* pixels = pixelsOf(name, ct);
  if (!pixels) return nullptr;
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!scaled) return nullptr;
  // The same nearest-pixel sampling as the renderer's own scaled blit.
  SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
  SDL_BlitScaled(pixels, nullptr, scaled, nullptr);
  SDL_Texture* tex = makeTexture(scaled);
  const SDL_Rect core = opaqueCore(scaled);
  SDL_FreeSurface(scaled);
  if (!tex) return nullptr;
  ct.sized.push_back({tex, w, h, frame_, core});
  return tex;
}

SDL_Texture* Renderer::fileTexture(const std::string& path) {
  const std::string key = "file:" + path;
  auto it = images_.find(key);
  if (it == images_.end()) {
    CachedTexture ct;
    ct.tex = IMG_LoadTexture(sdl_, path.c_str());
    if (ct.tex) SDL_QueryTexture(ct.tex, nullptr, nullptr, &ct.w, &ct.h);
    ct.found = ct.tex != nullptr;
    ct.file = true;
    it = images_.emplace(key, ct).first;
  }
  // Not made again from the file once let go: kept while it is drawn.
  it->second.lastUsed = it->second.texUsed = frame_;
  return it->second.tex;
}

size_t Renderer::textureBytes() const {
  size_t bytes = 0;
  auto add = [&](const auto& map) {
    for (const auto& [key, t] : map)
      if (t.tex) bytes += size_t(t.w) * size_t(t.h) * 4;
  };
  add(images_);
  for (const auto& [key, t] : images_) {
    if (t.pixels) bytes += size_t(t.pixels->w) * size_t(t.pixels->h) * 4;
    for (const auto& sized : t.sized) bytes += size_t(sized.w) * size_t(sized.h) * 4;
  }
  add(texts_);
  add(owned_);
  bytes += pages_.size() * size_t(kPageSize) * kPageSize * 4;
  for (const auto& [key, k] : kept_)
    if (k.tex) bytes += size_t(k.part.w) * size_t(k.part.h) * 4;
  for (const auto& [key, g] : growing_)
    if (g.layer.tex) bytes += size_t(g.layer.area.w) * size_t(g.layer.area.h) * 4;
  return bytes;
}

size_t Renderer::cachedPictureCount() const {
  return images_.size();
}

void Renderer::releaseUndrawnPictures() {
  releasePending_ = true;
  // The scratch targets draw now and then (masks, paint layers): theirs go at once.
  for (auto& t : scratch_) t->releasePictures();
}

void Renderer::forgetTexture(const std::string& key) {
  flushBatch();
  for (const std::string& k : {key, "file:" + key}) {
    auto it = images_.find(k);
    if (it == images_.end()) continue;
    release(it->second);
    images_.erase(it);
  }
}

bool Renderer::drawImage(const std::string& name, const Affine& m, float w, float h, Color tint, float alpha,
                         BlendMode blend) {
  // What lies off the target is neither drawn nor decoded (a long strip's far pictures).
  Affine p = vp_.toPixels() * m;
  if (p.axisAligned() && w != 0 && h != 0) {
    Point a = p.apply(0, 0), b = p.apply(w, h);
    if (offTarget(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)))
      if (auto it = images_.find(name); it == images_.end() || it->second.found) {
        if (it != images_.end()) it->second.lastUsed = frame_;
        return true;
      }
  }
  CachedTexture* ct = loadImage(name);
  if (!ct->found) {
    drawPlaceholder(name, m, w, h, alpha);
    return false;
  }
  int iw = 0, ih = 0;
  if (software_ && p.axisAligned() && p.a > 0 && p.d > 0) {
    Point a = p.apply(0, 0), b = p.apply(w, h);
    // The renderer blits to whole pixels, its size cut from the float rectangle's.
    iw = static_cast<int>(b.x - a.x), ih = static_cast<int>(b.y - a.y);
    if (iw <= 0 || ih <= 0 || (iw == ct->w && ih == ct->h)) iw = ih = 0;
  }
  if (recording_) {
    // What the passes would draw from stays in use, even where no pass draws it again.
    bool sized = false;
    for (auto& s : ct->sized)
      if (s.w == iw && s.h == ih) s.frame = frame_, sized = true;
    if (!sized && ct->tex) ct->texUsed = frame_;
    if (w == 0 || h == 0 || clippedOut()) return true;
    Hasher hh;
    hh.add(name).add(p).add(w).add(h).add(tint).add(alpha).add(blend);
    float x0, y0, x1, y1;
    boxOf(p, w, h, x0, y0, x1, y1);
    record(hh.h, x0, y0, x1, y1);
    return true;
  }
  if (ct->page >= 0) {
    drawTextureWith(pages_[size_t(ct->page)].tex, &ct->inPage, nullptr, m, w, h, tint, alpha, blend);
    return true;
  }
  SDL_Texture* tex = iw > 0 ? sizedTexture(name, *ct, iw, ih) : nullptr;
  const SDL_Rect* core = nullptr;
  if (tex) {
    for (const auto& s : ct->sized)
      if (s.tex == tex) core = &s.core;
  } else {
    tex = fullTexture(name, *ct);
    core = &ct->core;
  }
  drawTextureWith(tex, nullptr, core && core->w > 0 ? core : nullptr, m, w, h, tint, alpha, blend);
  return true;
}

void Renderer::drawTexture(SDL_Texture* tex, const SDL_Rect* src, const Affine& m, float w, float h,
                           Color tint, float alpha, BlendMode blend) {
  drawTextureWith(tex, src, nullptr, m, w, h, tint, alpha, blend);
}

void Renderer::copyAroundCore(SDL_Texture* tex, const SDL_Rect& core, int x, int y, int w, int h) {
  const int cx1 = core.x + core.w, cy1 = core.y + core.h;
  auto piece = [&](int px, int py, int pw, int ph) {
    if (pw <= 0 || ph <= 0) return;
    SDL_Rect s{px, py, pw, ph}, d{x + px, y + py, pw, ph};
    SDL_RenderCopy(sdl_, tex, &s, &d);
  };
  piece(0, 0, w, core.y);               // the band above
  piece(0, cy1, w, h - cy1);            // below
  piece(0, core.y, core.x, core.h);     // left of the core
  piece(cx1, core.y, w - cx1, core.h);  // right of it
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  piece(core.x, core.y, core.w, core.h);  // every pixel opaque: a plain copy
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

void Renderer::drawTextureWith(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect* core, const Affine& m,
                               float w, float h, Color tint, float alpha, BlendMode blend) {
  if (!tex || w == 0 || h == 0 || clippedOut()) return;
  Affine p = vp_.toPixels() * m;
  if (recording_) {
    Hasher hh;
    hh.add(tex).add(p).add(w).add(h).add(tint).add(alpha).add(blend);
    if (src) hh.add(src->x).add(src->y).add(src->w).add(src->h);
    if (!texVersions_.empty())
      if (auto it = texVersions_.find(tex); it != texVersions_.end()) hh.add(it->second);
    float x0, y0, x1, y1;
    boxOf(p, w, h, x0, y0, x1, y1);
    record(hh.h, x0, y0, x1, y1);
    return;
  }
  SDL_Color c = color(tint, alpha);
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  SDL_Rect whole{0, 0, tw, th};
  const SDL_Rect& s = src ? *src : whole;
  SDL_SetTextureBlendMode(tex, sdlBlend(blend));
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  if (p.axisAligned()) {
    // Fast path: a scaled copy, mirrored when a scale is negative.
    Point a = p.apply(0, 0), b = p.apply(w, h);
    if (offTarget(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y))) {
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
      return;
    }
    SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    int flip = SDL_FLIP_NONE;
    if (b.x < a.x) flip |= SDL_FLIP_HORIZONTAL;
    if (b.y < a.y) flip |= SDL_FLIP_VERTICAL;
    // The software renderer cuts a float rectangle to whole pixels by truncation; an opaque core
    // is used only where the copy is one to one, so its pieces land where the whole would.
    const int ix = static_cast<int>(dst.x), iy = static_cast<int>(dst.y);
    const int iw = static_cast<int>(dst.w), ih = static_cast<int>(dst.h);
    const bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255 && blend == BlendMode::Normal;
    if (!software_) {
      // The quad a copy would make, with its texture coordinates swapped where mirrored.
      float u0 = float(s.x) / tw, v0 = float(s.y) / th;
      float u1 = float(s.x + s.w) / tw, v1 = float(s.y + s.h) / th;
      if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
      if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
      const float x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.w, y1 = dst.y + dst.h;
      const SDL_Vertex quad[6] = {{{x0, y0}, c, {u0, v0}}, {{x1, y0}, c, {u1, v0}}, {{x0, y1}, c, {u0, v1}},
                                  {{x1, y0}, c, {u1, v0}}, {{x1, y1}, c, {u1, v1}}, {{x0, y1}, c, {u0, v1}}};
      queueTriangles(quad, 6, tex, blend);
    } else if (flip == SDL_FLIP_NONE && blend == BlendMode::Normal && iw == s.w && ih == s.h &&
               blendUnscaled(tex, s, ix, iy, c, src ? nullptr : core)) {
    } else if (core && !src && plain && splitCores_ && flip == SDL_FLIP_NONE && iw == tw && ih == th) {
      copyAroundCore(tex, *core, ix, iy, iw, ih);
    } else if (flip == SDL_FLIP_NONE)
      SDL_RenderCopyF(sdl_, tex, &s, &dst);
    else
      SDL_RenderCopyExF(sdl_, tex, &s, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  } else {
    // SDL's software triangles can sample one texel past a far edge: the next row's first texel,
    // or beyond the texture's last row. Their coordinates stay half a texel inside the edges.
    const float in = software_ ? 0.5f : 0.0f;
    float u0 = (float(s.x) + in) / tw, v0 = (float(s.y) + in) / th;
    float u1 = (float(s.x + s.w) - in) / tw, v1 = (float(s.y + s.h) - in) / th;
    auto vert = [&](float gx, float gy, float u, float v) {
      Point q = p.apply(gx, gy);
      return SDL_Vertex{{q.x, q.y}, c, {u, v}};
    };
    std::vector<SDL_Vertex> v = {vert(0, 0, u0, v0), vert(w, 0, u1, v0), vert(w, h, u1, v1),
                                 vert(0, 0, u0, v0), vert(w, h, u1, v1), vert(0, h, u0, v1)};
    submit(v, tex, blend);
  }
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
}

void Renderer::fillConvex(const std::vector<Point>& pts, const Affine& m, Color c, float alpha,
                          BlendMode blend) {
  if (pts.size() < 3) return;
  Affine p = vp_.toPixels() * m;
  SDL_Color col = color(c, alpha);
  std::vector<SDL_Vertex> v;
  v.reserve((pts.size() - 2) * 3);
  Point o = p.apply(pts[0].x, pts[0].y);
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    Point a = p.apply(pts[i].x, pts[i].y), b = p.apply(pts[i + 1].x, pts[i + 1].y);
    v.push_back({{o.x, o.y}, col, {0, 0}});
    v.push_back({{a.x, a.y}, col, {0, 0}});
    v.push_back({{b.x, b.y}, col, {0, 0}});
  }
  submit(v, nullptr, blend);
}

namespace {
float cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool inTriangle(Point p, Point a, Point b, Point c) {
  float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Ear clipping for simple polygons; returns triangle corners.
std::vector<Point> triangulate(std::vector<Point> poly) {
  std::vector<Point> out;
  if (poly.size() < 3) return out;
  float area = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Point& a = poly[i];
    const Point& b = poly[(i + 1) % poly.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (area < 0) std::reverse(poly.begin(), poly.end());
  size_t guard = poly.size() * poly.size() + 8;
  while (poly.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < poly.size(); ++i) {
      Point a = poly[(i + poly.size() - 1) % poly.size()], b = poly[i], c = poly[(i + 1) % poly.size()];
      if (cross(a, b, c) <= 0) continue;
      bool ear = true;
      for (size_t j = 0; j < poly.size() && ear; ++j) {
        const Point& q = poly[j];
        if (&q == &poly[i] || (q.x == a.x && q.y == a.y) || (q.x == c.x && q.y == c.y)) continue;
        if (inTriangle(q, a, b, c)) ear = false;
      }
      if (!ear) continue;
      out.insert(out.end(), {a, b, c});
      poly.erase(poly.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // degenerate input: draw what was found
  }
  if (poly.size() == 3) out.insert(out.end(), {poly[0], poly[1], poly[2]});
  return out;
}
}  // namespace

void Renderer::fillPolygon(const std::vector<Point>& pts, const Affine& m, Color c, float alpha,
                           BlendMode blend) {
  auto tris = triangulate(pts);
  Affine p = vp_.toPixels() * m;
  SDL_Color col = color(c, alpha);
  std::vector<SDL_Vertex> v;
  v.reserve(tris.size());
  for (auto& t : tris) {
    Point q = p.apply(t.x, t.y);
    v.push_back({{q.x, q.y}, col, {0, 0}});
  }
  submit(v, nullptr, blend);
}

namespace {
constexpr float kMinStep2 = 0.25f;  // half a pixel, squared

bool far(Point a, Point b, float d2) {
  float dx = b.x - a.x, dy = b.y - a.y;
  return dx * dx + dy * dy >= d2;
}

float strokeHalf(const Affine& p, float width) {
  float k = std::sqrt(std::fabs(p.a * p.d - p.b * p.c));
  return std::max(0.5f, width * k * 0.5f);
}

// A stroke's points in pixels as drawn: the points kept (steps shorter than half a pixel
// dropped), the last of which is the line's own last point.
struct StrokePoints {
  const std::vector<Point>& kept;
  size_t n = 0;
  Point last;
  Point at(size_t i) const { return i + 1 == n ? last : kept[i]; }
};

// The triangles of a stroke, piece by piece: a box for each segment, and at each point a disc, a
// short run-on of the segment before it, or nothing. Which a point gets depends only on its
// neighbours, on the first point and on whether it belongs to the run of points at the end that
// lie within a radius of the last one; so the pieces of a line that grows at its end stay as they
// were, apart from the last few.
class StrokeShape {
 public:
  StrokeShape(const StrokePoints& q, float half, bool roundJoins, SDL_Color col, std::vector<SDL_Vertex>& out)
      : q_(q), half_(half), roundJoins_(roundJoins), joins_(roundJoins || half > 1.5f), col_(col), out_(out) {
    segs_ = std::clamp(static_cast<int>(half), 6, 24);
    constexpr float kTau = 6.2831853f;
    for (int s = 0; s < segs_; ++s)
      ring_[s] = {std::cos(kTau * s / segs_) * half, std::sin(kTau * s / segs_) * half};
    straight_ = 0.5f / half;
    tailStart_ = q.n - 1;
    const Point end = q.at(q.n - 1);
    while (tailStart_ > 0 && !far(q.at(tailStart_ - 1), end, half * half)) --tailStart_;
  }
  bool joins() const { return joins_; }
  // The direction of the segment from point i (zero for one too short to have one).
  Point dir(size_t i) const {
    const Point a = q_.at(i), b = q_.at(i + 1);
    float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    return len >= 1e-4f ? Point{dx / len, dy / len} : Point{0, 0};
  }
  void segment(size_t i) {
    const Point d = dir(i);
    if (d.x != 0 || d.y != 0) box(q_.at(i), q_.at(i + 1), d);
  }
  // What covers the gap that a turn at inner point i leaves between its two segments.
  void join(size_t i) {
    if (!joins_) return;
    const Point o = q_.at(i), d1 = dir(i - 1), d2 = dir(i);
    // A point within a radius of an end keeps its disc: the ends stay as round as a disc at
    // every point made them. A turn of less than `straight_` leaves a gap narrower than half a
    // pixel at the outer edge, which a short run-on of the segment before it fills; the run-on
    // also covers the seam across the line where two nearly parallel ends meet.
    const bool nearEnd = !roundJoins_ && (!far(o, q_.at(0), half_ * half_) || i >= tailStart_);
    const bool bothHaveDirections = (d1.x != 0 || d1.y != 0) && (d2.x != 0 || d2.y != 0);
    if (!nearEnd && bothHaveDirections &&
        std::atan2(std::fabs(d1.x * d2.y - d1.y * d2.x), d1.x * d2.x + d1.y * d2.y) <= straight_) {
      box(o, {o.x + d1.x * 0.5f, o.y + d1.y * 0.5f}, d1);
      return;
    }
    disc(o);
  }
  // A disc at a point, as a polygon whose corners lie at fixed angles.
  void disc(Point o) {
    if (!joins_) return;
    for (int s = 0; s < segs_; ++s) {
      const Point& r0 = ring_[s];
      const Point& r1 = ring_[(s + 1) % segs_];
      tri(o, {o.x + r0.x, o.y + r0.y}, {o.x + r1.x, o.y + r1.y});
    }
  }

 private:
  void vert(Point a) { out_.push_back({{a.x, a.y}, col_, {0, 0}}); }
  void tri(Point a, Point b, Point d) {
    vert(a);
    vert(b);
    vert(d);
  }
  void box(Point a, Point b, Point d) {  // a to b, half a width either side of direction d
    float nx = -d.y * half_, ny = d.x * half_;
    Point a1{a.x + nx, a.y + ny}, a2{a.x - nx, a.y - ny}, b1{b.x + nx, b.y + ny}, b2{b.x - nx, b.y - ny};
    tri(a1, b1, b2);
    tri(a1, b2, a2);
  }
  const StrokePoints& q_;
  float half_;
  bool roundJoins_, joins_;
  SDL_Color col_;
  std::vector<SDL_Vertex>& out_;
  int segs_ = 6;
  Point ring_[24];
  float straight_ = 0;
  size_t tailStart_ = 0;
};

// Whether the end discs are drawn: round ends when asked; otherwise an end whose neighbour was
// dropped as too near gets the disc that neighbour would have had.
struct StrokeEnds {
  bool front = false, back = false;
};
StrokeEnds strokeEnds(const std::vector<Point>& pts, const Affine& p, bool closed, bool roundJoins,
                      bool secondDropped) {
  const size_t n = pts.size();
  const bool lastButOneDropped =
      n > 2 && !far(p.apply(pts[n - 2].x, pts[n - 2].y), p.apply(pts[n - 1].x, pts[n - 1].y), kMinStep2);
  return {roundJoins || (secondDropped && n > 2), !closed && (roundJoins || lastButOneDropped)};
}
}  // namespace

void Renderer::strokePolyline(const std::vector<Point>& pts, bool closed, float width, const Affine& m,
                              Color c, float alpha, BlendMode blend, bool roundJoins) {
  if (pts.size() < 2 || width <= 0) return;
  const Affine p = vp_.toPixels() * m;
  const float half = strokeHalf(p, width);
  // The points in pixels, less the steps shorter than half a pixel: they change no pixel but
  // cost a segment and a join each (a finger's line grows by such steps). The last point stays.
  const size_t n = pts.size();
  std::vector<Point> q;
  q.reserve(n + 1);
  bool secondDropped = false;
  for (size_t i = 0; i < n; ++i) {
    Point at = p.apply(pts[i].x, pts[i].y);
    if (q.empty() || far(q.back(), at, kMinStep2)) {
      q.push_back(at);
      continue;
    }
    if (i == 1) secondDropped = true;
    if (i + 1 == n && q.size() > 1) q.back() = at;
  }
  if (q.size() == 1) q.push_back(p.apply(pts.back().x, pts.back().y));
  if (closed && far(q.back(), q.front(), 1e-8f)) q.push_back(q.front());
  const StrokeEnds ends = strokeEnds(pts, p, closed, roundJoins, secondDropped);
  const StrokePoints view{q, q.size(), q.back()};
  strokeVerts_.clear();
  StrokeShape shape(view, half, roundJoins, color(c, alpha), strokeVerts_);
  for (size_t i = 0; i + 1 < q.size(); ++i) shape.segment(i);
  if (ends.front) shape.disc(q.front());
  if (ends.back) shape.disc(q.back());
  for (size_t i = 1; i + 1 < q.size(); ++i) shape.join(i);
  submit(strokeVerts_, nullptr, blend);
}

void Renderer::strokeGrowingPolyline(uint64_t key, const std::vector<Point>& pts, float width,
                                     const Affine& m, Color c, float alpha, BlendMode blend,
                                     bool roundJoins) {
  if (pts.size() < 2 || width <= 0) return;
  const Affine p = vp_.toPixels() * m;
  const float half = strokeHalf(p, width);
  GrowingStroke& g = growing_[key];
  auto same = [](Point a, Point b) { return a.x == b.x && a.y == b.y; };
  const bool placed = g.p.a == p.a && g.p.b == p.b && g.p.c == p.c && g.p.d == p.d && g.p.tx == p.tx &&
                      g.p.ty == p.ty && g.half == half && g.roundJoins == roundJoins;
  if (g.made == 0 || !placed || pts.size() < g.read || (g.read > 0 && !same(pts[g.read - 1], g.lastRead))) {
    // Moved, resized or another line: started again.
    if (g.layer.tex) SDL_DestroyTexture(g.layer.tex);
    g = GrowingStroke{};
    g.p = p;
    g.half = half;
    g.roundJoins = roundJoins;
    g.made = frame_;
  }
  g.lastUsed = frame_;
  for (size_t i = g.read; i < pts.size(); ++i) {
    const Point at = p.apply(pts[i].x, pts[i].y);
    g.lastDropped = !g.kept.empty() && !far(g.kept.back(), at, kMinStep2);
    if (!g.lastDropped) {
      g.kept.push_back(at);
      g.box.add(at.x, at.y);
    } else if (i == 1) {
      g.secondDropped = true;
    }
  }
  g.read = pts.size();
  g.lastRead = pts.back();
  const Point last = g.lastDropped ? p.apply(pts.back().x, pts.back().y) : g.kept.back();
  const StrokePoints q{g.kept, std::max<size_t>(g.kept.size(), 2), last};
  Bounds reach = g.box;
  reach.add(last.x, last.y);
  reach = {reach.xMin - half, reach.yMin - half, reach.xMax + half, reach.yMax + half};
  if (clippedOut() || offTarget(reach.xMin, reach.yMin, reach.xMax, reach.yMax)) return;
  const SDL_Color col = color(c, alpha);
  if (recording_) {
    // The key and the number of points name the points, which only ever grow.
    Hasher hh;
    hh.add(key).add(p).add(half).add(roundJoins).add(pts.size()).add(last.x).add(last.y).add(col).add(blend);
    record(hh.h, reach.xMin, reach.yMin, reach.xMax, reach.yMax);
    return;
  }
  const StrokeEnds ends = strokeEnds(pts, p, false, roundJoins, g.secondDropped);
  strokeVerts_.clear();
  StrokeShape shape(q, half, roundJoins, col, strokeVerts_);
  // The layer gives the pixels that its triangles would only where they are opaque; a short line
  // is drawn whole.
  const bool layered = !g.layerless && col.a == 255 && blend == BlendMode::Normal && q.n >= kLayerMinPoints &&
                       SDL_RenderTargetSupported(sdl_);
  if (layered) {
    // What later points cannot change goes into the layer when the next frame starts: the
    // segments between points that stay (all kept points but the last, which a later point can
    // replace), and the joins at points between such segments that can never belong to the run
    // of points at the end, since a point further on lies two radii away from them.
    const size_t stable = g.kept.size() - 1;          // points [0, stable) stay
    const size_t cap = stable >= 1 ? stable - 1 : 0;  // segments and joins before it stay
    g.segs = cap;
    const float apart = 4 * half * half;
    while (g.joins < cap) {
      if (shape.joins() && !roundJoins) {
        g.scan = std::max(g.scan, g.joins + 1);
        while (g.scan < stable && !far(g.kept[g.scan], g.kept[g.joins], apart)) ++g.scan;
        if (g.scan >= stable) break;  // asked again when more points stay
      }
      ++g.joins;
      g.scan = 0;
    }
    g.frontDisc = ends.front;
    g.layerWanted = frame_;
  }
  const Layer& layer = g.layer;
  if (layered && layer.tex && layer.used.w > 0 && layer.used.h > 0) {
    const SDL_Rect& used = layer.used;
    const SDL_Rect src{used.x - layer.area.x, used.y - layer.area.y, used.w, used.h};
    if (!software_) {
      const float x0 = float(used.x), y0 = float(used.y), x1 = x0 + float(used.w), y1 = y0 + float(used.h);
      const float u0 = float(src.x) / float(layer.area.w), v0 = float(src.y) / float(layer.area.h);
      const float u1 = float(src.x + src.w) / float(layer.area.w),
                  v1 = float(src.y + src.h) / float(layer.area.h);
      const SDL_Vertex quad[6] = {{{x0, y0}, col, {u0, v0}}, {{x1, y0}, col, {u1, v0}},
                                  {{x0, y1}, col, {u0, v1}}, {{x1, y0}, col, {u1, v0}},
                                  {{x1, y1}, col, {u1, v1}}, {{x0, y1}, col, {u0, v1}}};
      queueTriangles(quad, 6, layer.tex, BlendMode::Normal);
    } else {
      SDL_SetTextureBlendMode(layer.tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(layer.tex, col.r, col.g, col.b);
      SDL_RenderCopy(sdl_, layer.tex, &src, &used);
    }
  }
  // The rest as it is now: all of it without a layer.
  const bool inLayer = layered && layer.tex;
  const size_t segs = inLayer ? layer.segs : 0, joins = inLayer ? layer.joins : 1;
  for (size_t i = segs; i + 1 < q.n; ++i) shape.segment(i);
  if (ends.front && !(inLayer && layer.frontDone)) shape.disc(q.at(0));
  if (ends.back) shape.disc(last);
  for (size_t i = joins; i + 1 < q.n; ++i) shape.join(i);
  submit(strokeVerts_, nullptr, blend);
}

void Renderer::updateLayers() {
  for (auto& [key, g] : growing_) {
    // Only for a line drawn in the frame before that stays where it was drawn.
    Layer& layer = g.layer;
    if (g.layerless || g.layerWanted != frame_ - 1 ||
        (layer.tex && layer.segs == g.segs && layer.joins == g.joins && layer.frontDone))
      continue;
    const StrokePoints q{g.kept, g.kept.size(), g.kept.back()};
    layerVerts_.clear();
    StrokeShape white(q, g.half, g.roundJoins, SDL_Color{255, 255, 255, 255}, layerVerts_);
    Layer next = layer;
    if (!next.frontDone && g.frontDisc) white.disc(q.at(0));
    next.frontDone = true;
    for (; next.segs < g.segs; ++next.segs) white.segment(next.segs);
    for (; next.joins < g.joins; ++next.joins) white.join(next.joins);
    if (!drawIntoLayer(next, layerVerts_)) {
      // No layer to be had: this line is drawn whole from now on.
      if (next.tex) SDL_DestroyTexture(next.tex);
      g.layer = Layer{};
      g.layerless = true;
      continue;
    }
    g.layer = next;
  }
}

bool Renderer::drawIntoLayer(Layer& layer, std::vector<SDL_Vertex>& v) {
  const SDL_Rect out = outputArea();
  SDL_Rect need{0, 0, 0, 0};
  if (!v.empty()) {
    float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
    for (const auto& t : v) {
      x0 = std::min(x0, t.position.x), x1 = std::max(x1, t.position.x);
      y0 = std::min(y0, t.position.y), y1 = std::max(y1, t.position.y);
    }
    need = {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0, 0};
    need.w = static_cast<int>(std::ceil(x1)) + 1 - need.x;
    need.h = static_cast<int>(std::ceil(y1)) + 1 - need.y;
    if (!SDL_IntersectRect(&need, &out, &need)) need = SDL_Rect{0, 0, 0, 0};  // nothing of it shows
  }
  if (layer.tex && need.w == 0) return true;
  SDL_Rect inside;
  const bool fits = layer.tex && need.w > 0 && SDL_IntersectRect(&need, &layer.area, &inside) &&
                    inside.w == need.w && inside.h == need.h;
  flushBatch();  // what was asked before is drawn first
  SDL_Texture* frame = SDL_GetRenderTarget(sdl_);
  if (!fits) {
    // A larger layer, with room to grow into, keeps what the old one holds.
    SDL_Rect want = need.w > 0 ? need : SDL_Rect{out.x, out.y, 1, 1};
    if (layer.tex) SDL_UnionRect(&want, &layer.area, &want);
    const int mx = 32 + want.w / 4, my = 32 + want.h / 4;
    want = {want.x - mx, want.y - my, want.w + 2 * mx, want.h + 2 * my};
    if (!SDL_IntersectRect(&want, &out, &want)) return false;
    int64_t others = 0;
    for (const auto& [k, o] : growing_)
      if (o.layer.tex && o.layer.tex != layer.tex) others += int64_t(o.layer.area.w) * o.layer.area.h;
    if (others + int64_t(want.w) * want.h > 2 * int64_t(out.w) * out.h) return false;
    SDL_Texture* tex =
        SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, want.w, want.h);
    if (!tex || SDL_SetRenderTarget(sdl_, tex) != 0) {
      if (tex) SDL_DestroyTexture(tex);
      SDL_SetRenderTarget(sdl_, frame);
      restoreClip();
      return false;
    }
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    if (layer.tex) {
      const SDL_Rect at{layer.area.x - want.x, layer.area.y - want.y, layer.area.w, layer.area.h};
      SDL_SetTextureBlendMode(layer.tex, SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(layer.tex, 255, 255, 255);
      SDL_RenderCopy(sdl_, layer.tex, nullptr, &at);
      SDL_DestroyTexture(layer.tex);
    }
    layer.tex = tex;
    layer.area = want;
  } else if (SDL_SetRenderTarget(sdl_, layer.tex) != 0) {
    SDL_SetRenderTarget(sdl_, frame);
    restoreClip();
    return false;
  }
  if (need.w > 0) {
    // Whole pixels apart, the triangles cover the same pixels in the layer as in the frame.
    for (auto& t : v) {
      t.position.x -= float(layer.area.x);
      t.position.y -= float(layer.area.y);
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(sdl_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
    if (layer.used.w > 0 && layer.used.h > 0)
      SDL_UnionRect(&layer.used, &need, &layer.used);
    else
      layer.used = need;
  }
  SDL_SetRenderTarget(sdl_, frame);
  restoreClip();
  return true;
}

void Renderer::restoreClip() {
  if (!clips_.empty() && clips_.back().w > 0 && clips_.back().h > 0)
    SDL_RenderSetClipRect(sdl_, &clips_.back());
  else
    SDL_RenderSetClipRect(sdl_, nullptr);
}

void Renderer::drawText(const TextStyle& style, const std::string& text, const Affine& m, float w, float h,
                        Color c, float alpha, BlendMode blend) {
  if (text.empty()) return;
  Affine p = vp_.toPixels() * m;
  float k = std::sqrt(std::fabs(p.a * p.d - p.b * p.c));  // pixels per geometry unit
  int px = std::max(1, static_cast<int>(std::lround(style.size * k)));
  float unitsPerPixel = style.size / px;
  int wrapPx = style.wrapWidth > 0 ? std::max(1, static_cast<int>(style.wrapWidth / unitsPerPixel)) : 0;
  std::string key = style.font + '\x1f' + std::to_string(px) + '\x1f' + std::to_string(wrapPx) + '\x1f' +
                    std::to_string(static_cast<int>(style.align)) + '\x1f' + text;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    CachedTexture ct;
    if (TTF_Font* f = fonts_.get(style.font, px)) {
      int align = style.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                  : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                    : TTF_WRAPPED_ALIGN_LEFT;
      TTF_SetFontWrappedAlign(f, align);
      SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                      static_cast<Uint32>(wrapPx));
      if (s) {
        ct.tex = makeTexture(s);
        ct.w = s->w;
        ct.h = s->h;
        SDL_FreeSurface(s);
      }
    }
    it = texts_.emplace(key, ct).first;
  }
  it->second.lastUsed = frame_;
  if (!it->second.tex) return;
  float tw = it->second.w * unitsPerPixel, th = it->second.h * unitsPerPixel;
  float ox = style.align == TextAlign::Center  ? (w - tw) * 0.5f
             : style.align == TextAlign::Right ? (w - tw)
                                               : 0;
  (void)h;
  if (recording_) {
    if (clippedOut()) return;
    Affine q = p * Affine::translate(ox, 0);
    Hasher hh;
    hh.add(key).add(q).add(tw).add(th).add(c).add(alpha).add(blend);
    float x0, y0, x1, y1;
    boxOf(q, tw, th, x0, y0, x1, y1);
    record(hh.h, x0, y0, x1, y1);
    return;
  }
  drawTexture(it->second.tex, nullptr, m * Affine::translate(ox, 0), tw, th, c, alpha, blend);
}

void Renderer::drawPlaceholder(const std::string& label, const Affine& m, float w, float h, float alpha) {
  std::vector<Point> box = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  fillConvex(box, m, Color{0.85f, 0.85f, 0.88f, 1}, alpha, BlendMode::Normal);
  strokePolyline(box, true, 2, m, Color{0.45f, 0.45f, 0.5f, 1}, alpha, BlendMode::Normal);
  std::string name = std::filesystem::path(label).filename().string();
  TextStyle st{Fonts::kSystemFont, std::clamp(std::min(w, h) * 0.12f, 8.0f, 22.0f), TextAlign::Center, w};
  drawText(st, name, m * Affine::translate(0, h * 0.5f - st.size * 0.6f), w, h, Color{0.2f, 0.2f, 0.25f, 1},
           alpha, BlendMode::Normal);
}

void Renderer::pushClip(const Bounds& content) {
  Bounds px = vp_.toPixels().map(content);
  SDL_Rect r{static_cast<int>(std::floor(px.xMin)), static_cast<int>(std::floor(px.yMin)),
             std::max(0, static_cast<int>(std::ceil(px.xMax) - std::floor(px.xMin))),
             std::max(0, static_cast<int>(std::ceil(px.yMax) - std::floor(px.yMin)))};
  if (!clips_.empty()) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&clips_.back(), &r, &out)) out = SDL_Rect{r.x, r.y, 0, 0};
    r = out;
  }
  flushBatch();
  clips_.push_back(r);
  // SDL reads an empty clip as no clip at all; drawing is skipped instead while it is empty.
  if (r.w > 0 && r.h > 0) SDL_RenderSetClipRect(sdl_, &r);
}

void Renderer::popClip() {
  if (clips_.empty()) return;
  flushBatch();
  clips_.pop_back();
  if (clips_.empty())
    SDL_RenderSetClipRect(sdl_, nullptr);
  else
    SDL_RenderSetClipRect(sdl_, &clips_.back());
}

SDL_Rect Renderer::drawableArea() const {
  SDL_Rect out{0, 0, 0, 0};
  SDL_GetRendererOutputSize(sdl_, &out.w, &out.h);
  if (!clips_.empty()) {
    SDL_Rect c = clips_.back(), both;
    if (c.w <= 0 || c.h <= 0 || !SDL_IntersectRect(&out, &c, &both)) return SDL_Rect{0, 0, 0, 0};
    out = both;
  }
  return out;
}

OffscreenTarget& Renderer::scratch() {
  for (auto& t : scratch_)
    if (!t->busy()) return *t;
  scratch_.push_back(std::make_unique<OffscreenTarget>(files_, fonts_));
  return *scratch_.back();
}

SDL_Texture* Renderer::surfaceTexture(const void* owner, SDL_Surface* s, uint64_t version) {
  if (!s || s->w <= 0 || s->h <= 0) return nullptr;
  OwnedTexture& o = owned_[owner];
  o.lastUsed = frame_;
  if (o.tex && o.version == version && o.w == s->w && o.h == s->h) return o.tex;
  if (o.tex && o.tex == batchTex_) flushBatch();  // drawn before with the pixels it had then
  if (o.tex && (o.w != s->w || o.h != s->h)) {
    texVersions_.erase(o.tex);
    SDL_DestroyTexture(o.tex);
    o.tex = nullptr;
  }
  if (!o.tex) {
    o.tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888,
                              software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (!o.tex) return nullptr;
    o.w = s->w;
    o.h = s->h;
  }
  SDL_Surface* src = s->format->format == SDL_PIXELFORMAT_ARGB8888
                         ? s
                         : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (src) SDL_UpdateTexture(o.tex, nullptr, src->pixels, src->pitch);
  if (src && src != s) SDL_FreeSurface(src);
  o.version = version;
  texVersions_[o.tex] = ++uploads_;
  return o.tex;
}

void Renderer::drawPixels(SDL_Surface* straight, const SDL_Rect& dst) {
  if (!straight || dst.w <= 0 || dst.h <= 0 || clippedOut()) return;
  if (recording_) {
    Hasher hh;
    hh.add(dst.x).add(dst.y).add(dst.w).add(dst.h).add(straight->w).add(straight->h);
    if (!SDL_MUSTLOCK(straight))
      for (int y = 0; y < straight->h; ++y)
        hh.bytes(static_cast<const Uint8*>(straight->pixels) + y * straight->pitch,
                 size_t(straight->w) * straight->format->BytesPerPixel);
    record(hh.h, float(dst.x), float(dst.y), float(dst.x + dst.w), float(dst.y + dst.h));
    return;
  }
  flushBatch();
  if (straight->w == dst.w && straight->h == dst.h && straight->format->format == SDL_PIXELFORMAT_ARGB8888 &&
      !SDL_MUSTLOCK(straight) &&
      blendPixelsAt(static_cast<const uint32_t*>(straight->pixels), straight->pitch / 4,
                    SDL_Rect{0, 0, dst.w, dst.h}, dst.x, dst.y, SDL_Color{255, 255, 255, 255}))
    return;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl_, straight);
  if (!tex) return;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(sdl_, tex, nullptr, &dst);
  SDL_DestroyTexture(tex);
}

SDL_Rect Renderer::outputArea() const {
  SDL_Rect out{0, 0, 0, 0};
  SDL_GetRendererOutputSize(sdl_, &out.w, &out.h);
  return out;
}

Renderer::KeptPixels& Renderer::keptPixels(const void* owner) {
  KeptPixels& k = kept_[owner];
  k.lastUsed = frame_;
  return k;
}

void Renderer::keepPixels(KeptPixels& k, SDL_Surface* straight, const SDL_Rect& part, uint64_t signature) {
  k.signature = signature;
  ++k.made;
  if (!straight || part.w <= 0 || part.h <= 0 || straight->format->format != SDL_PIXELFORMAT_ARGB8888) {
    if (k.tex) SDL_DestroyTexture(k.tex);
    k.tex = nullptr;
    k.part = SDL_Rect{0, 0, 0, 0};
    return;
  }
  // A texture of its own every time: on a GPU, writing into the texture that the frame before
  // drew from waits for that frame to finish (a stroke frame cost four times as much so).
  if (k.tex) SDL_DestroyTexture(k.tex);
  k.tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, part.w, part.h);
  if (!k.tex) {
    k.signature = 0;  // nothing kept: asked again next time
    k.part = SDL_Rect{0, 0, 0, 0};
    return;
  }
  SDL_SetTextureBlendMode(k.tex, SDL_BLENDMODE_BLEND);
  k.part = part;
  const Uint8* first = static_cast<const Uint8*>(straight->pixels) + part.y * straight->pitch + part.x * 4;
  SDL_UpdateTexture(k.tex, nullptr, first, straight->pitch);
}

void Renderer::drawKeptPixels(const KeptPixels& k, int x, int y) {
  if (!k.tex || clippedOut()) return;
  SDL_Rect dst{x + k.part.x, y + k.part.y, k.part.w, k.part.h};
  if (recording_) {
    Hasher hh;
    hh.add(k.signature).add(dst.x).add(dst.y).add(dst.w).add(dst.h);
    record(hh.h, float(dst.x), float(dst.y), float(dst.x + dst.w), float(dst.y + dst.h));
    return;
  }
  flushBatch();  // what was drawn before lies beneath
  SDL_RenderCopy(sdl_, k.tex, nullptr, &dst);
}

OffscreenTarget::~OffscreenTarget() {
  renderer_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (view_) SDL_FreeSurface(view_);
  if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenTarget::prepare(int w, int h) {
  if (!surface_ || surface_->w < w || surface_->h < h) {
    // Grown in steps so that a slowly growing area does not rebuild the target (and its picture
    // cache) every time.
    int nw = std::max(w, surface_ ? surface_->w : 0), nh = std::max(h, surface_ ? surface_->h : 0);
    nw = (nw + 127) / 128 * 128;
    nh = (nh + 127) / 128 * 128;
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    sdl_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, nw, nh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
      if (surface_) SDL_FreeSurface(surface_);
      surface_ = nullptr;
      std::fprintf(stderr, "no offscreen drawing target of %d x %d: %s\n", nw, nh, SDL_GetError());
      return false;
    }
    renderer_ = std::make_unique<Renderer>(sdl_, files_, fonts_, surface_);
    renderer_->splitCores_ = false;
  }
  return true;
}

uint64_t OffscreenTarget::signature(int w, int h, const Viewport& vp,
                                    const std::function<void(Renderer&)>& draw) {
  w = std::max(1, w);
  h = std::max(1, h);
  if (!prepare(w, h)) return 0;
  Renderer& r = *renderer_;
  r.setViewport(vp);
  ++r.frame_;
  r.recording_ = true;
  r.records_.clear();
  r.clips_.assign(1, SDL_Rect{0, 0, w, h});
  busy_ = true;
  draw(r);
  busy_ = false;
  r.recording_ = false;
  r.clips_.clear();
  SDL_RenderSetClipRect(sdl_, nullptr);
  // The calls' placements are in the area's pixels, so an area that only moved on the target
  // by whole pixels gives the same number.
  Hasher hh;
  hh.add(w).add(h);
  for (const DrawRecord& rec : r.records_)
    hh.add(rec.hash).add(rec.area.x).add(rec.area.y).add(rec.area.w).add(rec.area.h);
  r.records_.clear();
  r.endFrame();
  return hh.h ? hh.h : 1;
}

Renderer* OffscreenTarget::begin(int w, int h, const Viewport& vp) {
  w = std::max(1, w);
  h = std::max(1, h);
  if (!prepare(w, h)) return nullptr;
  if (view_) SDL_FreeSurface(view_);
  view_ = SDL_CreateRGBSurfaceWithFormatFrom(surface_->pixels, w, h, 32, surface_->pitch,
                                             SDL_PIXELFORMAT_ARGB8888);
  if (!view_) return nullptr;
  SDL_SetSurfaceBlendMode(view_, SDL_BLENDMODE_NONE);
  SDL_FillRect(view_, nullptr, 0);
  renderer_->setViewport(vp);
  ++renderer_->frame_;
  SDL_Rect area{0, 0, w, h};
  renderer_->clips_.assign(1, area);
  SDL_RenderSetClipRect(sdl_, &area);
  busy_ = true;
  return renderer_.get();
}

void OffscreenTarget::releasePictures() {
  if (!renderer_) return;
  for (auto& [name, ct] : renderer_->images_) renderer_->release(ct);
  renderer_->images_.clear();
}

SDL_Surface* OffscreenTarget::end() {
  if (sdl_) SDL_RenderFlush(sdl_);
  if (renderer_) renderer_->endFrame();
  busy_ = false;
  return view_;
}

void unpremultiply(SDL_Surface* s) {
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint32 p = row[x];
      Uint32 a = p >> 24;
      if (a == 255) continue;
      if (a == 0) {
        row[x] = 0;
        continue;
      }
      auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
      row[x] = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
    }
  }
}

bool saveRendererPng(SDL_Renderer* r, const std::string& path) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return false;
  bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0 &&
            IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
