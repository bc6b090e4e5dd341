/*
 * Simulates and draws short-lived particles. Definitions come from code or JSON into a registry by
 * name; starting one copies it into a new emitter, puts that in a group and hooks it to the frame
 * clock. Each step works out how many particles are due, moves and ages the existing ones, drops
 * the dead and spawns the new ones last. Once emission is over and no particle is left, the
 * emitter leaves the display tree and its frame callback unregisters itself.
 */
#include "engine/effects/Emitter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/files/Files.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

void readNumber(const nlohmann::json& j, const char* key, float& out, const std::string& name) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_number())
    out = it->get<float>();
  else
    std::fprintf(stderr, "emitter %s: %s is not a number; kept %g\n", name.c_str(), key, double(out));
}

void readMs(const nlohmann::json& j, const char* key, Ms& out, const std::string& name) {
  // Starting from the current value lets an absent or mistyped key leave it as it is; fractions
  // round to the nearest millisecond, so 16.6 becomes 17.
  float v = static_cast<float>(out);
  readNumber(j, key, v, name);
  out = static_cast<Ms>(std::lround(v));
}

void readColor(const nlohmann::json& j, const char* key, Color& out, const std::string& name) {
  auto it = j.find(key);
  if (it == j.end()) return;
  bool ok = it->is_array() && (it->size() == 3 || it->size() == 4);
  // Every component is checked before out is written, so a bad colour leaves the old one whole
  // instead of half replaced.
  if (ok)
    for (const auto& v : *it) ok = ok && v.is_number();
  if (!ok) {
    std::fprintf(stderr, "emitter %s: %s is not a colour [r, g, b] or [r, g, b, a]\n", name.c_str(), key);
    return;
  }
  out = Color{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
              it->size() == 4 ? (*it)[3].get<float>() : 1.0f};
}

float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
}  // namespace

EmitterDef EmitterDef::fromJson(const nlohmann::json& j, const std::string& name) {
  EmitterDef d;
  if (!j.is_object()) return d;
  if (auto it = j.find("texture"); it != j.end()) {
    if (it->is_string())
      d.texture = it->get<std::string>();
    else
      std::fprintf(stderr, "emitter %s: texture is not a name\n", name.c_str());
  }
  readNumber(j, "width", d.width, name);
  readNumber(j, "height", d.height, name);
  readNumber(j, "rate", d.rate, name);
  readMs(j, "duration", d.duration, name);
  readMs(j, "life", d.life, name);
  readMs(j, "lifeVariation", d.lifeVariation, name);
  readNumber(j, "speed", d.speed, name);
  readNumber(j, "speedVariation", d.speedVariation, name);
  readNumber(j, "acceleration", d.acceleration, name);
  readNumber(j, "angle", d.angle, name);
  readNumber(j, "angleSpread", d.angleSpread, name);
  readNumber(j, "emissionRadius", d.emissionRadius, name);
  readNumber(j, "sizeStart", d.sizeStart, name);
  readNumber(j, "sizeEnd", d.sizeEnd, name);
  readNumber(j, "sizeVariation", d.sizeVariation, name);
  readColor(j, "colorStart", d.colorStart, name);
  readColor(j, "colorEnd", d.colorEnd, name);
  readNumber(j, "gravityX", d.gravityX, name);
  readNumber(j, "gravityY", d.gravityY, name);
  readNumber(j, "rotationSpread", d.rotationSpread, name);
  if (auto it = j.find("alignToDirection"); it != j.end() && it->is_boolean())
    d.alignToDirection = it->get<bool>();
  if (auto it = j.find("additive"); it != j.end() && it->is_boolean()) d.additive = it->get<bool>();
  return d;
}

// --- Emitter ---

Emitter::Emitter(Runtime& rt, EmitterDef def, std::string name, uint32_t seed)
    : rt_(rt), def_(std::move(def)), name_(std::move(name)), rng_(seed) {
  def_.rate = std::max(0.0f, def_.rate);
  // The order matters: life is raised to at least 1 first, because draw divides by it and the next
  // line needs life - 1 to be no less than 0. A life of 1000 with a variation of 1500 gets a
  // variation of 999, so the shortest life is 1 ms.
  def_.life = std::max<Ms>(1, def_.life);
  def_.lifeVariation = std::clamp<Ms>(def_.lifeVariation, 0, def_.life - 1);
  blendMode = def_.additive ? BlendMode::Add : BlendMode::Normal;
}

