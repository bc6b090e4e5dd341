#pragma once
// The green guardians' round controller. Each round two bins of two different waste types drop
// in from the top and one item of each type hops in from the sides; the child drags each item
// into the bin of its type (centres strictly within 100 in both axes). A right item sinks into its
// bin through a clipping window with a pulse and confetti; when both are in, the bins vanish in
// puffs of smoke and the round is reported. It sits at the screen centre; positions are relative
// to it, y downwards.
//
// The gate (enableTouch) opens when the bins have landed (2800 ms later in a visit's first round,
// after the how-to instruction), after a wrong item's return and after the first right item's
// confetti; it shuts at every drop and stays shut from the second right item until the next
// round's bins have landed.

#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/GreenGuardians/Basket.hpp"
#include "app/sceneWidgets/GreenGuardians/Garbage.hpp"
#include "app/sceneWidgets/GreenGuardians/GreenGuardiansData.hpp"
#include "app/sceneWidgets/RoundController.hpp"
#include "engine/widgets/Container.hpp"

namespace app {
class ConfettiParticles;
}

namespace app::greenguardians {

struct GreenGuardiansContrellerDef {
  RoundControllerDef round;
  GreenGuardiansData data;  // unusable (empty): the shipped table
};

class GreenGuardiansContreller : public RoundController {
 public:
  static constexpr float kTolerance = 100;
  static constexpr engine::Ms kIntroWait = 4000;    // from the greeting to the first round
  static constexpr engine::Ms kFirstGate = 2800;    // from the how-to instruction to the gate
  static constexpr float kBaseBelowCentre = 0.55f;  // of a bin's height
  static constexpr float kContainerTop = -165;
  static constexpr const char* kGreeting = "hello_little_cleaner_lets_cleanup_environment";
  static constexpr const char* kHowTo = "pick_the_trash_and_move_it_to_the_basket";

  static std::shared_ptr<GreenGuardiansContreller> init(const WidgetContext& context,
                                                        GreenGuardiansContrellerDef def);

  // The greeting, then the first round 4000 ms later.
  void start() override;
  // The next round at once, without the wait or an instruction.
  void playNextLevel();
  void nextRound() override { playNextLevel(); }
  void enableTouch(bool on) { setTouchState(on); }

  // Draws a round: two different types, their bins and one item of each.
  void getGarbageImage();
  void moveGarbageOnScreen();
  void moveBasketOnScreen();
  // The clipping window through which a right item sinks into its bin.
  void moveContainer(const std::shared_ptr<Basket>& basket, const std::shared_ptr<Garbage>& item);
  void stopContainerTrans();

  const GreenGuardiansData& data() const { return data_; }
  const std::vector<std::shared_ptr<Basket>>& baskets() const { return baskets_; }
  const std::vector<std::shared_ptr<Garbage>>& garbages() const { return garbages_; }
  const std::vector<std::shared_ptr<engine::Container>>& containers() const { return containers_; }
  const std::shared_ptr<ConfettiParticles>& confetti() const { return confetti_; }
  const DragToTarget& drag() const { return drag_; }
  int sortedCount() const { return sorted_; }
  std::shared_ptr<Basket> basketOf(const std::string& tag) const;

 private:
  GreenGuardiansContreller(const WidgetContext& context, GreenGuardiansContrellerDef def);
  void stopContent() override;
  void picked(DragPiece& p);
  void moved(DragPiece& p);
  void dropped(DragPiece& p, DragTarget* t);
  void burstEnded();
  void endRound();
  void clearRound();

  GreenGuardiansData data_;
  DragToTarget drag_;
  std::shared_ptr<ConfettiParticles> confetti_;
  std::vector<std::shared_ptr<Basket>> baskets_;
  std::vector<std::shared_ptr<Garbage>> garbages_;
  std::vector<std::shared_ptr<engine::Container>> containers_;
  std::vector<engine::TransitionHandle> containerTrans_;
  // The current round's timers, window and burst: a new round or a stop cancels what is left.
  std::unique_ptr<engine::Tasks> round_;
  int sorted_ = 0;
};

}  // namespace app::greenguardians
