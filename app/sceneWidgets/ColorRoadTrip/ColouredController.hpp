#pragma once
// The road trip's inner controller: the nine kids and nine vans, made once per visit, the bench
// of three kids of distinct colours and the touches on them. It sits at the content origin, so
// its positions are screen coordinates. It reports to its owner, which decides every drop:
//   "ready"            the bench is complete (after the start, and after each replacement kid);
//   "kid_picked", "kid_moved", "kid_dropped"  with the kid as the event's target;
//   "level_completed"  the van has left with its kid.

#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/ColorRoadTrip/RoadTripPieces.hpp"
#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"

namespace app {

struct ColouredControllerDef {
  PhaseCallback callback{};
  ItemDataTable data;  // ColoursData, already checked; nine records
  // The gate, kept by the owner (a round controller's gate); empty: the controller keeps its own.
  std::function<void(bool)> setGate{};
  std::function<bool()> gateOpen{};
};

class ColouredController : public WidgetGroup {
 public:
  static constexpr const char* kReady = "ready";
  static constexpr const char* kKidPicked = "kid_picked";
  static constexpr const char* kKidMoved = "kid_moved";
  static constexpr const char* kKidDropped = "kid_dropped";
  static constexpr const char* kLevelCompleted = "level_completed";
  static constexpr float kTolerance = 200;
  static constexpr int kBench = 3;

  static std::shared_ptr<ColouredController> init(const WidgetContext& context, ColouredControllerDef def);

  // Lays the bench out and grows its kids in one after another; "ready" when the third has grown.
  void start() override;
  void setToucState(bool open);
  bool touchOpen() const;
  // Record positions of the kids on the bench, ascending.
  std::vector<int> getVisibleIndexes() const;
  // Makes the position current and drives its van in; arrived is called when it stands.
  void moveRequiredBus(int position, std::function<void()> arrived);
  Bus& getCurrentBus() const;
  int currentIndex() const { return current_; }
  void setCurrentIndex(int position) { current_ = position; }
  void scaleUpBus();
  void scaleDownBus();
  // The current van's bounce, then done.
  void moveBusOut(std::function<void()> done);
  // The current van drives off with its kid; "level_completed" once it has gone.
  void sendBusOut();
  // The van that left waits again, from now on at 0.75 of the screen's height.
  void resetBusPositions();
  // Replaces the delivered (current) kid on the bench by one of another colour, not on the bench.
  void onMoveOutComplete();
  void stop() override;

  const std::vector<std::shared_ptr<Kid>>& kids() const { return kids_; }
  const std::vector<std::shared_ptr<Bus>>& buses() const { return buses_; }
  Kid& kid(int position) const { return *kids_.at(static_cast<size_t>(position - 1)); }
  Bus& bus(int position) const { return *buses_.at(static_cast<size_t>(position - 1)); }
  DragToTarget& drag() { return drag_; }

  // Where a van waits before its first trip and after it, as fractions of the screen's height.
  static constexpr float kFirstWaitY = 0.68f, kLaterWaitY = 0.75f;

 private:
  ColouredController(const WidgetContext& context, ColouredControllerDef def);
  void putOnBench(int position);
  void growKid(Kid& k, engine::Ms delay, bool last);
  void report(const std::string& phase, engine::DisplayObject* kid);

  const WidgetContext& context_;
  ColouredControllerDef def_;
  DragToTarget drag_;
  std::vector<std::shared_ptr<Kid>> kids_;
  std::vector<std::shared_ptr<Bus>> buses_;
  int current_ = 1;
  bool ownGate_ = false;
  bool stopped_ = false;
};

}  // namespace app
