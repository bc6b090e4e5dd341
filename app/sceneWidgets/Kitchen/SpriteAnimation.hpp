#pragma once
// `sceneWidgets.Kitchen.SpriteAnimation`: an animated object of the kitchen, one sprite cut from
// one of the kitchen's sheets, drawn at half size. Not touchable (the tap water), it runs through
// "open", "running" and "close" as the scene plays and stops it; touchable (doors, the window,
// the curtain), a tap within its touch areas opens or closes it. A fillable object counts as
// filled once a sequence has played to its end, and then neither plays nor takes a tint until
// reset. Every animation event of the sprite is reported as the phase of a "sprite" event.

#include <functional>
#include <map>
#include <memory>

#include "app/sceneWidgets/Kitchen/KitchenObject.hpp"
#include "engine/display/Sprite.hpp"

namespace engine {
class Files;
class Rect;
}  // namespace engine

namespace app::kitchen {

class SpriteAnimation : public KitchenObject {
 public:
  static constexpr float kScale = 0.5f;
  static constexpr float kClosedAreaWidth = 100, kOpenAreaWidth = 55;
  static constexpr engine::Ms kPutBackMs = 4000, kDustbinMs = 150;
  static constexpr float kDustbinX = 269, kDustbinY = 424;

  // Nothing, with a console line, when the sheet's table is missing or holds no frames.
  static std::shared_ptr<SpriteAnimation> make(engine::Runtime& rt, const engine::Files& files,
                                               KitchenRecord record);

  void resetScale();
  void setSequence(const std::string& name);
  void play();
  void stop();
  void switchSequence();
  void reset();
  // Tints the sprite and what rides on it by the pourer's drink colour (black for an unknown id).
  void updateColor(const KitchenObject& pourer);
  void putIntoDustbin() override;
  void startPutBackTimer() override;
  void putBack() override;
  // The scene's drag: true lets the scene's touch handler move the object, false stops it.
  void setEnabled(bool on) { dragEnabled_ = on; }
  bool dragEnabled() const { return dragEnabled_; }
  // The scene's drag handler, asked only while the drag is enabled.
  std::function<bool(const engine::TouchEvent&)> onDragTouch;
  bool _isPlacedOnDispenser = false;
  // The part of the kitchen (content coordinates) where the current frame is drawn: a trimmed
  // frame covers only part of its box (the extinguisher stands at the left of the box its spray
  // fills), and only that part takes a drag, so what lies beside it stays pressable.
  engine::Bounds drawnBounds() const;
  void clean() override;
  // A sprite object's visibility leaves its body alone.
  void setVisible(bool visible) override { isVisible = visible; }

  bool isOpened = false;
  bool isFilled = false;
  bool isFillable() const { return fillable_; }
  bool touchable() const { return touchable_; }

  std::function<bool()> isTouchEnabled;
  std::function<bool()> canOpenWindow;
  // "sprite" events: the phase is the sprite's ("began", "next", "loop", "ended").
  PhaseCallback onEvent;
  // What putBack runs besides the move home (the scene's closedStatus and the like).
  std::function<void()> onPutBack;

  engine::Sprite& sprite() const { return *sprite_; }
  const std::vector<std::shared_ptr<engine::Rect>>& touchAreas() const { return areas_; }

  static engine::Color drinkColor(const std::string& pourerId);

 private:
  SpriteAnimation(engine::Runtime& rt, KitchenRecord record, engine::ImageSheetPtr sheet,
                  std::vector<engine::SpriteSequence> sequences);
  void setAreaWidth(float w);
  bool touch(const engine::TouchEvent& e);
  bool hasSequence(const std::string& name) const;

  std::shared_ptr<engine::Sprite> sprite_;
  std::vector<std::shared_ptr<engine::Rect>> areas_;
  std::vector<std::string> sequenceNames_;
  bool fillable_ = false, touchable_ = false, dragEnabled_ = false;
  engine::TimerHandle timer_;
  engine::TransitionHandle dustBinTrans_;
};

}  // namespace app::kitchen
