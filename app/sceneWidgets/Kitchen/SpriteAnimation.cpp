/*
 * Builds a sprite object from a sheet's frame table and a record, then drives its sequences. The
 * factory checks the table and every sequence first, so the constructor can rely on frames that
 * exist. Taps, scene calls and the put-back timer all act on the same sprite, with isOpened and
 * isFilled deciding what they may do. Sprite events flow back out through onEvent. Throwing an
 * object away is a round trip: it flies to the bin, waits, and is then put back home and reset.
 */
#include "app/sceneWidgets/Kitchen/SpriteAnimation.hpp"

#include <algorithm>
#include <array>
#include <iostream>

#include "app/assets/SpriteSheetData.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/files/Files.hpp"

namespace app::kitchen {

namespace {
// The record may hold one sequence object or an array of them; a missing key or any other type
// gives an empty list.
std::vector<engine::SpriteSequence> sequencesOf(const nlohmann::json& row) {
  std::vector<engine::SpriteSequence> out;
  auto it = row.find("sequence");
  if (it == row.end()) return out;
  if (it->is_object()) out.push_back(engine::SpriteSequence::fromJson(*it));
  if (it->is_array())
    for (const auto& s : *it) out.push_back(engine::SpriteSequence::fromJson(s));
  return out;
}
}  // namespace

engine::Color SpriteAnimation::drinkColor(const std::string& id) {
  static const std::map<std::string, std::array<int, 3>> colours = {
      {"watermelonJuice", {229, 100, 102}}, {"appleJuice", {250, 243, 216}},
      {"bananaJuice", {250, 243, 216}},     {"pomoJuice", {207, 108, 122}},
      {"mangoJuice", {249, 227, 91}},       {"peeJuice", {228, 202, 77}},
      {"grapeJuice", {153, 105, 207}},      {"lemonJuice", {243, 250, 82}},
      {"coffeeMug", {94, 57, 67}},          {"dewTinPack", {130, 252, 49}},
      {"stingTinPack", {223, 31, 55}},      {"cokeTinPack", {23, 3, 5}},
      {"redBullTinPack", {194, 92, 29}},    {"milkBottle", {255, 255, 255}},
      {"milkBottle1", {255, 255, 255}}};
  auto it = colours.find(id);
  if (it == colours.end()) return {0, 0, 0, 1};
  // Channels are stored as 0 to 255 and scaled to 0 to 1: 229 becomes about 0.898.
  return {it->second[0] / 255.0f, it->second[1] / 255.0f, it->second[2] / 255.0f, 1};
}

std::shared_ptr<SpriteAnimation> SpriteAnimation::make(engine::Runtime& rt, const engine::Files& files,
                                                       KitchenRecord record) {
  const std::string base = "assets/kitchen_game/sprites/" + record.name;
  auto table = files.loadJson(base + ".json", engine::Folder::Resource);
  SpriteSheetData data = SpriteSheetData::fromJson(table ? *table : nlohmann::json());
  if (data.getSheet().frames.empty()) {
    std::cerr << "kitchen: sprite object '" << record.id << "' is left out: the sheet '" << record.name
              << "' has no frame table\n";
    return nullptr;
  }
  auto sequences = sequencesOf(record.row);
  const int count = static_cast<int>(data.getSheet().frames.size());
  for (const auto& s : sequences) {
    // Frames count from 1. A sequence with start 5 and count 4 ends at 5 + 4 - 1 = 8, so it needs
    // a sheet of at least 8 frames; an explicit frame list is checked entry by entry instead.
    bool inside = s.frames.empty() ? s.start >= 1 && s.start + s.count - 1 <= count : true;
    for (int f : s.frames) inside = inside && f >= 1 && f <= count;
    if (!inside) {
      std::cerr << "kitchen: sprite object '" << record.id << "' is left out: its sequence '" << s.name
                << "' reaches past the sheet's " << count << " frames\n";
      return nullptr;
    }
  }
  return std::shared_ptr<SpriteAnimation>(
      new SpriteAnimation(rt, std::move(record), data.imageSheet(base + ".png"), std::move(sequences)));
}

SpriteAnimation::SpriteAnimation(engine::Runtime& rt, KitchenRecord r, engine::ImageSheetPtr sheet,
                                 std::vector<engine::SpriteSequence> sequences)
    : KitchenObject(rt, std::move(r)) {
  // The names are copied here because the next line moves the list into the sprite, and
  // hasSequence needs them later.
  for (const auto& s : sequences) sequenceNames_.push_back(s.name);
  sprite_ = std::make_shared<engine::Sprite>(rt, std::move(sheet), std::move(sequences));
  sprite_->id = id + "_sprite";
  insert(sprite_);
  const auto& row = record().row;
  isVisible = row.value("isVisible", false);
  initRotation = row.value("rotation", 0.0f);
  rotation = initRotation;
  initX = record().x.value_or(0);
  initY = record().y.value_or(0);
  fillable_ = row.value("isFillable", false);
  _isPlacedOnDispenser = row.value("isPlacedOnDispenser", false);
  addTouchListener([this](const engine::TouchEvent& e) {
    if (!dragEnabled_ || !onDragTouch) return false;
    // Only the start of a touch must hit the drawn part; later phases pass on, since a dragging
    // finger may leave it.
    if (e.phase == engine::TouchEvent::Began && !drawnBounds().contains(e.x, e.y)) return false;
    return onDragTouch(e);
  });
  if (row.value("touchable", false)) {
    touchable_ = true;
    auto areas = row.find("touchAreas");
    // Without a usable area list the whole sprite takes the taps. With one, every area calls the
    // same handler, so a tap on any of them toggles the object.
    if (areas != row.end() && areas->is_array() && !areas->empty()) {
      for (size_t i = 0; i < areas->size(); ++i) {
        const auto& a = (*areas)[i];
        auto rect = engine::make<engine::Rect>(this, kClosedAreaWidth, a.value("height", 100.0f));
        rect->id = id + "_area_" + std::to_string(i + 1);
        // The first area reaches leftwards from its x, the others rightwards.
        rect->setAnchor(i == 0 ? 1.0f : 0.0f, 0.5f);
        rect->setPosition(a.value("x", 0.0f), a.value("y", 0.0f));
        rect->isVisible = false;
        // The rectangle is hidden, so it has to be marked hit-testable to go on receiving touches.
        rect->isHitTestable = true;
        rect->addTouchListener([this](const engine::TouchEvent& e) { return touch(e); });
        areas_.push_back(rect);
      }
    } else {
      sprite_->addTouchListener([this](const engine::TouchEvent& e) { return touch(e); });
    }
  }
  sprite_->addSpriteListener([this](const engine::SpriteEvent& e) {
    // The listener runs before the flag is set, so on the "ended" that fills the object it still
    // sees isFilled as false.
    if (onEvent) onEvent({e.phase, this});
    if (fillable_ && e.phase == "ended") isFilled = true;
  });
}

bool SpriteAnimation::hasSequence(const std::string& name) const {
  return std::find(sequenceNames_.begin(), sequenceNames_.end(), name) != sequenceNames_.end();
}

void SpriteAnimation::resetScale() {
  xScale = yScale = kScale;
}

void SpriteAnimation::setSequence(const std::string& name) {
  if (hasSequence(name)) sprite_->setSequence(name);
}

void SpriteAnimation::play() {
  if (isFilled) return;
  sprite_->play();
}

void SpriteAnimation::stop() {
  // A running object is not cut off: it plays its closing sequence instead. The sprite is started
  // directly, past the isFilled check in play(), so a filled object can still close.
  if (sprite_->sequence() == "running" && hasSequence("close")) {
    sprite_->setSequence("close");
    sprite_->play();
    return;
  }
  sprite_->pause();
}

// Called between sequences: an untouchable object goes from "open" into "running" and plays on,
// while a closed one is only set back to "open" and waits for the next play. Any other state is
// left as it is.
void SpriteAnimation::switchSequence() {
  const std::string current = sprite_->sequence();
  if (current == "open" && !touchable_ && hasSequence("running")) {
    sprite_->setSequence("running");
    sprite_->play();
  } else if (current == "close" && hasSequence("open")) {
    sprite_->setSequence("open");
  }
}

void SpriteAnimation::reset() {
  isFilled = false;
  sprite_->setFrame(1);
  sprite_->pause();
  resetScale();
}

void SpriteAnimation::updateColor(const KitchenObject& pourer) {
  if (isFilled) return;
  const engine::Color c = drinkColor(pourer.id);
  sprite_->tint = c;
  // The tint reaches directly attached sprite objects only; other kinds are skipped, and what is
  // attached to those is not visited.
  for (KitchenObject* o : attachedObjects)
    if (auto* s = dynamic_cast<SpriteAnimation*>(o)) s->sprite().tint = c;
}

engine::Bounds SpriteAnimation::drawnBounds() const {
  const engine::Bounds box = sprite_->contentBounds();
  const engine::SheetFrame* f = sprite_->sheet() ? sprite_->sheet()->frame(sprite_->sheetFrame()) : nullptr;
  if (!f || box.empty() || f->boxWidth() <= 0 || f->boxHeight() <= 0) return box;
  // Frame data is in sheet pixels, so it is scaled to the box as drawn. A box 200 wide for a frame
  // box of 400 gives kx 0.5; a part at sourceX 40, 100 wide, then spans 20 to 70 from the box's
  // left edge.
  const float kx = box.width() / static_cast<float>(f->boxWidth());
  const float ky = box.height() / static_cast<float>(f->boxHeight());
  engine::Bounds b;
  b.add(box.xMin + static_cast<float>(f->sourceX) * kx, box.yMin + static_cast<float>(f->sourceY) * ky);
  b.add(box.xMin + static_cast<float>(f->sourceX + f->width) * kx,
        box.yMin + static_cast<float>(f->sourceY + f->height) * ky);
  return b;
}

void SpriteAnimation::setAreaWidth(float w) {
  for (auto& a : areas_) a->setWidth(w);
}

bool SpriteAnimation::touch(const engine::TouchEvent& e) {
  if (isTouchEnabled && !isTouchEnabled()) return false;
  // A tap during a running animation is consumed without toggling, so isOpened cannot get ahead of
  // the sequence being played.
  if (e.phase == engine::TouchEvent::Began && !sprite_->isPlaying()) {
    // The window needs the callback's consent both to open and to close; with no callback set it
    // refuses, and the touch is passed on.
    if (id == "windowAnim" && !(canOpenWindow && canOpenWindow())) return false;
    if (isOpened) {
      sprite_->setSequence("close");
      setAreaWidth(kClosedAreaWidth);
    } else {
      sprite_->setSequence("open");
      setAreaWidth(kOpenAreaWidth);
    }
    isOpened = !isOpened;
    play();
  }
  return true;
}

void SpriteAnimation::putIntoDustbin() {
  engine::TransitionParams p;
  p.x = kDustbinX;
  p.y = kDustbinY;
  p.xScale = p.yScale = 0.001f;
  p.time = kDustbinMs;
  if (dustBinTrans_) dustBinTrans_->cancel();
  dustBinTrans_ = tasks().to(std::static_pointer_cast<engine::DisplayObject>(shared_from_this()), p);
  // The timer starts together with the flight, so the object is back kPutBackMs after the throw,
  // not after landing. Attached sprite objects run the same trip, each with its own timer.
  startPutBackTimer();
  for (KitchenObject* o : attachedObjects)
    if (auto* s = dynamic_cast<SpriteAnimation*>(o)) s->putIntoDustbin();
}

void SpriteAnimation::startPutBackTimer() {
  // A second throw restarts the wait, so just one return is pending.
  if (timer_) timer_->cancel();
  timer_ = tasks().timer(kPutBackMs, [this] {
    isPuttedIntoDusbin = false;
    if (body) body->setEnabled(false);
    // The object goes home before reset clears isFilled and rewinds to frame 1; onReturned comes
    // last and finds it ready for use.
    putBack();
    reset();
    if (onReturned) onReturned();
  });
}

void SpriteAnimation::putBack() {
  toBack();
  resetScale();
  rotation = initRotation;
  setPosition(initX, initY);
  _isPlacedOnActualPlace = true;
  if (record().name == "eggAnim") {
    setSequence("dropping");
    reset();
    // The egg takes its visibility from the parent's callback and is shown when there is none.
    isVisible = getParentVisibility ? getParentVisibility() : true;
  }
  if (onPutBack) onPutBack();
}

void SpriteAnimation::clean() {
  // The timer's callback holds a bare this, so it must be cancelled before the object goes away.
  if (timer_) timer_->cancel();
  if (dustBinTrans_) dustBinTrans_->cancel();
  KitchenObject::clean();
}

}  // namespace app::kitchen
