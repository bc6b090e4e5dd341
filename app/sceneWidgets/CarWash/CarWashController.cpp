/*
 * Sequences the car wash by passing named phases between the van and the tools. Parts report
 * events through one callback, and each event starts the next step; a tool being let go instead
 * asks a query and acts on the answer at once. Timed steps share one timer, and the lists behind
 * the queries belong to the van. Once stopped, events are ignored and queries answer false.
 */
#include "app/sceneWidgets/CarWash/CarWashController.hpp"

#include "app/Geometry.hpp"
#include "app/utilities/SoundController.hpp"

namespace app {

std::shared_ptr<CarWashController> CarWashController::init(const WidgetContext& context,
                                                           RoundControllerDef def) {
  return std::shared_ptr<CarWashController>(new CarWashController(context, std::move(def)));
}

CarWashController::CarWashController(const WidgetContext& context, RoundControllerDef def)
    : RoundController(context, std::move(def)) {
  const Geometry& g = context.geometry;
  // The same pair of callbacks goes to the van and the three tools, so what they report meets in
  // onEvent and onQuery.
  CarWashCallbacks cb{.callBack = [this](const PhaseEvent& e) { onEvent(e); },
                      .query = [this](const PhaseEvent& e) { return onQuery(e); }};
  van_ = Van::init(context, cb);
  van_->id = "van";
  van_->setPosition(g._w + 319, 150);
  // The van picture is 638 wide, so the extra 319 puts its left edge at _w, just outside the right
  // edge of the screen.
  insert(van_);
  entry_ = WashBarrier::init(context);
  entry_->id = "barrier_entry";
  entry_->setPosition(490, 230);
  insert(entry_);
  exit_ = WashBarrier::init(context);
  exit_->id = "barrier_exit";
  exit_->setPosition(-425, 230);
  insert(exit_);
  brush_ = WashingBrush::init(context, cb);
  brush_->id = "brush";
  brush_->setPosition(0, -(g._h + 140));
  insert(brush_);
  shower_ = WaterShower::init(context, cb);
  shower_->id = "shower";
  shower_->setPosition(0, -(g._h + 40));
  insert(shower_);
  blower_ = Blower::init(context, cb);
  blower_->id = "blower";
  blower_->setPosition(0, -(g._h + 100));
  insert(blower_);
}

// Only one step can wait at a time: a new one cancels the one still pending.
void CarWashController::later(engine::Ms ms, std::function<void()> fn) {
  if (pending_) pending_->cancel();
  pending_ = tasks().timer(ms, std::move(fn));
}

void CarWashController::start() {
  playSFX("van_on_screen");
  later(1000, [this] { openFirstBarroir(); });
}

void CarWashController::openFirstBarroir() {
  entry_->setPillerLightVisibility(true);
  entry_->openBarrier([this] {
    later(200, [this] {
      van_->moveVanOnScreen();
      // Taken after moveVanOnScreen, which fills the bubble list. The address is kept, not a copy,
      // so later checks see the current flags.
      bubbles_ = &van_->sendSurfBubbles();
    });
  });
}

void CarWashController::openSecondBarroir() {
  exit_->setPillerLightVisibility(true);
  exit_->openBarrier([this] { van_->moveVanOut(); });
}

// A bubble's picture turns visible only after enough brush moves, so one unsoaped bubble keeps the
// answer false.
bool CarWashController::isAllSurfSpwan() const {
  if (bubbles_)
    for (const SurfBubble& b : *bubbles_)
      if (!b.picture->isVisible) return false;
  return true;
}
bool CarWashController::isAllSurfHided() const {
  if (bubbles_)
    for (const SurfBubble& b : *bubbles_)
      if (!b.isHided) return false;
  return true;
}
bool CarWashController::isAllWaterHided() const {
  if (drops_)
    for (const WaterDrop& d : *drops_)
      if (!d.isHided) return false;
  return true;
}

// Called while a tool is being released. False sends the tool back to its resting place for
// another try.
bool CarWashController::onQuery(const PhaseEvent& e) {
  if (stopped()) return false;
  if (e.phase == "is_Surf_Bubble_Spawned") return isAllSurfSpwan();
  if (e.phase == "is_Surf_Bubble_Hided") {
    bubbles_ = &van_->sendSurfBubbles();
    return isAllSurfHided();
  }
  if (e.phase == "is_water_drop_hided") {
    drops_ = &van_->sendUpdatedWaterDrop();
    return isAllWaterHided();
  }
  return false;
}

// Each branch starts the step that leads to the next event, so a phase that is not reported halts
// the wash at that point.
void CarWashController::onEvent(const PhaseEvent& e) {
  if (stopped()) return;
  SoundController* sounds = context().sounds;
  const std::string& p = e.phase;
  if (p == "van_OnScreen") {
    if (sounds) sounds->stopSfx();
    entry_->closeBarrier([this] {
      entry_->setPillerLightVisibility(false);
      // The brush comes when the instruction ends, also when something outside the screen cut
      // it; once the controller has stopped, no completion arrives.
      playInstruction("van_wash", [this](const engine::SoundCompletion&) {
        playSFX("swish_2");
        brush_->moveBrushOnScreen();
      });
    });
  } else if (p == "get_bubbles") {
    van_->spawnSurfBubbles(brush_->x, brush_->y);
  } else if (p == "get_Shower") {
    shower_->activateWaterShower();
  } else if (p == "hide_bubbles") {
    van_->hideSurfBubbles(shower_->x, shower_->y);
  } else if (p == "get_blower") {
    // The stars are made now, still transparent, and wait until "spawn_stars" shows them.
    van_->makeStars();
    blower_->spawnBlower();
  } else if (p == "hide_water_drop") {
    auto [w, h] = blower_->drawingSize();
    van_->hideWaterDrop(blower_->x, blower_->y, w, h);
  } else if (p == "spawn_stars") {
    van_->showSparkleEffect();
  } else if (p == "move_van_out") {
    playSFX("van_on_screen");
    later(1000, [this] { openSecondBarroir(); });
  } else if (p == "van_OutScreen") {
    if (sounds) sounds->stopSfx();
    exit_->closeBarrier([this] {
      report(kDone);
      exit_->setPillerLightVisibility(false);
    });
  }
}

// A tool may be held when the stop comes, so its looped sound is ended along with the plain
// effects, and the waiting step is cancelled.
void CarWashController::stopContent() {
  if (context().sounds) {
    context().sounds->stopSfx();
    context().sounds->stopLoopedSfx();
  }
  if (pending_) pending_->cancel();
}

}  // namespace app
