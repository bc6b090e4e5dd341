/*
 * Draws the van and runs its visit as a chain of timed steps. moveVanInScene builds the door and
 * slots and drives in, openVanDoor uncovers the slots, and insertItemInVan adds pictures until no
 * slot is available, which closes the door and sends the van away without a further call. The
 * slots are shared with the caller by reference: the caller marks them taken, and the van reads
 * those marks to know when it is full. Progress goes out through the arrived callback and the
 * phase reports.
 */
#include "app/sceneWidgets/DeliveryItems/VanInMarket.hpp"

#include <algorithm>

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"

namespace app {

namespace {
constexpr const char* kVan = "assets/car_wash_activity/delivery_Items/van.png";
constexpr const char* kDoor = "assets/car_wash_activity/delivery_Items/door.png";
constexpr const char* kWheel = "assets/car_wash_activity/wheel.png";
}  // namespace

std::shared_ptr<VanInMarket> VanInMarket::init(const WidgetContext& context, VanInMarketDef def) {
  return std::shared_ptr<VanInMarket>(new VanInMarket(context, std::move(def)));
}

VanInMarket::VanInMarket(const WidgetContext& context, VanInMarketDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  // At least one slot keeps the top row from being empty, which slotXs divides by.
  def_.totalNum = std::clamp(def_.totalNum, 1, 9);
  van_ = engine::make<engine::Image>(this, kVan, 638.0f, 300.0f);
  staticDoor_ = engine::make<engine::Image>(this, kDoor, kDoorW, kDoorH);
  staticDoor_->setPosition(-10, 8.3f);
  for (float wx : {-218.5f, 205.0f}) {
    auto w = engine::make<engine::Image>(this, kWheel, 70.0f, 70.0f);
    w->setPosition(wx, 118);
    wheels_.push_back(w);
  }
}

// An odd count puts the extra slot in the top row: 5 gives 3 and 2, and 1 gives 1 and 0.
std::pair<int, int> VanInMarket::rows(int n) {
  if (n % 2 == 0) return {n / 2, n / 2};
  return {(n + 1) / 2, (n - 1) / 2};
}

// The top row, never the shorter one, sets the slot width for both rows, and each row is centred
// on the door's x of -10. For n = 5 the width is (324 - 4 * 20) / 3 = 81.3, so the top row stands
// at about -111.3, -10 and 91.3 and the bottom row at -60.7 and 40.7.
std::vector<float> VanInMarket::slotXs(int n) {
  auto [t, b] = rows(n);
  const float s = (kDoorW - kGap * static_cast<float>(t + 1)) / static_cast<float>(t);
  std::vector<float> out;
  for (int r : {t, b}) {
    const float R = static_cast<float>(r) * s + kGap * static_cast<float>(r - 1);
    for (int j = 1; j <= r; ++j)
      out.push_back((kDoorW - R) / 2 - 10 + static_cast<float>(j - 1) * (s + kGap) + s / 2 - kDoorW / 2);
  }
  return out;
}

// The frame is exactly as large as the door, so the door fills it at x = 0 and is clipped away at
// the edge of the opening as it slides.
void VanInMarket::getContainerWithDummyDoor() {
  doorFrame_ = engine::make<engine::Container>(this, kDoorW, kDoorH);
  doorFrame_->id = "cargo_door";
  doorFrame_->setPosition(-10, 8.5f);
  door_ = engine::make<engine::Image>(doorFrame_.get(), kDoor, kDoorW, kDoorH);
}

void VanInMarket::objcetsAreaCalculations() {
  const int n = def_.totalNum;
  const auto [t, b] = rows(n);
  const std::vector<float> xs = slotXs(n);
  // From 7 items on, the top row holds four or five slots, only 76 or 60.8 apart. Squares of 80
  // would overlap there; at 0.75 they are 60 wide and fit.
  slotScale_ = n >= 7 ? 0.75f : 1.0f;
  slots_.clear();
  for (int i = 0; i < n; ++i) {
    const bool top = i < t;
    const float base = top ? kTopBase : kBottomBase;
    auto sq = engine::make<engine::Rect>(this, 80.0f, 80.0f);
    sq->id = "slot_" + std::to_string(i + 1);
    sq->setAnchor(0.5f, 1);
    sq->setPosition(xs[static_cast<size_t>(i)], base);
    sq->xScale = sq->yScale = slotScale_;
    sq->paint.hasFill = false;
    VanSlot slot{.square = sq, .partitionRect = nullptr, .isAvailable = true};
    // The last slot of a row gets no bar, since its next x belongs to the other row or lies past
    // the end of xs. With 5 items, slots 3 and 5 go without.
    const bool lastOfRow = top ? i == t - 1 : i == n - 1;
    if (!lastOfRow) {
      auto bar = engine::make<engine::Rect>(this, 3.0f, 40.0f, 3.0f);
      bar->setFillColor({1, 1, 1, 1});
      bar->alpha = 0.1f;
      bar->setAnchor(0.5f, 1);
      bar->setPosition((xs[static_cast<size_t>(i)] + xs[static_cast<size_t>(i + 1)]) / 2, base - 3);
      // Bars are created after the static door and would show on top of the closed van, so they
      // stay hidden until it has arrived.
      bar->isVisible = false;
      slot.partitionRect = bar;
    }
    slots_.push_back(std::move(slot));
  }
  (void)b;
}

// The angle is the rotation to end at, not an amount to add: the van comes in to -680 and leaves
// to -1400, two more full turns. Delay, time and easing must match those of the van's own move, or
// the wheels turn while it stands.
void VanInMarket::rotateVanTyre(engine::Ms time, engine::Ms delay, engine::Easing easing, float angle) {
  for (auto& w : wheels_) tasks().to(w, {.rotation = angle, .time = time, .delay = delay, .easing = easing});
}

void VanInMarket::moveVanInScene(std::function<void()> arrived) {
  getContainerWithDummyDoor();
  objcetsAreaCalculations();
  rotateVanTyre(4000, 3000, engine::easing::outQuad, -680);
  tasks().to(shared_from_this(), {.x = 0,
                                  .time = 4000,
                                  .delay = 3000,
                                  .easing = engine::easing::outQuad,
                                  .onComplete = [this, arrived = std::move(arrived)](engine::DisplayObject&) {
                                    if (arrived) arrived();
                                    if (context_.sounds) context_.sounds->stopSfx();  // the engine stops
                                    for (auto& s : slots_)
                                      if (s.partitionRect) s.partitionRect->isVisible = true;
                                    // The sliding door takes over from the static one at the same
                                    // place; in front, it covers the slots and the bars just
                                    // shown.
                                    staticDoor_->isVisible = false;
                                    doorFrame_->toFront();
                                  }});
}

void VanInMarket::openVanDoor() {
  if (!door_) return;
  // 333 is more than the door's width of 324, so the open door is wholly outside its clipping
  // frame.
  tasks().to(door_, {.x = 333,
                     .time = 1200,
                     .easing = engine::easing::outSine,
                     .onComplete = [this](engine::DisplayObject&) { report("get_ans_img"); }});
}

void VanInMarket::insertItemInVan(const ImageSpec& item, float slotX, float slotY) {
  auto pic = engine::make<engine::Image>(this, item.path, item.width, item.height);
  pic->setAnchor(0.5f, 1);
  pic->setPosition(slotX, slotY - 3);
  pic->xScale = pic->yScale = slotScale_ - 0.03f;
  loaded_.push_back(pic);
  // The caller must mark the slot taken before it calls insertItemInVan, or the last item does not
  // trigger the departure. Each call made with all slots taken starts another closing timer, so
  // insert once per slot.
  if (!isAllItemsPlaced()) return;
  tasks().timer(2000, [this] {
    // Loaded pictures were added after the frame and lie above it; raised again, the door closes
    // over them.
    if (doorFrame_) doorFrame_->toFront();
    closeVanDoor();
    sfx("close_door");
  });
}

// Also true while there are no slots, that is, before moveVanInScene has built them.
bool VanInMarket::isAllItemsPlaced() const {
  for (const VanSlot& s : slots_)
    if (s.isAvailable) return false;
  return true;
}

void VanInMarket::closeVanDoor() {
  if (!door_) return;
  tasks().to(door_, {.x = 0, .time = 1200, .easing = engine::easing::outSine, .onComplete = [this](auto&) {
                       sfx("van_on_screen");
                       moveVanOutOfScene();
                     }});
}

void VanInMarket::moveVanOutOfScene() {
  rotateVanTyre(5500, 1300, engine::easing::inQuad, -1400);
  tasks().to(shared_from_this(), {.x = -(context_.geometry._w + 400),
                                  .time = 5500,
                                  .delay = 1300,
                                  .easing = engine::easing::inQuad,
                                  .onStart =
                                      [this](engine::DisplayObject&) {
                                        // The report goes out as the van begins to roll, after the
                                        // 1300 ms delay; it still needs 5500 ms to leave, so the
                                        // receiver must not take it for the end of the drive.
                                        removeContainer();
                                        report("van_moved_out");
                                      },
                                  .onComplete =
                                      [this](engine::DisplayObject&) {
                                        if (context_.sounds) context_.sounds->stopSfx();
                                      }});
}

void VanInMarket::removeContainer() {
  // The static door covers the cargo again before the frame goes. With door_ reset, later calls to
  // open or close the door return at once and report nothing.
  staticDoor_->isVisible = true;
  staticDoor_->toFront();
  if (doorFrame_) doorFrame_->removeSelf();
  doorFrame_.reset();
  door_.reset();
}

void VanInMarket::report(const char* phase) {
  if (def_.callBack) def_.callBack(PhaseEvent{phase, this});
}

void VanInMarket::sfx(const char* key) {
  if (context_.sounds) context_.sounds->playSFX(key);
}

void VanInMarket::stop() {
  // The engine sound is otherwise silenced only when a drive completes, so a van stopped on its
  // way has to end it here.
  if (context_.sounds) context_.sounds->stopSfx();
  WidgetGroup::stop();
}

}  // namespace app
