/*
 * Lets the player draw, erase and fill on masked pictures and take the work back. Touches on a
 * surface reach the pad, which keeps one current stroke for all its surfaces; finishing a touch
 * turns it into a record on the undo stack. Records move between the two stacks, and a stroke put
 * back is painted again from its dabs into a new layer. With composite on, finished work is merged
 * into one layer per surface, so an undo repaints what remains.
 */
#include "app/sceneWidgets/SketchSurface.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/Image.hpp"
#include "engine/display/Mask.hpp"
#include "engine/input/Touch.hpp"

namespace app {

PicturePart::PicturePart(const engine::Files& files, engine::Fonts& fonts, float pixelsPerUnit,
                         const PicturePartDef& def)
    : files_(files), fonts_(fonts), pixelsPerUnit_(pixelsPerUnit), def_(def) {
  id = "drawing_surface_" + std::to_string(def.maskId);
  auto base = engine::make<engine::Image>(this, def.basePicture, def.width, def.height);
  base->id = "drawing_surface_base";
  if (!def.maskPicture.empty()) {
    auto mask = std::make_shared<engine::Mask>(files, def.maskPicture);
    // A mask of another pixel size (a @2x picture, a user's asset pack) is stretched to the surface.
    if (mask->usable()) {
      // A mask 1512 pixels wide on a surface 756 wide gets a scale of 0.5.
      mask->xScale = def.width / mask->width();
      mask->yScale = def.height / mask->height();
    }
    setMask(mask);
  }
}

std::shared_ptr<engine::Image> PicturePart::createNewMaskedImage(engine::Color colour) {
  // The surface's own mask clips everything on it, the fill included, so the fill needs none of
  // its own.
  auto fill = engine::make<engine::Image>(this, def_.basePicture, def_.width, def_.height);
  fill->id = "fill_layer";
  fill->tint = colour;
  return fill;
}

engine::PaintLayer& PicturePart::composite() {
  if (!composite_) {
    composite_ =
        std::make_shared<engine::PaintLayer>(files_, fonts_, def_.width, def_.height, pixelsPerUnit_);
    composite_->id = "composite_layer";
    // Index 1 lies just above the base picture at index 0, so a stroke still in progress stays
    // above the finished work.
    insert(std::min<size_t>(1, children().size()), composite_);
  }
  return *composite_;
}

std::shared_ptr<engine::PaintLayer> PicturePart::createNewSnapshot(float width, float height) {
  auto layer = engine::make<engine::PaintLayer>(this, files_, fonts_, width, height, pixelsPerUnit_);
  layer->id = "stroke_layer";
  return layer;
}

SketchPad::SketchPad(engine::TouchInput& touch, SketchPadDef def)
    : touch_(touch), def_(std::move(def)), tool_(def_.tool) {}

SketchPad::~SketchPad() {
  *alive_ = false;
}

void SketchPad::addSurface(const std::shared_ptr<PicturePart>& surface) {
  if (!surface) return;
  removeSurface(surface->maskId());
  surfaces_[surface->maskId()] = surface;
  // The surface may outlive the pad, so the listener checks this weak pointer before using the
  // pad. A raw surface pointer is enough, as the listener hangs on that very surface; a shared one
  // would make it keep itself alive.
  std::weak_ptr<bool> alive = alive_;
  PicturePart* raw = surface.get();
  surface->addTouchListener([this, alive, raw](const engine::TouchEvent& e) {
    if (alive.expired()) return false;
    return handleTouch(*raw, e);
  });
}

void SketchPad::removeSurface(int maskId) {
  auto it = surfaces_.find(maskId);
  if (it == surfaces_.end()) return;
  if (touch_.focus(0) == it->second.get()) touch_.setFocus(nullptr);
  it->second->removeSelf();
  surfaces_.erase(it);
  // The current touch is shared by the whole pad, so removing any surface abandons it. Records of
  // the removed surface stay on the stacks.
  filling_ = false;
  if (stroking_) {
    stroking_ = false;
    layer_.reset();
  }
}

PicturePart* SketchPad::surface(int maskId) const {
  auto it = surfaces_.find(maskId);
  return it == surfaces_.end() ? nullptr : it->second.get();
}

void SketchPad::draw(float x, float y, float size, const std::string& tool, engine::Color colour,
                     engine::PaintLayer& layer) {
  // The eraser does not remove paint; it covers it with white dabs, which is why its strokes can
  // be undone like the pen's.
  engine::Color tint = tool == kEraseTool ? engine::Color{1, 1, 1, 1} : colour;
  auto dab = std::make_shared<engine::Image>(def_.brush, size, size);
  dab->setPosition(x, y);
  dab->tint = tint;
  layer.paint(dab);
  dabs_.push_back({x, y, tint, size});
}

engine::Color SketchPad::currentColour() const {
  if (def_.colour)
    if (std::optional<engine::Color> c = def_.colour()) return *c;
  return def_.penColor;
}

float SketchPad::currentSize() const {
  if (def_.size)
    if (std::optional<float> s = def_.size(); s && *s > 0) return *s;
  return def_.brushSize;
}

bool SketchPad::handleTouch(PicturePart& surface, const engine::TouchEvent& e) {
  engine::Point local = surface.contentToLocal(e.x, e.y);
  const bool focused = touch_.focus(e.id) == &surface;
  // The colour and the size are asked anew at every event, so a picker's change applies at once.
  const engine::Color colour = currentColour();
  const float size = currentSize();
  switch (e.phase) {
    case engine::TouchEvent::Began: {
      touch_.setFocus(surface.shared_from_this(), e.id);
      dabs_.clear();
      redo_.clear();
      last_ = local;
      stroking_ = paints(tool_);
      filling_ = tool_ == kFillTool;
      layer_.reset();
      if (stroking_) {
        layer_ = surface.createNewSnapshot(surface.surfaceWidth(), surface.surfaceHeight());
        draw(local.x, local.y, size, tool_, colour, *layer_);
      }
      prevPoint_ = {e.x, e.y};
      break;
    }
    case engine::TouchEvent::Moved: {
      if (!focused) break;
      const float mx = local.x - last_.x, my = local.y - last_.y;
      // Compared as squares, which spares a root. last_ advances even when the test fails, so
      // small moves do not add up: with a minimum of 3, two moves of 2 units paint nothing.
      if (stroking_ && layer_ && mx * mx + my * my > def_.minimumMove * def_.minimumMove) {
        const float dx = prevPoint_.x - e.x, dy = prevPoint_.y - e.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d > 0) {
          // Unit vector back to the previous point. On an unscaled surface a move from x = 10 to
          // 14 gives d = 4 and dabs at 13, 12, 11 and 10; 14 itself is left to the next move's
          // trail.
          const float ux = dx / d, uy = dy / d;
          for (int i = 1; static_cast<float>(i) <= d; ++i)
            draw(local.x + i * ux, local.y + i * uy, size, tool_, colour, *layer_);
        }
      }
      last_ = local;
      prevPoint_ = {e.x, e.y};
      break;
    }
    case engine::TouchEvent::Ended:
    case engine::TouchEvent::Cancelled: {
      if (!focused) break;
      touch_.setFocus(nullptr, e.id);
      if (stroking_ && layer_) {
        undo_.push_back({.maskId = surface.maskId(),
                         .penData = std::move(dabs_),
                         .drawType = tool_,
                         .newSnapRef = layer_});
        settle(surface, undo_.back());
      } else if (filling_) {
        // The fill goes on the surface where the touch began, wherever it ends.
        undo_.push_back({.maskId = surface.maskId(),
                         .drawType = kFillTool,
                         .color = colour,
                         .maskedImage = surface.createNewMaskedImage(colour)});
        settle(surface, undo_.back());
      }
      // A stroke's dabs were moved into its record, so the vector is cleared to a known empty
      // state.
      dabs_.clear();
      layer_.reset();
      stroking_ = false;
      filling_ = false;
      break;
    }
  }
  return true;
}

