/*
 * Runs a Box2D simulation in metres for display objects placed in content units, converting
 * wherever the two meet. Adding a body turns its display object's pose and its elements into a
 * Box2D body with fixtures; each step advances the simulation, copies dynamic poses back to the
 * display and only then hands out contacts. The contact listener merely fills a buffer of weak
 * references during the step, so handlers run after Box2D has finished and may remove bodies. A
 * removed body's handle stays usable: its null Box2D pointer turns later calls into no-ops.
 */
#include "engine/physics/Physics.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <utility>

#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"

namespace engine::physics {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kStep = 1.0f / 30.0f;

b2Vec2 metres(Point p) {
  return {p.x / kUnitsPerMetre, p.y / kUnitsPerMetre};
}
Point units(b2Vec2 v) {
  return {v.x * kUnitsPerMetre, v.y * kUnitsPerMetre};
}

// Reads back the raw pointer addBody put in the user data, so a Body must not die before its Box2D
// body; ~Body sees to that.
Body* bodyOf(b2Fixture* f) {
  return reinterpret_cast<Body*>(f->GetBody()->GetUserData().pointer);
}

// Twice the signed area of triangle o, a, b: positive for a left turn, zero when the three lie on
// one line.
float cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Box2D's own welding, then the convex hull (collinear points dropped), counter-clockwise.
std::vector<b2Vec2> hullOf(const std::vector<Point>& polygon, std::string* why) {
  std::vector<b2Vec2> pts;
  for (Point p : polygon) {
    b2Vec2 v = metres(p);
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
      *why = "a vertex is not a number";
      return {};
    }
    // A point closer than half the linear slop to one already kept counts as a duplicate, so the
    // corner checks below see what Box2D would keep.
    bool unique = true;
    for (const b2Vec2& q : pts)
      if (b2DistanceSquared(v, q) < (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop)) unique = false;
    if (unique) pts.push_back(v);
  }
  if (pts.size() < 3) {
    *why = "fewer than 3 distinct points";
    return {};
  }
  std::sort(pts.begin(), pts.end(),
            [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<b2Vec2> h(2 * pts.size());
  size_t k = 0;
  // Lower chain, left to right. A corner that makes no left turn is popped: with (0,0), (1,0),
  // (2,0), (2,2), the point (1,0) goes when (2,0) arrives.
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  // Upper chain, right to left; t stops it from popping the finished lower chain. It ends on the
  // starting point again, which the resize drops: 4 entries become 3 in the example above.
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  h.resize(k > 0 ? k - 1 : 0);
  if (h.size() < 3) {
    *why = "its points lie on one line";
    return {};
  }
  if (h.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
    *why = "its hull has more than 8 corners";
    return {};
  }
  float area = 0;
  // Sums a fan of triangles around h[0]. Counter-clockwise order keeps the terms positive; a unit
  // square gives 0.5 + 0.5 = 1.
  for (size_t i = 1; i + 1 < h.size(); ++i) area += 0.5f * cross(h[0], h[i], h[i + 1]);
  // Box2D's centroid asserts on an area at its epsilon; keep well clear of it.
  if (area <= 10 * b2_epsilon) {
    *why = "it has no area";
    return {};
  }
  return h;
}

}  // namespace

// The hull itself is discarded: hullOf writes a reason only when it fails, so an untouched string
// means the polygon is good.
std::string checkPolygon(const std::vector<Point>& polygon) {
  std::string why;
  hullOf(polygon, &why);
  return why;
}

// The references are weak so that deliver() can tell when a body has gone since the event was
// recorded.
struct World::Pending {
  enum Kind { Began, Ended, Impact } kind;
  std::weak_ptr<Body> a, b;
  float impulse = 0;
};

class World::Listener : public b2ContactListener {
 public:
  explicit Listener(World& w) : w_(w) {}
  void BeginContact(b2Contact* c) override { record(c, Pending::Began); }
  void EndContact(b2Contact* c) override {
    if (!w_.suppressEnded_) record(c, Pending::Ended);
  }
  void PostSolve(b2Contact* c, const b2ContactImpulse* impulse) override {
    float most = 0;
    for (int i = 0; i < impulse->count; ++i) most = std::max(most, impulse->normalImpulses[i]);
    Body* a = bodyOf(c->GetFixtureA());
    Body* b = bodyOf(c->GetFixtureB());
    if (!a || !b) return;
    // Ordering the pointers gives A-B and B-A one key, so several contacts between two bodies
    // share one entry per step. Peaks of 0.4 and 0.7 leave 0.7.
    auto key = std::make_pair(std::min(a, b), std::max(a, b));
    auto [it, fresh] = impacts_.try_emplace(key, w_.pending_.size());
    if (fresh) {
      w_.pending_.push_back({Pending::Impact, weakOf(a), weakOf(b), most});
    } else {
      w_.pending_[it->second].impulse = std::max(w_.pending_[it->second].impulse, most);
    }
  }
  // The map holds indexes into pending_, which deliver() empties; kept for another step, they
  // would point at the wrong entries.
  void newStep() { impacts_.clear(); }

