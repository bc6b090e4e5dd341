/*
 * Loads sprite sheets and sequences from JSON and plays a sequence by stepping through sheet
 * frames. selectFrames() reduces the current sequence to frame numbers the sheet has, and index_
 * points into that list. While playing, a frame listener calls tick(), which advances index_ by
 * elapsed time and reports each step through emit(). Event listeners may call back into the
 * sprite, so play(), pause(), setSequence() and setFrame() raise generation_, and tick() stops
 * when it sees a new value.
 */
#include "engine/display/Sprite.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/files/Files.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

// --- ImageSheet ---

ImageSheet::ImageSheet(std::string texture, std::vector<SheetFrame> frames, int contentWidth,
                       int contentHeight)
    : texture_(std::move(texture)),
      frames_(std::move(frames)),
      contentWidth_(contentWidth),
      contentHeight_(contentHeight) {}

// Frame numbers start at 1. Anything outside the sheet gives null, and Sprite relies on that by
// using 0 for no frame.
const SheetFrame* ImageSheet::frame(int n) const {
  if (n < 1 || n > frameCount()) return nullptr;
  return &frames_[static_cast<size_t>(n - 1)];
}

namespace {
// A missing key quietly gives the fallback; only a value of the wrong type clears ok. Since ok is
// never set to true here, one flag can gather several reads.
int wholeNumber(const nlohmann::json& j, const char* key, int fallback, bool* ok) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number()) {
    *ok = false;
    return fallback;
  }
  return static_cast<int>(std::lround(it->get<double>()));
}
}  // namespace

// A sheet without a frame list still yields an object, one with no frames.
std::shared_ptr<ImageSheet> ImageSheet::fromJson(std::string texture, const nlohmann::json& sheet) {
  std::vector<SheetFrame> frames;
  int cw = 0, ch = 0;
  if (!sheet.is_object() || !sheet.contains("frames") || !sheet["frames"].is_array()) {
    std::fprintf(stderr, "sprite sheet %s: no frame list\n", texture.c_str());
  } else {
    bool ok = true;
    cw = wholeNumber(sheet, "sheetContentWidth", 0, &ok);
    ch = wholeNumber(sheet, "sheetContentHeight", 0, &ok);
    int n = 0;
    for (const auto& f : sheet["frames"]) {
      ++n;
      SheetFrame fr;
      bool good = f.is_object() && f.contains("width") && f.contains("height");
      if (good) {
        fr.x = wholeNumber(f, "x", 0, &good);
        fr.y = wholeNumber(f, "y", 0, &good);
        fr.width = wholeNumber(f, "width", 0, &good);
        fr.height = wholeNumber(f, "height", 0, &good);
        fr.sourceX = wholeNumber(f, "sourceX", 0, &good);
        fr.sourceY = wholeNumber(f, "sourceY", 0, &good);
        fr.sourceWidth = wholeNumber(f, "sourceWidth", 0, &good);
        fr.sourceHeight = wholeNumber(f, "sourceHeight", 0, &good);
        good = good && fr.width >= 0 && fr.height >= 0;
      }
      if (!good) {
        std::fprintf(stderr, "sprite sheet %s: frame %d is malformed and shows nothing\n", texture.c_str(),
                     n);
        // A bad frame keeps its place as an empty one, so the numbers of the frames after it do
        // not shift.
        fr = SheetFrame{};
      }
      frames.push_back(fr);
    }
    if (!ok) std::fprintf(stderr, "sprite sheet %s: the content size is not a number\n", texture.c_str());
  }
  return std::make_shared<ImageSheet>(std::move(texture), std::move(frames), cw, ch);
}

