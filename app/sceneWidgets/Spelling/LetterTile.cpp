/*
 * Moves a letter tile with two independent transitions: trans carries the position and trans2 the
 * rotation. moveTo() starts both, and the arrival replaces the swing with a short turn to upright.
 * Each new rotation first cancels the one before, so two never pull at the same angle.
 */
#include "app/sceneWidgets/Spelling/LetterTile.hpp"

#include <algorithm>

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/core/Easing.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"

namespace app {

// The context is kept by reference and must outlive the tile.
LetterTile::LetterTile(const WidgetContext& context, LetterTileDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {}

std::shared_ptr<LetterTile> LetterTile::init(const WidgetContext& context, const LetterTileDef& def) {
  std::shared_ptr<LetterTile> tile(new LetterTile(context, def));
  auto square = engine::make<engine::Rect>(tile.get(), kSide, kSide);
  square->setFillColor({0, 0, 0, 1});
  square->alpha = 0.01f;
  auto letter = engine::make<engine::Text>(tile.get(), context.fonts, def.character, def.font, def.fontSize);
  letter->setFillColor({0, 0, 0, 1});
  return tile;
}

bool LetterTile::fits(int position) const {
  return std::find(def_.indexs_array.begin(), def_.indexs_array.end(), position) != def_.indexs_array.end();
}

void LetterTile::moveTo(float x, float y, std::function<void()> onDone) {
  // A new target replaces a flight still under way.
  if (trans) trans->cancel();
  rotateBackNForth();
  engine::TransitionParams p;
  p.x = x;
  p.y = y;
  p.time = kFlightMs;
  p.easing = engine::easing::linear;
  p.onComplete = [this, onDone = std::move(onDone)](engine::DisplayObject&) {
    // The upright turn starts before onDone, so a moveTo() made inside onDone can replace it with
    // a new swing.
    backToOriginalRotation();
    if (onDone) onDone();
  };
  trans = tasks().to(shared_from_this(), std::move(p));
}

void LetterTile::rotateBackNForth() {
  stopRotation();
  // Example: with 12 the tile turns from 0 to 12 in 400 ms, reaches -12 at 1200 ms and is on its
  // way back when the flight ends at 1600 ms.
  const float a = static_cast<float>(context_.utility.randomInt(4, 20));
  engine::TransitionParams first;
  first.rotation = a;
  first.time = 400;
  first.easing = engine::easing::inOutQuad;
  first.onComplete = [this, a](engine::DisplayObject&) {
    // Then from +A to -A and back, 800 ms each way, until the flight ends.
    engine::TransitionParams swing;
    swing.rotation = -a;
    swing.time = 800;
    swing.easing = engine::easing::inOutQuad;
    // Zero iterations means repeating without end, so the swing lasts until stopRotation() cancels
    // it.
    swing.iterations = 0;
    swing.reverse = true;
    trans2 = tasks().to(shared_from_this(), std::move(swing));
  };
  trans2 = tasks().to(shared_from_this(), std::move(first));
}

void LetterTile::backToOriginalRotation() {
  stopRotation();
  engine::TransitionParams p;
  p.rotation = 0;
  p.time = 320;
  p.easing = engine::easing::inOutQuad;
  trans2 = tasks().to(shared_from_this(), std::move(p));
}

void LetterTile::stopRotation() {
  if (trans2) trans2->cancel();
  trans2.reset();
}

void LetterTile::stop() {
  stopRotation();
  if (trans) trans->cancel();
  trans.reset();
  WidgetGroup::stop();
}

}  // namespace app