void SketchPad::undo() {
  if (undo_.empty()) return;
  StrokeRecord r = std::move(undo_.back());
  undo_.pop_back();
  // Takes the layer off the surface if it still hangs there. With composite on it has already been
  // merged, and rebuild() below makes the undo visible.
  if (r.newSnapRef) r.newSnapRef->removeSelf();
  if (r.maskedImage) r.maskedImage->removeSelf();
  const int maskId = r.maskId;
  redo_.push_back(std::move(r));
  rebuild(maskId);
}

void SketchPad::redo() {
  if (redo_.empty()) return;
  StrokeRecord r = std::move(redo_.back());
  redo_.pop_back();
  // The record is already popped, so one whose surface has been removed is dropped.
  PicturePart* s = surface(r.maskId);
  if (!s) return;
  if (r.drawType == kFillTool) {
    undo_.push_back({.maskId = r.maskId,
                     .drawType = kFillTool,
                     .color = r.color,
                     .maskedImage = s->createNewMaskedImage(r.color)});
    settle(*s, undo_.back());
    return;
  }
  // draw() appends to dabs_, so it must start empty for the new record to hold this stroke alone.
  dabs_.clear();
  auto layer = s->createNewSnapshot(s->surfaceWidth(), s->surfaceHeight());
  for (const PenDab& p : r.penData)
    draw(p.x, p.y, p.brushimageSize > 0 ? p.brushimageSize : def_.brushSize, r.drawType, p.color, *layer);
  undo_.push_back(
      {.maskId = r.maskId, .penData = std::move(dabs_), .drawType = r.drawType, .newSnapRef = layer});
  dabs_.clear();
  settle(*s, undo_.back());
}

void SketchPad::settle(PicturePart& surface, const StrokeRecord& r) {
  if (!def_.composite) return;
  // Painting takes the layer or the fill off the surface; the record keeps it for a rebuild.
  if (r.newSnapRef) surface.composite().paint(r.newSnapRef);
  if (r.maskedImage) surface.composite().paint(r.maskedImage);
}

void SketchPad::rebuild(int maskId) {
  if (!def_.composite) return;
  PicturePart* s = surface(maskId);
  if (!s) return;
  // Merged pixels cannot be taken out singly, so the layer is emptied and repainted oldest first,
  // keeping later work on top. With strokes A and C on this surface and B on another, undoing C
  // repaints A alone.
  s->composite().clear();
  for (const StrokeRecord& r : undo_)
    if (r.maskId == maskId) settle(*s, r);
}

// Only the records go; the surfaces are not touched, so the drawing stays visible.
void SketchPad::clearStacks() {
  undo_.clear();
  redo_.clear();
}

}  // namespace app