 private:
  static std::weak_ptr<Body> weakOf(Body* b);
  void record(b2Contact* c, Pending::Kind kind) {
    Body* a = bodyOf(c->GetFixtureA());
    Body* b = bodyOf(c->GetFixtureB());
    if (a && b) w_.pending_.push_back({kind, weakOf(a), weakOf(b), 0});
  }
  World& w_;
  std::map<std::pair<Body*, Body*>, size_t> impacts_;
};

std::weak_ptr<Body> World::Listener::weakOf(Body* b) {
  return b->weak_from_this();
}

World::World(Runtime& rt, std::shared_ptr<Group> frame)
    : rt_(rt),
      frame_(std::move(frame)),
      world_(std::make_unique<b2World>(b2Vec2(0, kGravity))),
      listener(std::make_unique<Listener>(*this)),
      tasks_(rt) {
  // listener receives Box2D's contacts; the similarly named listener_ is the id of the per-frame
  // callback.
  world_->SetContactListener(listener.get());
}

World::World(Engine& engine, std::shared_ptr<Group> frame) : World(engine.runtime(), std::move(frame)) {
  // Only the address is kept and step() reads through it, so the engine must outlive the stepping.
  debugSwitch_ = &engine.physicsDebugDraw;
}

World::~World() {
  stop();
  // Moved out first because removeBody erases from bodies_, which would invalidate a loop running
  // over it.
  auto bodies = std::move(bodies_);
  for (auto& b : bodies) {
    removeBody(*b);
    // Handles kept elsewhere can outlive the world and must not point back at it.
    b->world_ = nullptr;
  }
  if (debug_) debug_->removeSelf();
}

Point World::toFrame(const DisplayObject& o) const {
  Group* p = o.parent();
  if (!p || p == frame_.get()) return {o.x, o.y};
  Point c = p->localToContent(o.x, o.y);
  return frame_->contentToLocal(c.x, c.y);
}

// Adds up rotations from the object to just below the frame: an object at 10 degrees in a group at
// 30 gives 40.
float World::angleInFrame(const DisplayObject& o) const {
  float a = o.rotation;
  for (Group* p = o.parent(); p && p != frame_.get(); p = p->parent()) a += p->rotation;
  return a;
}

// The inverse of toFrame and angleInFrame: the groups' rotation is subtracted, so a frame angle of
// 40 under a group at 30 is stored as 10.
void World::placeDisplay(DisplayObject& o, Point framePos, float frameAngle) const {
  Group* p = o.parent();
  float lead = 0;
  for (Group* q = p; q && q != frame_.get(); q = q->parent()) lead += q->rotation;
  if (!p || p == frame_.get()) {
    o.setPosition(framePos.x, framePos.y);
  } else {
    Point c = frame_->localToContent(framePos.x, framePos.y);
    Point l = p->contentToLocal(c.x, c.y);
    o.setPosition(l.x, l.y);
  }
  o.rotation = frameAngle - lead;
}

BodyPtr World::addBody(const std::shared_ptr<DisplayObject>& display, const BodyDef& def) {
  BodyPtr body(new Body());
  body->world_ = this;
  body->display_ = display;
  body->ownerId_ = def.ownerId;
  body->type_ = def.type;
  b2BodyDef bd;
  bd.type = def.type == BodyType::Static ? b2_staticBody : b2_dynamicBody;
  // Without a display object the body starts at the frame's origin with angle 0.
  if (display) {
    bd.position = metres(toFrame(*display));
    bd.angle = angleInFrame(*display) * kPi / 180;
  }
  bd.fixedRotation = def.fixedRotation;
  bd.enabled = def.enabled;
  bd.userData.pointer = reinterpret_cast<uintptr_t>(body.get());
  body->body_ = world_->CreateBody(&bd);
  for (const ElementDef& e : def.elements) {
    b2PolygonShape shape;
    if (e.polygon.empty()) {
      // Written as !(x > 0) so that NaN is rejected along with zero and negative sizes.
      if (!(e.boxWidth > 0 && e.boxHeight > 0) || !std::isfinite(e.boxWidth) || !std::isfinite(e.boxHeight)) {
        std::cerr << "physics: " << def.ownerId << ": a box element needs a width and a height; left out\n";
        continue;
      }
      // SetAsBox takes half extents: a width of 60 units becomes 60 / 2 / 30 = 1 metre.
      shape.SetAsBox(e.boxWidth / 2 / kUnitsPerMetre, e.boxHeight / 2 / kUnitsPerMetre);
    } else {
      std::string why;
      std::vector<b2Vec2> hull = hullOf(e.polygon, &why);
      if (hull.empty()) {
        std::cerr << "physics: " << def.ownerId << ": a polygon element is left out: " << why << "\n";
        continue;
      }
      shape.Set(hull.data(), static_cast<int32>(hull.size()));
    }
    b2FixtureDef fd;
    // CreateFixture clones the shape, so the local one may go out of scope.
    fd.shape = &shape;
    fd.density = e.density;
    fd.friction = e.friction;
    fd.restitution = e.bounce;
    fd.filter.categoryBits = e.category;
    fd.filter.maskBits = e.mask;
    // Group 0 leaves the decision to the category and mask bits.
    fd.filter.groupIndex = 0;
    body->body_->CreateFixture(&fd);
    ++body->elementCount_;
  }
  bodies_.push_back(body);
  return body;
}

void World::removeBody(Body& body) {
  if (!body.body_) return;
  // DestroyBody reports the end of each touching contact at once; the flag keeps these out of
  // pending_.
  suppressEnded_ = true;
  world_->DestroyBody(body.body_);
  suppressEnded_ = false;
  // Cleared before the erase, which may drop the last reference and run ~Body; that would
  // otherwise call back in here.
  body.body_ = nullptr;
  std::erase_if(bodies_, [&](const BodyPtr& b) { return b.get() == &body; });
}

size_t World::bodyCount() const {
  return static_cast<size_t>(world_->GetBodyCount());
}

void World::start() {
  if (listener_) return;
  // The frame's elapsed time is ignored, so 30 steps simulate one second however long they take. A
  // nonzero id marks the world as running, and a second start() does nothing.
  listener_ = tasks_.everyFrame([this](Ms) { step(); });
}

void World::stop() {
  if (!listener_) return;
  tasks_.removeFrameListener(listener_);
  listener_ = 0;
}

void World::step() {
  listener->newStep();
  world_->Step(kStep, kVelocityIterations, kPositionIterations);
  for (auto& b : bodies_) {
    // Static and switched-off bodies never move their display object, so code can place it freely.
    if (!b->body_ || b->type_ != BodyType::Dynamic || !b->body_->IsEnabled()) continue;
    if (auto d = b->display())
      placeDisplay(*d, units(b->body_->GetPosition()), b->body_->GetAngle() * 180 / kPi);
  }
  deliver();
  if (debugSwitch_ && *debugSwitch_ != debugDraw()) setDebugDraw(*debugSwitch_);
  if (debug_) redrawDebug();
}

void World::deliver() {
  std::vector<Pending> events;
  // Swapping first means that anything recorded while handlers run waits for the next delivery
  // instead of changing the list being walked.
  events.swap(pending_);
  for (const Pending& p : events) {
    BodyPtr a = p.a.lock(), b = p.b.lock();
    if (!a || !b || !a->body_ || !b->body_) continue;
    auto send = [&](Body& self, Body& other) {
      // Checked again for each direction, since the first body's handler may have removed either
      // one.
      if (!self.body_ || !other.body_) return;
      if (p.kind == Pending::Impact) {
        if (self.onImpact) {
          ImpactEvent e{other.ownerId_, &other, p.impulse};
          // Called through a copy, so a handler may replace or clear its own callback while it
          // runs.
          auto fn = self.onImpact;
          rt_.guard([&] { fn(e); }, "impact");
        }
      } else if (self.onContact) {
        ContactEvent e{p.kind == Pending::Began ? ContactEvent::Began : ContactEvent::Ended, other.ownerId_,
                       &other};
        auto fn = self.onContact;
        rt_.guard([&] { fn(e); }, "contact");
      }
    };
    send(*a, *b);
    send(*b, *a);
  }
}

void World::setDebugDraw(bool on) {
  if (on && !debug_) {
    debug_ = std::make_shared<Group>();
    debug_->id = "physics_debug";
    frame_->insert(debug_);
    redrawDebug();
  } else if (!on && debug_) {
    debug_->removeSelf();
    debug_.reset();
  }
}

void World::redrawDebug() {
  debug_->removeAllChildren();
  frame_->insert(debug_);  // stays on top of what was added since
  for (auto& b : bodies_) {
    if (!b->body_) continue;
    Color c = b->type_ == BodyType::Static ? Color{0.1f, 0.8f, 0.2f, 1}
              : b->body_->IsEnabled()      ? Color{1, 0.2f, 0.2f, 1}
                                           : Color{0.5f, 0.5f, 0.5f, 1};
    for (const auto& outline : b->outlines()) {
      auto line = std::make_shared<Line>();
      for (Point p : outline) line->appendLocal(p.x, p.y);
      // Repeats the first corner to close the outline.
      line->appendLocal(outline.front().x, outline.front().y);
      line->setStrokeColor(c);
      line->strokeWidth = 2;
      debug_->insert(line);
    }
  }
}

// The world shares ownership of added bodies, so body_ is normally null by now; this covers one
// released before it joined the list.
Body::~Body() {
  if (world_ && body_) world_->removeBody(*this);
}

bool Body::enabled() const {
  return body_ && body_->IsEnabled();
}

// Switching on an already enabled body still resets its velocity and pose; switching off one that
// is already off does nothing.
void Body::setEnabled(bool on) {
  if (!body_ || !world_) return;
  if (!on) {
    if (!body_->IsEnabled()) return;
    world_->suppressEnded_ = true;
    body_->SetEnabled(false);
    world_->suppressEnded_ = false;
    return;
  }
  // Enabled before the sync because setPose wakes only enabled bodies.
  if (!body_->IsEnabled()) body_->SetEnabled(true);
  syncFromDisplay();
  body_->SetLinearVelocity({0, 0});
  body_->SetAngularVelocity(0);
  body_->SetAwake(true);
}

// Without an angle the current one stays. Velocity is untouched, and the display object follows
// only at the next step, if the body is dynamic and enabled.
void Body::setPose(Point p, std::optional<float> angleDegrees) {
  if (!body_) return;
  float a = angleDegrees ? *angleDegrees * kPi / 180 : body_->GetAngle();
  body_->SetTransform(metres(p), a);
  if (body_->IsEnabled() && type_ == BodyType::Dynamic) body_->SetAwake(true);
}

void Body::syncFromDisplay() {
  auto d = display();
  if (!d || !world_) return;
  setPose(world_->toFrame(*d), world_->angleInFrame(*d));
}

Point Body::position() const {
  return body_ ? units(body_->GetPosition()) : Point{};
}
float Body::angle() const {
  return body_ ? body_->GetAngle() * 180 / kPi : 0;
}
Point Body::velocity() const {
  return body_ ? units(body_->GetLinearVelocity()) : Point{};
}
// Content units per second: 90 becomes 3 m/s.
void Body::setVelocity(Point v) {
  if (body_) body_->SetLinearVelocity(metres(v));
}
bool Body::awake() const {
  return body_ && body_->IsAwake();
}

std::vector<std::vector<Point>> Body::outlines() const {
  std::vector<std::vector<Point>> out;
  if (!body_) return out;
  const b2Transform& t = body_->GetTransform();
  for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    // The cast holds because addBody makes nothing but polygon shapes, boxes included.
    const auto* s = static_cast<const b2PolygonShape*>(f->GetShape());
    std::vector<Point> pts;
    for (int i = 0; i < s->m_count; ++i) pts.push_back(units(b2Mul(t, s->m_vertices[i])));
    out.push_back(std::move(pts));
  }
  return out;
}

}  // namespace engine::physics
