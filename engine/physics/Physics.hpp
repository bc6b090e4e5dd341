#pragma once
// 2D physics on Box2D: one world per scene, stepped once per frame on the virtual clock.
//
// Units: bodies live in content units of one group, the world's frame (a scrolling room's
// content, say), whatever group holds the display object a body moves; 30 units make a metre and
// gravity is 9.8 m/s² straight down (+y). Display scale never resizes a body.
//
// Each frame, in this order: one fixed step of 1/30 s (8 velocity and 3 position iterations);
// every switched-on dynamic body's position and angle copied to its display object; the contact
// events buffered during the step delivered; then the frame listeners added after start() (the
// scene's followers, say). Handlers may move bodies, switch them on and off and remove them: the
// world is never locked while app code runs.
//
// Switching a body off keeps it and its elements; it takes part in nothing until switched on.
// Switching off sends no "ended" events for the contacts it breaks: a handler that runs on the end
// of a contact would otherwise fire whenever code froze an object. Switching on wakes the body,
// zeroes its velocity and takes the display object's current position and angle.
//
// A polygon element is checked when its body is made: it needs 3 or more distinct points that,
// after Box2D's welding of near points, span a convex hull with area of at most 8 corners. A bad one
// is reported on the console with the body's owner id and left out of the body.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Tasks.hpp"
#include "engine/display/DisplayObject.hpp"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {
class Engine;
class Line;
}  // namespace engine

namespace engine::physics {

inline constexpr float kUnitsPerMetre = 30;
inline constexpr float kGravity = 9.8f;  // m/s², down
inline constexpr int kVelocityIterations = 8;
inline constexpr int kPositionIterations = 3;

enum class BodyType { Static, Dynamic };

// One element of a body: a convex polygon (any winding) relative to the body's centre, or, with
// no polygon, a box of boxWidth x boxHeight around the centre.
struct ElementDef {
  std::vector<Point> polygon;         // content units
  float boxWidth = 0, boxHeight = 0;  // content units, used when polygon is empty
  float density = 1;                  // kg/m²
  float friction = 1;
  float bounce = 0;
  uint16_t category = 0x0001;
  uint16_t mask = 0xFFFF;  // two bodies meet when each one's mask holds the other's category
};

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  std::string ownerId;  // what contact events name as the other body
  std::vector<ElementDef> elements;
  bool fixedRotation = true;
  bool enabled = true;
};

class Body;
using BodyPtr = std::shared_ptr<Body>;

struct ContactEvent {
  enum Phase { Began, Ended };
  Phase phase = Began;
  std::string otherId;
  Body* other = nullptr;  // valid during the handler
};
struct ImpactEvent {
  std::string otherId;
  Body* other = nullptr;
  float impulse = 0;  // the largest normal impulse of the step's contacts with `other`, N·s
};

class World;

class Body : public std::enable_shared_from_this<Body> {
 public:
  ~Body();
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  const std::string& ownerId() const { return ownerId_; }
  BodyType type() const { return type_; }
  // The elements that were made (bad polygons are left out).
  size_t elementCount() const { return elementCount_; }
  // The display object the body moves (null once it is gone).
  std::shared_ptr<DisplayObject> display() const { return display_.lock(); }

  bool enabled() const;
  // Safe inside any handler. On: woken, velocity zero, at the display's pose.
  void setEnabled(bool on);
  // Puts the body at a position of the world's frame (and, optionally, an angle in degrees).
  void setPose(Point p, std::optional<float> angleDegrees = {});
  // Takes the display object's current position and angle.
  void syncFromDisplay();
  Point position() const;  // world frame, content units
  float angle() const;     // degrees
  Point velocity() const;  // content units per second
  void setVelocity(Point v);
  bool awake() const;

  std::function<void(const ContactEvent&)> onContact;
  std::function<void(const ImpactEvent&)> onImpact;

  // Every element's outline in the world frame (a box as its four corners), for the debug draw.
  std::vector<std::vector<Point>> outlines() const;

 private:
  friend class World;
  Body() = default;
  World* world_ = nullptr;
  b2Body* body_ = nullptr;
  std::weak_ptr<DisplayObject> display_;
  std::string ownerId_;
  BodyType type_ = BodyType::Dynamic;
  size_t elementCount_ = 0;
};

// Checks a polygon as Box2D would take it: empty when it is good, otherwise the reason.
std::string checkPolygon(const std::vector<Point>& polygon);

class World {
 public:
  // Bodies live in the coordinates of `frame`. The world steps once started. Made from the
  // engine, the debug draw follows the engine's physicsDebugDraw switch.
  World(Runtime& rt, std::shared_ptr<Group> frame);
  World(Engine& engine, std::shared_ptr<Group> frame);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Makes a body at the display object's position and angle (taken in the world's frame). The
  // world holds it until removeBody or its own end; the handle may be kept longer and then does
  // nothing.
  BodyPtr addBody(const std::shared_ptr<DisplayObject>& display, const BodyDef& def);
  // Takes the body out of the world; safe inside any handler. The handle stays and does nothing.
  void removeBody(Body& body);

  // Starts and stops the per-frame step (stop is for the scene's hide; destroying the world
  // stops it too).
  void start();
  void stop();
  bool running() const { return listener_ != 0; }
  // One frame's work (step, copy, events), as the frame listener runs it.
  void step();

  // The outline overlay: a group in the frame, above everything, redrawn every step while
  // shown (static bodies green, switched-on dynamic ones red, switched-off ones grey).
  void setDebugDraw(bool on);
  bool debugDraw() const { return debug_ != nullptr; }
  const std::shared_ptr<Group>& debugLayer() const { return debug_; }

  Group& frame() const { return *frame_; }
  size_t bodyCount() const;
  // Converts between the world frame and a display object's parent.
  Point toFrame(const DisplayObject& o) const;
  float angleInFrame(const DisplayObject& o) const;
  void placeDisplay(DisplayObject& o, Point framePos, float frameAngle) const;

 private:
  friend class Body;
  class Listener;
  struct Pending;
  void deliver();
  void redrawDebug();

  Runtime& rt_;
  const bool* debugSwitch_ = nullptr;
  std::shared_ptr<Group> frame_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener;
  std::vector<BodyPtr> bodies_;
  std::vector<Pending> pending_;
  bool suppressEnded_ = false;
  Tasks tasks_;
  FrameListenerId listener_ = 0;
  std::shared_ptr<Group> debug_;
};

}  // namespace engine::physics
