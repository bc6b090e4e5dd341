/*
 * Runs a drag-and-match game in which a bench of kids waits and one is carried to the bus with the
 * same position number. Construction builds a kid and a bus per table row, ties them together in
 * the drag helper and draws the first bench; start() then places and grows it. The owner drives
 * each round through moveRequiredBus, sendBusOut and onMoveOutComplete, and hears back through the
 * callback. Two pieces of state link these calls: current_, the round's position, and a kid's
 * isEnabled, which marks it as on the bench.
 */
#include "app/sceneWidgets/ColorRoadTrip/ColouredController.hpp"

#include <algorithm>

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"

namespace app {

std::shared_ptr<ColouredController> ColouredController::init(const WidgetContext& context,
                                                             ColouredControllerDef def) {
  return std::shared_ptr<ColouredController>(new ColouredController(context, std::move(def)));
}

ColouredController::ColouredController(const WidgetContext& context, ColouredControllerDef def)
    : WidgetGroup(context.runtime),
      context_(context),
      def_(std::move(def)),
      drag_(context.touch,
            {.tolerance = kTolerance,
             // The finger holds the kid by its middle: the feet are half its height lower.
             .offset = {0, 95},
             .gateOpen = [this] { return touchOpen(); },
             .onPick = [this](DragPiece& p) { report(kKidPicked, p.object.get()); },
             .onMove = [this](DragPiece& p) { report(kKidMoved, p.object.get()); },
             .onDrop = [this](DragPiece& p, DragTarget*) { report(kKidDropped, p.object.get()); }}) {
  id = "road_trip";
  const Geometry& g = context.geometry;
  for (size_t i = 0; i < def_.data.size(); ++i) {
    const ItemRecord& r = def_.data.rows()[i];
    const int position = static_cast<int>(i) + 1;
    const std::string sound = r.text("soundColorId");
    // The table has no tag: the colour's name is its sound key's ("color_blue").
    const std::string colour = sound.rfind("color_", 0) == 0 ? sound.substr(6) : std::to_string(position);
    auto k = Kid::init(context, {.data = r.answerImg, .index = position, .soundColorId = sound});
    // "color_blue" gives kid_blue and van_blue; a key without the prefix in the third row gives
    // kid_3 and van_3.
    k->id = "kid_" + colour;
    k->basicX = -300;
    k->basicY = 0;
    k->setPosition(k->basicX, k->basicY);
    insert(k);
    auto b = Bus::init(
        context, {.data = r.questionImg, .kidData = r.answerImg, .index = position, .soundColorId = sound});
    b->id = "van_" + colour;
    b->setPosition(g._W + 400, g._H * kFirstWaitY);
    insert(b);
    kids_.push_back(k);
    buses_.push_back(b);
    // The position as text is the key shared by the kid's piece and the bus's target, so the two
    // must stay equal.
    DragPiece& p = drag_.addPiece(k, std::to_string(position), k->picture().get());
    p.inPlay = false;
    drag_.addTarget(b, std::to_string(position), b->picture().get());
  }
  const int n = static_cast<int>(kids_.size());
  for (int i = 0; i < kBench && i < n; ++i) {
    std::vector<int> off;
    for (auto& k : kids_)
      if (!k->isEnabled) off.push_back(k->index());
    // The list is rebuilt on each pass, so no kid is drawn twice, and i < n keeps it from being
    // empty. The draw counts from 1: with five kids off the bench, 1 to 5 become indexes 0 to 4.
    putOnBench(off[static_cast<size_t>(context.utility.randomInt(1, static_cast<int>(off.size())) - 1)]);
  }
}

void ColouredController::putOnBench(int position) {
  kid(position).isEnabled = true;
  if (DragPiece* p = drag_.pieceOf(&kid(position))) p->inPlay = true;
}

// After stop() nothing reaches the owner. The object may be null, as with kReady, or a bus, as
// with kLevelCompleted.
void ColouredController::report(const std::string& phase, engine::DisplayObject* kid) {
  if (stopped_ || !def_.callback) return;
  def_.callback(PhaseEvent{phase, kid});
}

// setGate and gateOpen belong together: given only one of them, the gate written here is not the
// one touchOpen() reads.
void ColouredController::setToucState(bool open) {
  if (def_.setGate) {
    def_.setGate(open);
  } else {
    ownGate_ = open && !stopped_;
  }
}

bool ColouredController::touchOpen() const {
  if (stopped_) return false;
  return def_.gateOpen ? def_.gateOpen() : ownGate_;
}

std::vector<int> ColouredController::getVisibleIndexes() const {
  std::vector<int> out;
  for (auto& k : kids_)
    if (k->isEnabled) out.push_back(k->index());
  return out;
}

void ColouredController::start() {
  const Geometry& g = context_.geometry;
  std::vector<int> bench = getVisibleIndexes();
  for (size_t i = 0; i < bench.size(); ++i) {
    Kid& k = kid(bench[i]);
    const auto n = static_cast<float>(i);
    k.setPosition(g._W * 0.1f + 130 * n, g._H * 0.7f + 19);
    // The place is remembered because onMoveOutComplete() hands it to the replacement.
    k.intialX = k.x;
    k.intialY = k.y;
    // Kids appear one after another, at 749, 1499 and 2249 ms for the first three; only the last
    // one's growth reports kReady.
    const engine::Ms delay = 750 * static_cast<engine::Ms>(i + 1) - 1;
    growKid(k, delay, i + 1 == bench.size());
  }
}

void ColouredController::growKid(Kid& k, engine::Ms delay, bool last) {
  k.toFront();
  k.growIn(delay, [this, last] {
    if (last) report(kReady, nullptr);
  });
  if (delay <= 0) {
    if (context_.sounds && !stopped_) context_.sounds->playSFX("sparkle");
  } else {
    tasks().timer(delay, [this] {
      if (context_.sounds && !stopped_) context_.sounds->playSFX("sparkle");
    });
  }
}

// Sets the round's position, so it must come before the other bus calls, which all work on
// current_.
void ColouredController::moveRequiredBus(int position, std::function<void()> arrived) {
  current_ = position;
  Bus& b = getCurrentBus();
  b.toFront();
  b.driveIn(context_.geometry._W * 0.73f, std::move(arrived));
}

Bus& ColouredController::getCurrentBus() const {
  return bus(current_);
}

void ColouredController::scaleUpBus() {
  getCurrentBus().scaleUp();
}

void ColouredController::scaleDownBus() {
  getCurrentBus().scaleDown();
}

void ColouredController::moveBusOut(std::function<void()> done) {
  Bus& b = getCurrentBus();
  b.toFront();
  b.bounce(std::move(done));
}

void ColouredController::sendBusOut() {
  Bus& b = getCurrentBus();
  Kid& k = kid(current_);
  k.alpha = 0;
  k.xScale = k.yScale = 0.01f;
  b.driveOff(
      -(context_.geometry._W + 200),
      [this] {
        if (context_.sounds && !stopped_) context_.sounds->playYay();
      },
      [this, &b] {
        // The trip's rocking, stream and seated kid end before the report: the owner builds the
        // next round inside it.
        b.clearTrip();
        report(kLevelCompleted, &b);
      });
}

// Call this before moveRequiredBus() picks the next position, or the wrong bus is sent back to
// wait.
void ColouredController::resetBusPositions() {
  Bus& b = getCurrentBus();
  b.wait(context_.geometry._W + 400, context_.geometry._H * kLaterWaitY);
  b.toFront();
}

void ColouredController::onMoveOutComplete() {
  Kid& delivered = kid(current_);
  // The delivered kid still counts as on the bench here, so the new colour is none of the three.
  std::vector<int> off;
  for (auto& k : kids_)
    if (!k->isEnabled) off.push_back(k->index());
  // With every kid on the bench the draw below would have an empty range.
  if (off.empty()) return;
  const int chosen =
      off[static_cast<size_t>(context_.utility.randomInt(1, static_cast<int>(off.size())) - 1)];
  Kid& fresh = kid(chosen);
  fresh.setPosition(delivered.intialX, delivered.intialY);
  fresh.intialX = delivered.intialX;
  fresh.intialY = delivered.intialY;
  delivered.sendToWaiting();
  if (DragPiece* p = drag_.pieceOf(&delivered)) p->inPlay = false;
  putOnBench(chosen);
  // Passed as the last kid with no delay, so the sparkle plays at once and kReady follows when
  // this single kid has grown.
  growKid(fresh, 0, true);
}

void ColouredController::stop() {
  // Set first, so that anything the cancel and stops below set off finds the gate shut and is not
  // reported.
  stopped_ = true;
  ownGate_ = false;
  drag_.cancel();
  for (auto& k : kids_) k->stop();
  for (auto& b : buses_) b->stop();
  WidgetGroup::stop();
}

}  // namespace app