void Emitter::begin() {
  started_ = last_ = rt_.now();
  // The callback needs its own id to unregister, but the id exists only once addFrameListener has
  // returned; the shared holder carries it in afterwards. The weak pointer keeps the frame clock
  // from holding the emitter alive. weak_from_this needs a shared_ptr owner, so this can't be done
  // in the constructor.
  auto id = std::make_shared<FrameListenerId>(0);
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  Runtime* rt = &rt_;
  *id = rt_.addFrameListener([weak, id, rt](Ms now) {
    auto self = std::static_pointer_cast<Emitter>(weak.lock());
    // The state is tested again after the step, so an emitter that finishes during this call
    // unregisters in the same call.
    if (self && !self->removed() && !self->finished_) self->step(now);
    // A finished emitter, or one that its owner removed, leaves the frame clock.
    if (!self || self->removed() || self->finished_) rt->removeFrameListener(*id);
  });
}

void Emitter::spawn() {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // A zero variation draws no random number, so which fields are set changes the sequence that a
  // given seed produces.
  auto plusMinus = [&](float v) { return v == 0 ? 0.0f : (unit(rng_) * 2 - 1) * v; };
  Particle p{};
  // The spread is centred on the angle: angle 90 with spread 40 gives directions from 70 to 110
  // degrees.
  float dir = (def_.angle + (unit(rng_) - 0.5f) * def_.angleSpread) * kPi / 180.0f;
  float speed = std::max(0.0f, def_.speed + plusMinus(def_.speedVariation));
  p.vx = std::cos(dir) * speed;
  p.vy = std::sin(dir) * speed;
  if (def_.emissionRadius > 0) {
    // The square root spreads the start points evenly over the disc's area; without it they would
    // crowd at the centre. A quarter of the area lies within half the radius, and a draw of 0.25
    // gives just that half.
    float r = def_.emissionRadius * std::sqrt(unit(rng_)), a = unit(rng_) * 2 * kPi;
    p.x = std::cos(a) * r;
    p.y = std::sin(a) * r;
  }
  p.age = 0;
  p.life = std::max<Ms>(1, def_.life + static_cast<Ms>(std::lround(plusMinus(float(def_.lifeVariation)))));
  p.sizeExtra = def_.sizeVariation * unit(rng_);
  p.rotation = (unit(rng_) - 0.5f) * def_.rotationSpread;
  particles_.push_back(p);
  ++emitted_;
}

void Emitter::step(Ms now) {
  Ms dt = now - last_;
  // last_ stays untouched here, so a repeated time adds nothing and loses nothing.
  if (dt <= 0) return;
  size_t owedNow = 0;
  if (emitting_) {
    // Counted from the start, so the total over the duration is exact whatever the frame times.
    Ms end = def_.duration < 0 ? now : std::min(now, started_ + def_.duration);
    // At a rate of 450, 7.2 particles are due after 16 ms, so 7 spawn; after 32 ms it is 14.4, so
    // 7 more. The small addend keeps a product that falls just short of a whole number from losing
    // a particle. This runs before emitting_ is cleared below, so a late last frame still emits
    // what the duration owes.
    double owed = std::floor(def_.rate * double(end - started_) / 1000.0 + 1e-9) - double(emitted_);
    owedNow = owed > 0 ? static_cast<size_t>(owed) : 0;
    if (def_.duration >= 0 && now >= started_ + def_.duration) emitting_ = false;
  }
  last_ = now;
  // Tested before the dead are dropped, so the frame in which the last particle vanishes is marked
  // as changed too.
  if (!particles_.empty() || owedNow > 0) markDisplayChanged();
  float s = dt / 1000.0f;
  for (auto& p : particles_) {
    p.age += dt;
    float v = std::sqrt(p.vx * p.vx + p.vy * p.vy);
    if (def_.acceleration != 0 && v > 0) {
      // Braking stops at zero instead of reversing the flight: speed 10 with acceleration -200
      // over 0.1 s gives 0, not -10. The test for v > 0 also guards the division.
      float nv = std::max(0.0f, v + def_.acceleration * s);
      p.vx *= nv / v;
      p.vy *= nv / v;
    }
    p.vx += def_.gravityX * s;
    p.vy += def_.gravityY * s;
    p.x += p.vx * s;
    p.y += p.vy * s;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
      particles_.end());
  // New particles come after the move, so they are first drawn at age 0 on their starting point.
  for (size_t i = 0; i < owedNow; ++i) spawn();
  if (!emitting_ && particles_.empty()) {
    finished_ = true;
    // The extra reference keeps this object alive while removeSelf lets go of the parent's.
    auto keep = shared_from_this_or_null();
    removeSelf();
  }
}

