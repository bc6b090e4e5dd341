#pragma once
// The base of every round-based adventure's controller: the widget that plays one round after
// another in one scene. It keeps the input gate (closed when made), the first-round flag (the
// how-to instruction is spoken in a visit's first round only), and every timer, transition and
// sound completion it or its pieces start, in the tasks of the widgets under it: stop cancels
// them all at once, so after stop nothing of the controller fires, sounds or reports, and the
// runtime holds no live work under it.
//
// A member derives, builds its lasting scenery in init, begins the visit in start, builds a
// round in nextRound (the scene calls it once the navigation controller has advanced the level)
// and reports each won round once with reportNextRound(), as the last thing its callback does:
// the scene may build the next round inside that report.

#include <functional>
#include <memory>
#include <string>

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/audio/Audio.hpp"

namespace app {

struct RoundControllerDef {
  PhaseCallback callback{};  // receives the reports; empty: nobody listens
};

class RoundController : public WidgetGroup {
 public:
  static constexpr const char* kNextRound = "next_Round";
  // The item table left too few usable records for a round: the scene ends the visit at the
  // menu rather than leave a screen with nothing to play.
  static constexpr const char* kNoRound = "no_round";

  // Builds and plays the next round in place; called by the scene's continuation.
  virtual void nextRound() = 0;
  // The phase that reports a won round: kNextRound, unless the member names it otherwise (the
  // toys room's "nextRound").
  virtual const char* nextRoundPhase() const { return kNextRound; }

  // The gate: open lets touches on the round's pieces through. A stopped controller stays shut.
  void setTouchState(bool open) { touchOpen_ = open && !stopped_; }
  bool touchOpen() const { return touchOpen_; }
  bool firstRound() const { return firstRound_; }
  bool stopped() const { return stopped_; }
  // Won rounds reported so far.
  int roundsReported() const { return roundsReported_; }

  // Cancels everything the controller and every widget under it started and stops its effects;
  // the controller is not used again.
  void stop() final;

 protected:
  RoundController(const WidgetContext& context, RoundControllerDef def);

  const WidgetContext& context() const { return context_; }
  // Stops what the member holds beyond the widgets under it (its drag rule, effect groups kept
  // elsewhere); runs before the tasks are cancelled.
  virtual void stopContent() {}

  // Reports a phase upward; nothing once stopped.
  void report(const std::string& phase);
  void reportNextRound();
  void reportNoRound();
  // Clears the first-round flag; true when it was set (the how-to instruction is due).
  bool takeFirstRound();

  // Sounds, none once stopped. The instruction's completion is not called after stop.
  void playInstruction(const std::string& key, engine::SoundCallback onComplete = {});
  void playWord(const std::string& key);
  void playSFX(const std::string& key);
  void playYay();

 private:
  const WidgetContext& context_;
  RoundControllerDef def_;
  bool touchOpen_ = false;
  bool firstRound_ = true;
  bool stopped_ = false;
  int roundsReported_ = 0;
};

// Stops every widget under `root` (depth first, children before their group).
void stopWidgetsUnder(engine::Group& root);

}  // namespace app
