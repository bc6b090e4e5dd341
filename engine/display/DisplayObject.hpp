#pragma once
// The display tree: objects under groups under the stage. Handles are shared pointers; a removed
// object is detached and inert, so moving, fading or removing it again is harmless.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/display/Changes.hpp"
#include "engine/display/Geometry.hpp"

namespace engine {

class Group;
class Mask;
class Renderer;

enum class BlendMode { Normal, Add };
enum class Prop { X, Y, XScale, YScale, Rotation, Alpha, Width, Height };

struct TouchEvent {
  enum Phase { Began, Moved, Ended, Cancelled };
  Phase phase = Began;
  float x = 0, y = 0;            // content units
  float xStart = 0, yStart = 0;  // where the touch began
  int id = 0;
  Ms time = 0;
  DisplayObject* target = nullptr;  // the object whose listener is being called
  const char* phaseName() const;
};

struct TapEvent {
  float x = 0, y = 0;
  int numTaps = 1;
  DisplayObject* target = nullptr;
};

using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  virtual ~DisplayObject();
  virtual const char* typeName() const = 0;

  std::string id;
  // What is drawn: a new value marks the display changed (engine/display/Changes.hpp).
  Watched<float> x{0}, y{0};
  Watched<float> xScale{1}, yScale{1};
  Watched<float> rotation{0};  // degrees, clockwise on screen
  Watched<float> alpha{1};
  Watched<float> anchorX{0.5f}, anchorY{0.5f};
  Watched<bool> isVisible{true};
  bool isHitTestable = false;  // takes touches even while hidden or transparent
  Watched<BlendMode> blendMode{BlendMode::Normal};

  virtual float width() const { return width_; }
  virtual float height() const { return height_; }
  virtual void setWidth(float w) { width_ = w; }
  virtual void setHeight(float h) { height_ = h; }
  void setSize(float w, float h) {
    setWidth(w);
    setHeight(h);
  }
  void setPosition(float px, float py) {
    x = px;
    y = py;
  }
  void setAnchor(float ax, float ay) {
    anchorX = ax;
    anchorY = ay;
  }
  void scale(float sx, float sy) {
    xScale *= sx;
    yScale *= sy;
  }
  float get(Prop p) const;
  void set(Prop p, float v);

  Group* parent() const { return parent_; }
  bool removed() const { return removed_; }
  // Detaches the object (and marks it and its descendants inert). Safe to call twice.
  void removeSelf();
  void toFront();
  void toBack();

  // The offset from the object's origin at (x, y) to its geometry's origin; leaf objects put
  // their anchor point at (x, y).
  virtual Point anchorOffset() const { return {-anchorX * width(), -anchorY * height()}; }
  // The object's own geometry, before its transform.
  virtual Bounds localBounds() const { return Bounds::of(0, 0, width(), height()); }
  Affine localTransform() const;
  Affine contentTransform() const;
  Point localToContent(float lx, float ly) const;
  Point contentToLocal(float cx, float cy) const;
  Bounds contentBounds() const;

  // Touch and tap listeners; a listener returns true to consume the event.
  void addTouchListener(TouchListener fn) { touchListeners_.push_back(std::move(fn)); }
  void addTapListener(TapListener fn) { tapListeners_.push_back(std::move(fn)); }
  void removeAllListeners() {
    touchListeners_.clear();
    tapListeners_.clear();
  }
  bool hasTouchListeners() const { return !touchListeners_.empty(); }
  bool hasTapListeners() const { return !tapListeners_.empty(); }
  bool dispatchTouch(const TouchEvent& e);
  bool dispatchTap(const TapEvent& e);

  bool hitEligible() const { return (isVisible && alpha > 0) || isHitTestable; }
  // Whether a point in the object's geometry coordinates is on it.
  virtual bool containsLocal(float gx, float gy) const { return localBounds().contains(gx, gy); }
  // Extra limit on touches (masks): a point in geometry coordinates.
  std::function<bool(float, float)> hitFilter;
  // A greyscale bitmap mask (engine/display/Mask.hpp) that limits what is drawn and what is
  // touched (on top of hitFilter); null removes it.
  void setMask(std::shared_ptr<Mask> m);
  const std::shared_ptr<Mask>& mask() const { return mask_; }

  // Draws the object; toContent maps its geometry to content units.
  virtual void draw(Renderer& r, const Affine& toContent, float alpha) const = 0;
  // True when drawing the object at toContent and alpha paints every pixel that the renderer
  // can reach now with opaque colour, so that what lies beneath it need not be drawn.
  virtual bool coversTarget(Renderer&, const Affine&, float) const { return false; }
  // Adds the object's own fields (text, image) to a tree dump.
  virtual void dumpFields(nlohmann::json&) const {}

 protected:
  std::shared_ptr<DisplayObject> shared_from_this_or_null();
  Watched<float> width_{0}, height_{0};

 private:
  friend class Group;
  void markRemoved();
  Group* parent_ = nullptr;
  bool removed_ = false;
  std::shared_ptr<Mask> mask_;
  std::vector<TouchListener> touchListeners_;
  std::vector<TapListener> tapListeners_;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
 public:
  const char* typeName() const override { return "group"; }

  // Appends on top; an object already in a group moves here.
  void insert(ObjectPtr child);
  // Inserts at a 0-based index from the bottom (clamped).
  void insert(size_t index, ObjectPtr child);
  // Detaches a child without marking it removed (it can be inserted elsewhere).
  void detach(DisplayObject* child);
  size_t numChildren() const { return children_.size(); }
  const std::vector<ObjectPtr>& children() const { return children_; }
  ObjectPtr child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  int indexOf(const DisplayObject* child) const;
  void removeAllChildren();

  // With anchorChildren the group's anchor applies to its children's bounds.
  Watched<bool> anchorChildren{false};

  float width() const override { return childrenBounds().width() * 1.0f; }
  float height() const override { return childrenBounds().height() * 1.0f; }
  void setWidth(float) override {}
  void setHeight(float) override {}
  Point anchorOffset() const override;
  Bounds localBounds() const override { return childrenBounds(); }
  Bounds childrenBounds() const;
  bool containsLocal(float, float) const override { return false; }
  // Clipping containers limit what is drawn and touched to a rectangle in group coordinates.
  virtual const Bounds* clipRect() const { return nullptr; }

  void draw(Renderer& r, const Affine& toContent, float alpha) const override;
  // A group covers the target when one of its children does (a full-screen overlay is a group
  // whose first child is its opaque backdrop); never while it clips.
  bool coversTarget(Renderer& r, const Affine& toContent, float alpha) const override;

 protected:
  void drawChildren(Renderer& r, const Affine& toContent, float alpha) const;

 private:
  friend class DisplayObject;
  std::vector<ObjectPtr> children_;
};

using GroupPtr = std::shared_ptr<Group>;

// Draws an object with its transform already applied, through its mask when it has one.
void drawObject(Renderer& r, const DisplayObject& obj, const Affine& toContent, float alpha);

// Collects, front to back, the objects under a content point that may take a touch: a hit
// leaf first, then the groups that hold it.
void collectHits(const DisplayObject& root, float cx, float cy, std::vector<DisplayObject*>& out);

template <class T, class... Args>
std::shared_ptr<T> make(Group* parent, Args&&... args) {
  auto o = std::make_shared<T>(std::forward<Args>(args)...);
  if (parent) parent->insert(o);
  return o;
}

}  // namespace engine
