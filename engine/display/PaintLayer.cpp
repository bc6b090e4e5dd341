/*
 * Collects objects painted into a layer and turns them into stored pixels when the layer is drawn,
 * read or flushed. paint() queues an object and widens pendingRect_; composite() then opens a
 * buffer over the old and new rectangles together, copies the old pixels in, draws the queue on
 * top in paint order and stores the result as a new surface. The stored pixels have straight alpha
 * while the buffer is premultiplied, so they are converted on the way in and on the way out.
 * pixels_, rect_ and version_ describe one state and must change together.
 */
#include "engine/display/PaintLayer.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/Renderer.hpp"

namespace engine {

namespace {
// Versions are unique across layers, so a renderer's texture kept for a dead layer is never
// taken for a new layer that happens to reuse its address.
std::atomic<uint64_t> nextVersion{1};
// Reaching this many waiting objects makes paint() composite at once.
constexpr size_t kMaxPending = 4096;

// An empty rectangle gives way to the other, so the first paint on a fresh layer does not stretch
// the area to the corner (0, 0).
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  SDL_Rect out;
  SDL_UnionRect(&a, &b, &out);
  return out;
}

// Opaque pixels are left alone, as multiplying by 255/255 changes nothing. Adding 127 rounds to
// nearest: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
void premultiplyArea(SDL_Surface* s, const SDL_Rect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = r.x; x < r.x + r.w; ++x) {
      Uint32 p = row[x], a = p >> 24;
      if (a == 255) continue;
      auto pre = [a](Uint32 c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pre((p >> 16) & 255) << 16) | (pre((p >> 8) & 255) << 8) | pre(p & 255);
    }
  }
}
}  // namespace

// Sizes round up to whole pixels, so 10.2 units at density 2 take 21 pixels; a zero or negative
// size still leaves one pixel.
PaintLayer::PaintLayer(const Files& files, Fonts& fonts, float w, float h, float pixelsPerUnit)
    : files_(files),
      fonts_(fonts),
      density_(pixelsPerUnit > 0 ? pixelsPerUnit : 1),
      pixelW_(std::max(1, static_cast<int>(std::ceil(std::max(0.0f, w) * density_)))),
      pixelH_(std::max(1, static_cast<int>(std::ceil(std::max(0.0f, h) * density_)))) {
  width_ = std::max(0.0f, w);
  height_ = std::max(0.0f, h);
}

PaintLayer::~PaintLayer() {
  if (pixels_) SDL_FreeSurface(pixels_);
}