void Emitter::draw(Renderer& r, const Affine& m, float alpha) const {
  if (particles_.empty()) return;
  SDL_Texture* tex = def_.texture.empty() ? nullptr : r.imageTexture(def_.texture);
  std::vector<Point> dot;
  if (!tex) {
    // The dot is a twelve-sided polygon filling the same width by height box as a picture would,
    // so one transform below centres either.
    for (int i = 0; i < 12; ++i) {
      float a = 2 * kPi * i / 12;
      dot.push_back({def_.width * 0.5f * (1 + std::cos(a)), def_.height * 0.5f * (1 + std::sin(a))});
    }
  }
  for (const auto& p : particles_) {
    float t = std::clamp(float(p.age) / float(p.life), 0.0f, 1.0f);
    float size = lerp(def_.sizeStart, def_.sizeEnd, t) + p.sizeExtra;
    // Size is interpolated over life, then the particle's own extra is added: 0.1 to 1.1 at half
    // life gives 0.6 plus the extra. Nothing is drawn at zero or below.
    if (size <= 0) continue;
    Color c{lerp(def_.colorStart.r, def_.colorEnd.r, t), lerp(def_.colorStart.g, def_.colorEnd.g, t),
            lerp(def_.colorStart.b, def_.colorEnd.b, t), 1};
    float a = alpha * std::clamp(lerp(def_.colorStart.a, def_.colorEnd.a, t), 0.0f, 1.0f);
    if (a <= 0) continue;
    float rot = p.rotation;
    if (def_.alignToDirection && (p.vx != 0 || p.vy != 0)) rot += std::atan2(p.vy, p.vx) * 180.0f / kPi;
    // Read from right to left: the box is centred on the origin, scaled, turned and then moved to
    // the particle, so it grows and turns about its middle rather than its corner.
    Affine pm = m * Affine::translate(p.x, p.y) * Affine::rotate(rot) * Affine::scale(size, size) *
                Affine::translate(-def_.width * 0.5f, -def_.height * 0.5f);
    if (tex)
      r.drawTexture(tex, nullptr, pm, def_.width, def_.height, c, a, blendMode);
    else
      r.fillConvex(dot, pm, c, a, blendMode);
  }
}

void Emitter::dumpFields(nlohmann::json& j) const {
  j["emitter"] = name_;
  j["particles"] = particles_.size();
}

// --- ParticleEffects ---

const EmitterDef* ParticleEffects::find(const std::string& name) const {
  auto it = defs_.find(name);
  return it == defs_.end() ? nullptr : &it->second;
}

int ParticleEffects::loadJson(const nlohmann::json& j) {
  if (!j.is_object()) {
    std::fprintf(stderr, "emitter definitions: expected an object of definitions by name\n");
    return 0;
  }
  int n = 0;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it->is_object()) {
      std::fprintf(stderr, "emitter definitions: %s is not an object; skipped\n", it.key().c_str());
      continue;
    }
    // Replaces an earlier definition of the same name; emitters already running keep their own
    // copy.
    defs_[it.key()] = EmitterDef::fromJson(*it, it.key());
    ++n;
  }
  return n;
}

int ParticleEffects::loadFile(const Files& files, const std::string& resourceName) {
  auto path = files.findResourceFile(resourceName);
  if (!path) {
    files.reportMissing(resourceName);
    return 0;
  }
  std::ifstream in(*path);
  // With exceptions off, bad input, including an empty stream, comes back as a discarded value.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) {
    std::fprintf(stderr, "emitter definitions: %s is not valid JSON\n", resourceName.c_str());
    return 0;
  }
  return loadJson(j);
}

EmitterPtr ParticleEffects::start(const std::string& name, Group& parent, float x, float y) {
  const EmitterDef* def = find(name);
  if (!def) {
    if (!reported_[name]) std::fprintf(stderr, "no emitter named \"%s\"\n", name.c_str());
    reported_[name] = true;
    return nullptr;
  }
  auto e = std::make_shared<Emitter>(rt_, *def, name, static_cast<uint32_t>(rng_()));
  e->setPosition(x, y);
  parent.insert(e);
  // Last, because it needs the shared_ptr owner and starts the clock, by when position and parent
  // must be set.
  e->begin();
  return e;
}

}  // namespace engine
