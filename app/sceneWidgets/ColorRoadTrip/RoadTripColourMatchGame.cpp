/*
 * Runs a round by answering what the inner controller reports. Its ready draws a van from the
 * colours on the bench, the van's arrival opens the touch gate, and a drop either sends the kid
 * back or seats it and starts the departure. The inner controller's completion report then ends
 * the round, and playNextLevel renews the bench, which leads to the next ready. Both controllers
 * share one touch gate, kept by this one, and one current index, which says whose van moves. With
 * too few colours there is no inner controller, and start only reports that no round exists.
 */
#include "app/sceneWidgets/ColorRoadTrip/RoadTripColourMatchGame.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/HintHand/HintHand.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/platform/Console.hpp"

namespace app {

std::shared_ptr<RoadTripColourMatchGame> RoadTripColourMatchGame::init(const WidgetContext& context,
                                                                       RoadTripColourMatchGameDef def) {
  return std::shared_ptr<RoadTripColourMatchGame>(new RoadTripColourMatchGame(context, std::move(def)));
}

RoadTripColourMatchGame::RoadTripColourMatchGame(const WidgetContext& context, RoadTripColourMatchGameDef def)
    : RoundController(context, std::move(def.round)) {
  id = "road_trip_game";
  ItemDataTable data = def.data.empty()
                           ? ItemDataTable::load(kData, ItemCheck::from(context, {"soundColorId"}))
                           : std::move(def.data);
  // A bench of three colours and a fresh one for each delivery need four.
  if (data.size() < ColouredController::kBench + 1) {
    engine::consoleLine("road trip: fewer than four usable colours; no round can be built");
    return;
  }
  inner_ = ColouredController::init(context, {.callback = [this](const PhaseEvent& e) { onInner(e); },
                                              .data = std::move(data),
                                              .setGate = [this](bool open) { setTouchState(open); },
                                              .gateOpen = [this] { return touchOpen(); }});
  insert(inner_);
}

void RoadTripColourMatchGame::start() {
  if (!inner_) {
    // Nothing to play: the scene ends the visit.
    tasks().timer(0, [this] { reportNoRound(); });
    return;
  }
  playInstruction("welcome_to_the_road_trip");
  timer_ = tasks().timer(1000, [this] { inner_->start(); });
}

void RoadTripColourMatchGame::onInner(const PhaseEvent& e) {
  // A report that arrives after the stop must not start a sound or another van.
  if (stopped()) return;
  auto* kid = dynamic_cast<Kid*>(e.target);
  if (e.phase == ColouredController::kReady) {
    nextBus();
  } else if (e.phase == ColouredController::kKidPicked && kid) {
    withdrawHand();
    inner_->setCurrentIndex(kid->index());
    kid->stopPulse();
    kid->xScale = kid->yScale = Kid::upScale;
    kid->toFront();
    playWord(kid->soundColorId());
  } else if (e.phase == ColouredController::kKidMoved && kid) {
    kidMoved(*kid);
  } else if (e.phase == ColouredController::kKidDropped && kid) {
    kidDropped(*kid);
  } else if (e.phase == ColouredController::kLevelCompleted) {
    reportNextRound();
  }
}

void RoadTripColourMatchGame::nextBus() {
  std::vector<int> bench = inner_->getVisibleIndexes();
  if (bench.empty()) return;
  // The draw includes both ends and counts from 1: on a bench of 2, 5 and 9, a draw of 3 reads
  // element 2 and calls van 9.
  const int position =
      bench[static_cast<size_t>(context().utility.randomInt(1, static_cast<int>(bench.size())) - 1)];
  inner_->moveRequiredBus(position, [this] { busArrived(); });
}

void RoadTripColourMatchGame::busArrived() {
  // Later vans open the gate as soon as they stand. The first keeps it shut for kFirstGateMs more,
  // while the hand shows the drag.
  if (!firstBus_) {
    setTouchState(true);
    return;
  }
  firstBus_ = false;
  takeFirstRound();
  playInstruction("drag_kid_intruction");
  const Geometry& g = context().geometry;
  withdrawHand();
  hand_ = HintHand::init(context());
  hand_->start({.startX = 280, .startY = g._h + 100, .endX = g._W - 380, .endY = g._h + 110});
  timer_ = tasks().timer(kFirstGateMs, [this] { setTouchState(true); });
}

void RoadTripColourMatchGame::kidMoved(Kid& k) {
  // Only the van of the dragged kid's colour lights up, and only while the kid is within reach.
  Bus& b = inner_->bus(k.index());
  if (DragToTarget::centresWithin(*k.picture(), *b.picture(), ColouredController::kTolerance)) {
    b.scaleUp();
  } else {
    b.scaleDown();
  }
}

void RoadTripColourMatchGame::kidDropped(Kid& k) {
  setTouchState(false);
  // The kid is measured against the van of its own index, not against whichever van is standing,
  // so this one distance test also checks the colour.
  Bus& b = inner_->bus(k.index());
  b.scaleDown();
  const bool accepted =
      DragToTarget::centresWithin(*k.picture(), *b.picture(), ColouredController::kTolerance);
  DragPiece* piece = inner_->drag().pieceOf(&k);
  if (!accepted) {
    playSFX("wrong");
    const float sx = piece ? piece->startX : k.intialX, sy = piece ? piece->startY : k.intialY;
    // The gate stays shut during the flight, so the kid cannot be picked up again halfway.
    k.flyBack(sx, sy, [this, &k] {
      k.pulse();
      setTouchState(true);
    });
    return;
  }
  playSFX("correct");
  // The bounce, the departure and the replacement on the bench all work on the current index, so
  // it has to name this kid before they run.
  inner_->setCurrentIndex(k.index());
  k.moveIntoSeat(
      b.x + Bus::kSeatX, b.y, [&b] { b.toFront(); },
      [this] {
        inner_->moveBusOut([this] { inner_->sendBusOut(); });
        inner_->toFront();
      });
}

void RoadTripColourMatchGame::playNextLevel() {
  if (stopped() || !inner_) return;
  if (context().utility.randomInt(1, 2) == 2) {
    static constexpr const char* kPraise[] = {"keep_up_the_good_work", "you_got_it", "keep_going"};
    playInstruction(kPraise[context().utility.randomInt(1, 3) - 1]);
  }
  // The van must be parked before the bench is renewed: the new kid ends in another ready, and
  // that makes a different van current.
  inner_->resetBusPositions();
  inner_->onMoveOutComplete();
  inner_->toFront();
}

void RoadTripColourMatchGame::withdrawHand() {
  if (hand_) hand_->withdraw();
  hand_.reset();
}

void RoadTripColourMatchGame::stopContent() {
  withdrawHand();
  // The handle holds either the delay before the inner start or the wait for the first gate;
  // neither may fire after the stop.
  if (timer_) timer_->cancel();
  if (inner_) inner_->stop();
}

}  // namespace app
