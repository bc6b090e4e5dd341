/*
 * Keeps two pictures in step with one flag, so that one shows while the other is hidden. Every
 * change after construction goes through updateStatus, which flips the flag and derives both
 * visibilities from it; the forcing methods preset the opposite state and then flip. A touch flips
 * before it reports, so a listener already reads the new state.
 */
#include "app/sceneWidgets/Kitchen/OnOffButton.hpp"

#include "app/sceneWidgets/Kitchen/KitchenScenePaths.hpp"
#include "engine/display/Image.hpp"

namespace app::kitchen {

OnOffButton::OnOffButton(engine::Runtime& rt, KitchenRecord r) : KitchenObject(rt, std::move(r)) {
  const auto& row = record().row;
  const float w = row.value("width", 0.0f), h = row.value("height", 0.0f);
  const float ox = row.value("offsetX", 0.0f), oy = row.value("offsetY", 0.0f);
  const float x = record().x.value_or(0), y = record().y.value_or(0);
  // The off picture sits at the on picture moved by (offX - x, offY - y), each part 0 when absent.
  const float dx = row.contains("offX") && row["offX"].is_number() ? row["offX"].get<float>() - x : 0;
  const float dy = row.contains("offY") && row["offY"].is_number() ? row["offY"].get<float>() - y : 0;
  onPic_ = engine::make<engine::Image>(this, picturePath(row.value("on", "")), w, h);
  onPic_->id = id + "_on";
  onPic_->setPosition(ox, oy);
  offPic_ = engine::make<engine::Image>(this, picturePath(row.value("off", "")), row.value("offWidth", w),
                                        row.value("offHeight", h));
  offPic_->id = id + "_off";
  offPic_->setPosition(ox + dx, oy + dy);
  offPic_->isVisible = false;
  updateStatus();
  if (row.value("touchable", true))
    addTouchListener([this](const engine::TouchEvent& e) { return touch(e); });
}

void OnOffButton::updateStatus() {
  on_ = !on_;
  onPic_->isVisible = on_;
  offPic_->isVisible = !on_;
}

void OnOffButton::makeItOff() {
  on_ = true;
  updateStatus();
}

void OnOffButton::makeItOn() {
  on_ = false;
  updateStatus();
}

void OnOffButton::forwardPressEvent() {
  if (onEvent) onEvent({kPress, this});
}

bool OnOffButton::touch(const engine::TouchEvent& e) {
  if (isTouchEnabled && !isTouchEnabled()) return false;
  if (e.phase == engine::TouchEvent::Began) {
    updateStatus();
    forwardPressEvent();
  }
  // Later phases of the touch are consumed too, but change nothing.
  return true;
}

}  // namespace app::kitchen