// Returns null when the file is missing or is not JSON, whereas a sheet with bad contents goes
// through fromJson() and comes back usable but short of frames.
std::shared_ptr<ImageSheet> ImageSheet::load(const Files& files, std::string texture,
                                             const std::string& jsonName) {
  auto path = files.findResourceFile(jsonName);
  if (!path) {
    files.reportMissing(jsonName);
    return nullptr;
  }
  std::ifstream in(*path);
  // With exceptions turned off, a syntax error comes back as a discarded value.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) {
    std::fprintf(stderr, "sprite sheet %s: %s is not valid JSON\n", texture.c_str(), jsonName.c_str());
    return nullptr;
  }
  // A sheet module's file may hold the sheet record itself or {sheet: ..., frameIndex: ...}.
  if (j.is_object() && j.contains("sheet")) return fromJson(std::move(texture), j["sheet"]);
  return fromJson(std::move(texture), j);
}

// Missing or mistyped numbers leave the defaults in place, and entries of the frame list that are
// not numbers are skipped.
SpriteSequence SpriteSequence::fromJson(const nlohmann::json& j) {
  SpriteSequence s;
  if (!j.is_object()) return s;
  s.name = j.value("name", std::string());
  if (auto it = j.find("frames"); it != j.end() && it->is_array()) {
    for (const auto& f : *it)
      if (f.is_number()) s.frames.push_back(static_cast<int>(std::lround(f.get<double>())));
  }
  if (auto it = j.find("start"); it != j.end() && it->is_number())
    s.start = static_cast<int>(it->get<double>());
  if (auto it = j.find("count"); it != j.end() && it->is_number())
    s.count = static_cast<int>(it->get<double>());
  if (auto it = j.find("time"); it != j.end() && it->is_number()) s.time = static_cast<Ms>(it->get<double>());
  if (auto it = j.find("loopCount"); it != j.end() && it->is_number())
    s.loopCount = static_cast<int>(it->get<double>());
  return s;
}

// --- Sprite ---

Sprite::Sprite(Runtime& rt, ImageSheetPtr sheet, std::vector<SpriteSequence> sequences)
    : rt_(rt), sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
  // An empty sheet stands in for a null one, so the other methods can use sheet_ without a check.
  // It must be set before the default sequence, which takes its count from it.
  if (!sheet_) sheet_ = std::make_shared<ImageSheet>("", std::vector<SheetFrame>{});
  if (sequences_.empty()) sequences_.push_back(SpriteSequence{"default", 1, sheet_->frameCount(), {}, 0, 0});
  selectFrames();
}

// The frame listener holds the sprite weakly and drops itself once the sprite is gone, so a
// sprite never has to reach its runtime while being destroyed.
Sprite::~Sprite() = default;

// An explicit frame list wins over start and count; start 3 with count 4 means 3, 4, 5, 6. The
// list can end up shorter than asked, or empty, so a caller changing sequence must reset index_ as
// well.
void Sprite::selectFrames() {
  frames_.clear();
  const SpriteSequence& s = seq();
  std::vector<int> wanted = s.frames;
  if (wanted.empty())
    for (int i = 0; i < s.count; ++i) wanted.push_back(s.start + i);
  bool dropped = false;
  for (int f : wanted) {
    if (sheet_->frame(f))
      frames_.push_back(f);
    else
      dropped = true;
  }
  if (dropped)
    std::fprintf(stderr, "sprite sequence \"%s\" names frames that %s does not have; they are left out\n",
                 s.name.c_str(), sheet_->texture().c_str());
}

// The time belongs to a whole pass, not to one frame. Without one, the pass lasts as long as its
// frames take at kFramesPerSecond.
Ms Sprite::passTime() const {
  if (frames_.empty()) return 1;
  Ms t = seq().time;
  return t > 0 ? t : static_cast<Ms>(frames_.size()) * 1000 / kFramesPerSecond;
}

int Sprite::sheetFrame() const {
  return frames_.empty() ? 0 : frames_[static_cast<size_t>(index_)];
}

// Follows the frame on show, so the size can change during play; with no frame it is 0.
float Sprite::width() const {
  const SheetFrame* f = sheet_->frame(sheetFrame());
  return f ? static_cast<float>(f->boxWidth()) : 0;
}