// Grows the object's box outward to whole pixels and cuts it to the layer. At density 2 a box from
// 1.3 to 4.2 covers pixels 2 up to 9, a width of 7. The result is either all zero or positive in
// both sizes, so callers may test w alone.
SDL_Rect PaintLayer::pendingRect(const DisplayObject& o) const {
  Point off = anchorOffset();
  Affine toGeometry = Affine::translate(-off.x, -off.y) * o.localTransform();
  Bounds b = toGeometry.map(o.localBounds());
  if (b.empty()) return SDL_Rect{0, 0, 0, 0};
  int x0 = std::max(0, static_cast<int>(std::floor(b.xMin * density_)));
  int y0 = std::max(0, static_cast<int>(std::floor(b.yMin * density_)));
  int x1 = std::min(pixelW_, static_cast<int>(std::ceil(b.xMax * density_)));
  int y1 = std::min(pixelH_, static_cast<int>(std::ceil(b.yMax * density_)));
  if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// The object leaves its group before the checks below, so one that turns out to paint nothing is
// detached all the same.
void PaintLayer::paint(ObjectPtr obj) {
  if (!obj || obj.get() == this) return;
  if (Group* p = obj->parent()) p->detach(obj.get());
  SDL_Rect r = pendingRect(*obj);
  // Paint that lands wholly outside the layer, or that does not show, changes nothing.
  if (r.w <= 0 || !obj->isVisible || obj->alpha <= 0) return;
  pendingRect_ = unite(pendingRect_, r);
  pending_.push_back(std::move(obj));
  markDisplayChanged();
  // A layer that is not drawn for a while (hidden, off the tree) must not hoard objects.
  if (pending_.size() >= kMaxPending) flush();
}

// Takes a new version even though no pixels remain, so nothing kept for the old version matches
// what is painted next.
void PaintLayer::clear() {
  if (pixels_ || !pending_.empty()) markDisplayChanged();
  pending_.clear();
  pendingRect_ = SDL_Rect{0, 0, 0, 0};
  if (pixels_) SDL_FreeSurface(pixels_);
  pixels_ = nullptr;
  rect_ = SDL_Rect{0, 0, 0, 0};
  version_ = nextVersion++;
}

void PaintLayer::flush() {
  composite(nullptr);
}

// Const because draw() needs it; that is why the pixel and queue fields are mutable. A null host
// means there is no renderer at hand.
void PaintLayer::composite(Renderer* host) const {
  if (pending_.empty()) return;
  SDL_Rect area = unite(rect_, pendingRect_);
  // Outside a draw (a test reading pixels) a target of its own serves.
  std::unique_ptr<OffscreenTarget> own;
  OffscreenTarget* target = nullptr;
  if (host) {
    target = &host->scratch();
  } else {
    own = std::make_unique<OffscreenTarget>(files_, fonts_);
    target = own.get();
  }
  // The viewport shifts by the area's corner, so layer pixel (area.x, area.y) lands at (0, 0) of
  // the buffer.
  Renderer* painter = target->begin(area.w, area.h, Viewport{density_, -float(area.x), -float(area.y)});
  // Without a buffer the waiting paint is dropped and the earlier pixels stay.
  if (!painter) {
    pending_.clear();
    pendingRect_ = SDL_Rect{0, 0, 0, 0};
    return;
  }
  SDL_Surface* buf = target->area();
  if (pixels_) {
    SDL_Rect at{rect_.x - area.x, rect_.y - area.y, rect_.w, rect_.h};
    // Blending is off so that colour and alpha are copied as they are, not mixed with the buffer.
    SDL_SetSurfaceBlendMode(pixels_, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(pixels_, nullptr, buf, &at);
    // Drawing composites premultiplied; the stored pixels are straight.
    premultiplyArea(buf, at);
  }
  Point off = anchorOffset();
  Affine toGeometry = Affine::translate(-off.x, -off.y);
  // The queue is emptied before anything is drawn, so a nested call to composite() returns at
  // once.
  auto list = std::move(pending_);
  pending_.clear();
  pendingRect_ = SDL_Rect{0, 0, 0, 0};
  for (auto& o : list) {
    // Checked again because a caller that still holds the object may have hidden it since paint().
    if (!o->isVisible || o->alpha <= 0) continue;
    drawObject(*painter, *o, toGeometry * o->localTransform(), o->alpha);
  }
  buf = target->end();
  unpremultiply(buf);
  // The new surface is made before the old one is freed, which lets a failure here keep the old
  // pixels.
  SDL_Surface* stored = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!stored) return;  // out of memory: the old pixels stay
  SDL_SetSurfaceBlendMode(buf, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(buf, nullptr, stored, nullptr);
  if (pixels_) SDL_FreeSurface(pixels_);
  pixels_ = stored;
  rect_ = area;
  version_ = nextVersion++;
}

SDL_Rect PaintLayer::pixelBounds() const {
  return unite(rect_, pendingRect_);
}

// Undoes the density and adds the anchor offset: at density 2 with an offset of -50, pixel 4 and a
// width of 10 give -48 and 5 units. Waiting paint counts too.
Bounds PaintLayer::paintedBounds() const {
  SDL_Rect r = pixelBounds();
  if (r.w <= 0 || r.h <= 0) return Bounds{};
  Point off = anchorOffset();
  return Bounds::of(r.x / density_ + off.x, r.y / density_ + off.y, r.w / density_, r.h / density_);
}

size_t PaintLayer::storedBytes() const {
  return pixels_ ? static_cast<size_t>(pixels_->pitch) * pixels_->h : 0;
}

// floor, unlike a cast, sends a point just left of the layer to -1 and not to pixel 0. At density
// 2, offset -50 and rect_.x 4, x = -47.2 falls on layer pixel 5, which is column 1 of the surface.
Color PaintLayer::pixelAt(float lx, float ly) {
  flush();
  Point off = anchorOffset();
  int px = static_cast<int>(std::floor((lx - off.x) * density_)) - rect_.x;
  int py = static_cast<int>(std::floor((ly - off.y) * density_)) - rect_.y;
  if (!pixels_ || px < 0 || py < 0 || px >= rect_.w || py >= rect_.h) return Color{0, 0, 0, 0};
  Uint32 p =
      reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels_->pixels) + py * pixels_->pitch)[px];
  return Color{((p >> 16) & 255) / 255.0f, ((p >> 8) & 255) / 255.0f, (p & 255) / 255.0f, (p >> 24) / 255.0f};
}

// Compositing comes first, as it may replace the pixels, rectangle and version used below. The
// matrix starts at the layer's top-left corner, so only the stored rectangle's own offset is
// added.
void PaintLayer::draw(Renderer& r, const Affine& m, float alpha) const {
  composite(&r);
  if (!pixels_) return;
  SDL_Texture* tex = r.surfaceTexture(this, pixels_, version_);
  if (!tex) return;
  r.drawTexture(tex, nullptr, m * Affine::translate(rect_.x / density_, rect_.y / density_),
                rect_.w / density_, rect_.h / density_, tint, alpha, blendMode);
}

void PaintLayer::dumpFields(nlohmann::json& j) const {
  SDL_Rect r = pixelBounds();
  j["painted"] = {r.x, r.y, r.w, r.h};
}

}  // namespace engine
