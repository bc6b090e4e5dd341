#pragma once
// Particle emitters for small effects (spark bursts and the like). Definitions are registered
// by name, in code or from JSON; `start(name, parent, x, y)` puts an emitter into a group at a
// point. It emits for its duration, lets every particle live out its life, and then removes
// itself from the display tree and the frame clock: the caller keeps nothing and cleans nothing.
//
// JSON form, an object of definitions by name:
//   {"spark": {"texture": "assets/spark.png", "width": 64, "height": 64, "rate": 450,
//              "duration": 150, "life": 2000, "speed": 200, "speedVariation": 65,
//              "angleSpread": 360, "sizeStart": 0.1, "sizeEnd": 1.1,
//              "colorStart": [1, 1, 1, 1], "colorEnd": [0.4, 0.4, 0.4, 0], "additive": true}}
// Colours are [r, g, b] or [r, g, b, a] fractions.

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"

namespace engine {

class Files;

struct EmitterDef {
  std::string texture;               // picture by resource name; empty: a round dot
  float width = 16, height = 16;     // the picture's size in units at size 1
  float rate = 30;                   // particles per second
  Ms duration = 150;                 // how long it emits; negative: until stop()
  Ms life = 1000;                    // each particle's life, ms
  Ms lifeVariation = 0;              // plus or minus, at random
  float speed = 100;                 // units per second
  float speedVariation = 0;          // plus or minus, at random
  float acceleration = 0;            // along the direction of travel, units per second squared
  float angle = 0;                   // direction in degrees, 0 to the right, 90 down the screen
  float angleSpread = 360;           // directions fill this many degrees around `angle`
  float emissionRadius = 0;          // particles start at random within this distance
  float sizeStart = 1, sizeEnd = 1;  // scale over the particle's life
  float sizeVariation = 0;           // added to both, at random from 0 to this
  Color colorStart{1, 1, 1, 1}, colorEnd{1, 1, 1, 0};  // colour and alpha over life
  float gravityX = 0, gravityY = 0;                    // units per second squared
  bool alignToDirection = false;                       // the picture turns to face where it flies
  float rotationSpread = 0;                            // a random start rotation within this many degrees
  bool additive = false;                               // additive blending, for glows and sparks

  // Fields absent from j keep their values here; wrong types are reported and ignored.
  static EmitterDef fromJson(const nlohmann::json& j, const std::string& name = "");
};

class Emitter : public DisplayObject {
 public:
  Emitter(Runtime& rt, EmitterDef def, std::string name, uint32_t seed);
  const char* typeName() const override { return "emitter"; }

  const std::string& name() const { return name_; }
  const EmitterDef& def() const { return def_; }
  // Stops emitting; the particles already out live on.
  void stop() { emitting_ = false; }
  bool emitting() const { return emitting_; }
  size_t liveParticles() const { return particles_.size(); }
  size_t emitted() const { return emitted_; }
  // Emission has stopped and every particle has died (the emitter has removed itself).
  bool finished() const { return finished_; }

  bool containsLocal(float, float) const override { return false; }
  Bounds localBounds() const override { return Bounds{}; }
  Point anchorOffset() const override { return {0, 0}; }
  void draw(Renderer& r, const Affine& toContent, float alpha) const override;
  void dumpFields(nlohmann::json& j) const override;

 private:
  friend class ParticleEffects;
  struct Particle {
    float x, y, vx, vy;
    Ms age, life;
    float sizeExtra, rotation;
  };
  void begin();
  void step(Ms now);
  void spawn();

  Runtime& rt_;
  EmitterDef def_;
  std::string name_;
  std::mt19937 rng_;
  std::vector<Particle> particles_;
  Ms started_ = 0, last_ = 0;
  size_t emitted_ = 0;
  bool emitting_ = true;
  bool finished_ = false;
};

using EmitterPtr = std::shared_ptr<Emitter>;

// The registry of named emitter definitions and the starter of emitters.
class ParticleEffects {
 public:
  explicit ParticleEffects(Runtime& rt, uint32_t seed = std::random_device{}()) : rt_(rt), rng_(seed) {}

  void define(const std::string& name, EmitterDef def) { defs_[name] = std::move(def); }
  void remove(const std::string& name) { defs_.erase(name); }
  const EmitterDef* find(const std::string& name) const;
  // Adds every definition of a JSON object; returns how many were read. Entries that are not
  // objects are reported and skipped.
  int loadJson(const nlohmann::json& j);
  // The same from a JSON file among the resources; a missing or broken file is reported.
  int loadFile(const Files& files, const std::string& resourceName);

  // Starts the named emitter at (x, y) in parent's coordinates. An unknown name is reported
  // once and gives null.
  EmitterPtr start(const std::string& name, Group& parent, float x, float y);

 private:
  Runtime& rt_;
  std::mt19937 rng_;
  std::map<std::string, EmitterDef> defs_;
  std::map<std::string, bool> reported_;
};

}  // namespace engine