float Sprite::height() const {
  const SheetFrame* f = sheet_->frame(sheetFrame());
  return f ? static_cast<float>(f->boxHeight()) : 0;
}

// Resumes a paused sprite where it stood, but starts an ended one again from its first frame.
// Calling it while playing does nothing, so "began" is not repeated.
void Sprite::play() {
  if (playing_ || frames_.empty() || removed()) return;
  if (ended_) {
    index_ = 0;
    passes_ = 0;
    inFrame_ = 0;
    ended_ = false;
  }
  playing_ = true;
  // Restarting the clock here keeps the time spent paused out of the next tick.
  lastTick_ = rt_.now();
  ++generation_;
  listen();
  emit("began");
}

// inFrame_ is kept, so play() finishes the rest of the current frame. No event is sent.
void Sprite::pause() {
  if (!playing_) return;
  playing_ = false;
  ++generation_;
  unlisten();
}

// Leaves the sprite stopped on the new sequence's first frame until play() is called. An unknown
// name changes nothing.
void Sprite::setSequence(const std::string& name) {
  auto it = std::find_if(sequences_.begin(), sequences_.end(),
                         [&](const SpriteSequence& s) { return s.name == name; });
  if (it == sequences_.end()) {
    std::fprintf(stderr, "sprite: no sequence named \"%s\"\n", name.c_str());
    return;
  }
  current_ = static_cast<size_t>(it - sequences_.begin());
  selectFrames();
  index_ = 0;
  passes_ = 0;
  inFrame_ = 0;
  ended_ = false;
  playing_ = false;
  ++generation_;
  unlisten();
}

// Out-of-range numbers go to the nearest end, so 0 shows the first frame. A playing sprite keeps
// its count of passes; an ended one will play on from the chosen frame.
void Sprite::setFrame(int n) {
  if (frames_.empty()) return;
  index_ = std::clamp(n, 1, numFrames()) - 1;
  inFrame_ = 0;
  if (!playing_) passes_ = 0;
  ended_ = false;
  lastTick_ = rt_.now();
  ++generation_;
}

// The sprite must be owned by a shared_ptr, or the weak pointer is empty and the listener removes
// itself on its first call.
void Sprite::listen() {
  if (listener_) return;
  // The id is known only after the listener is added, so the callback reads it through this shared
  // cell.
  auto id = std::make_shared<FrameListenerId>(0);
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  Runtime* rt = &rt_;
  *id = rt_.addFrameListener([weak, id, rt](Ms now) {
    auto self = std::static_pointer_cast<Sprite>(weak.lock());
    // Stops for a sprite that is gone or removed, or that has since taken another listener.
    if (!self || self->removed() || self->listener_ != *id) {
      // Cleared only if the sprite still names this listener; a newer one must keep running.
      if (self && self->listener_ == *id) {
        self->listener_ = 0;
        self->playing_ = false;
      }
      rt->removeFrameListener(*id);
      return;
    }
    self->tick(now);
  });
  listener_ = *id;
}

void Sprite::unlisten() {
  if (!listener_) return;
  rt_.removeFrameListener(listener_);
  listener_ = 0;
}

// Each frame lasts `whole` units of inFrame_. With 3 frames in 100 ms, ticks of 16 ms add 48 each:
// 48, 96, 144. The third moves on and carries 44 over, so no time is lost to rounding.
void Sprite::tick(Ms now) {
  if (!playing_) return;
  Ms dt = now - lastTick_;
  lastTick_ = now;
  if (dt <= 0) return;
  const Ms whole = passTime();
  const int n = numFrames();
  const uint64_t gen = generation_;
  // Counted in units of 1/n ms, frame k of a pass starts exactly at k * whole / n ms.
  inFrame_ += dt * n;
  // A long gap passes through every frame it spans, with an event for each, rather than jumping to
  // the last.
  while (playing_ && inFrame_ >= whole) {
    inFrame_ -= whole;
    if (index_ + 1 < n) {
      ++index_;
      emit("next");
    } else {
      ++passes_;
      // A loopCount of 2 sends "loop" after the first pass and "ended" after the second, staying
      // on the last frame. Zero or less repeats without end.
      if (seq().loopCount <= 0 || passes_ < seq().loopCount) {
        index_ = 0;
        emit("loop");
      } else {
        playing_ = false;
        ended_ = true;
        inFrame_ = 0;
        // Must come before the event: a listener that calls play() needs listener_ to be 0, or
        // listen() would return without adding a new one.
        unlisten();
        emit("ended");
      }
    }
    if (gen != generation_) break;  // a listener changed the sprite; its change stands
  }
}

// Holds a reference to the sprite and walks a copy of the list, because a listener may release the
// sprite or change its listeners during the call.
void Sprite::emit(const char* phase) {
  if (listeners_.empty()) return;
  auto keep = shared_from_this_or_null();
  SpriteEvent e{phase, this, seq().name, frame()};
  auto list = listeners_;
  for (auto& l : list) rt_.guard([&] { l(e); }, "sprite event");
}

void Sprite::draw(Renderer& r, const Affine& m, float alpha) const {
  const SheetFrame* f = sheet_->frame(sheetFrame());
  if (!f) return;
  int tw = 0, th = 0;
  SDL_Texture* tex = r.imageTexture(sheet_->texture(), &tw, &th);
  if (!tex) {
    r.drawPlaceholder(sheet_->texture(), m, width(), height(), alpha);
    return;
  }
  if (f->width <= 0 || f->height <= 0) return;
  // The texture may be a higher-resolution file than the sheet's content size.
  float kx = sheet_->contentWidth() > 0 ? float(tw) / sheet_->contentWidth() : 1.0f;
  // With a content width of 512 and a texture 1024 wide, kx is 2, so a frame at x 10 and 20 wide
  // is read from pixels 20 to 60. Without a content size, sheet units are taken as texture pixels.
  float ky = sheet_->contentHeight() > 0 ? float(th) / sheet_->contentHeight() : 1.0f;
  // A rectangle may reach a little past the texture's edge; only the part on the texture is drawn.
  float x0 = std::max(0.0f, f->x * kx), y0 = std::max(0.0f, f->y * ky);
  float x1 = std::min(float(tw), (f->x + f->width) * kx), y1 = std::min(float(th), (f->y + f->height) * ky);
  if (x1 <= x0 || y1 <= y0) return;
  // Both edges are rounded, not the width, so frames that touch share a boundary: at scale 1.5,
  // units 0 to 1 and 1 to 2 become pixels 0 to 2 and 2 to 3.
  SDL_Rect src{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
  src.w = static_cast<int>(std::lround(x1)) - src.x;
  src.h = static_cast<int>(std::lround(y1)) - src.y;
  if (src.w <= 0 || src.h <= 0) return;
  // Adds to the source offset whatever clipping and rounding moved the left and top edges. A frame
  // at x = -2 is read from pixel 0 and so is drawn 2 units further right, keeping the picture in
  // place.
  float dx = f->sourceX + (src.x / kx - f->x), dy = f->sourceY + (src.y / ky - f->y);
  r.drawTexture(tex, &src, m * Affine::translate(dx, dy), src.w / kx, src.h / ky, tint, alpha, blendMode);
}

// The tint is written only when it differs from opaque white.
void Sprite::dumpFields(nlohmann::json& j) const {
  j["sequence"] = sequence();
  j["frame"] = frame();
  j["playing"] = playing_;
  const Color c = tint;
  if (c.r != 1 || c.g != 1 || c.b != 1 || c.a != 1) j["tint"] = {c.r, c.g, c.b, c.a};
}

}  // namespace engine
