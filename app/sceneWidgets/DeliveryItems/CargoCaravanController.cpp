/*
 * Plays a counting round in which 5 to 9 copies of one item are dragged from a board into a van.
 * Start fades in the scene and drives the van in; spoken instructions lead to the opening of its
 * door, and the van's own reports then bring the board in and later send it away. Each accepted
 * drop claims a slot, refills the board from the queue and shows the next number. The touch gate
 * is shut at every drop and opens again once the return flight or the number's animation is over.
 */
#include "app/sceneWidgets/DeliveryItems/CargoCaravanController.hpp"

#include "app/Geometry.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/platform/Console.hpp"

namespace app {

namespace {
constexpr const char* kBoard = "assets/car_wash_activity/delivery_Items/board.png";
constexpr const char* kMarket = "assets/car_wash_activity/delivery_Items/background.jpg";
constexpr float kPlaceX[3] = {-125, 0, 125};
}  // namespace

std::shared_ptr<CargoCaravanController> CargoCaravanController::init(const WidgetContext& context,
                                                                     CargoCaravanControllerDef def) {
  return std::shared_ptr<CargoCaravanController>(new CargoCaravanController(context, std::move(def)));
}

CargoCaravanController::CargoCaravanController(const WidgetContext& context, CargoCaravanControllerDef def)
    : RoundController(context, std::move(def.round)),
      data_(def.data.empty() ? ItemDataTable::load(kData, ItemCheck::from(context)) : std::move(def.data)),
      drag_(context.touch, {.tolerance = kTolerance,
                            .gateOpen = [this] { return touchOpen(); },
                            .consumeWhileOpen = true,
                            .onPick = [this](DragPiece& p) { picked(p); },
                            .onDrop = [this](DragPiece& p, DragTarget*) { isItemDropPostionAvaiable(p); }}) {
  const Geometry& g = context.geometry;
  Utility& u = context.utility;
  // The upper limit matches the nine number objects made below, so each item loaded has a number
  // to show.
  n_ = u.randomInt(5, 9);
  if (data_.empty())
    engine::consoleLine("cargo counting: no usable delivery item; the van is loaded with nothing to show");
  else
    record_ = data_.at(u.randomInt(1, static_cast<int>(data_.size())));

  background_ = engine::make<engine::Group>(this);
  numberLayer_ = engine::make<engine::Group>(this);
  content_ = engine::make<engine::Group>(this);

  van_ = VanInMarket::init(context,
                           {.totalNum = n_, .callBack = [this](const PhaseEvent& e) { onVanReport(e); }});
  van_->id = "market_van";
  van_->setPosition(g._w + 350, 0.5f * g._h);
  content_->insert(van_);

  board_ = engine::make<engine::Image>(content_.get(), kBoard, 430.0f, 140.0f);
  board_->id = "board";
  board_->setPosition(0, -(g._h + 140));

  // All copies are made now but stay hidden and out of play. With n_ at 7, items 1 to 3 are for
  // the first board and 4 to 7 wait in the queue.
  for (int k = 1; k <= n_; ++k) {
    auto item = DeliveryObjects::init(context, {.data = record_.answerImg, .id = k});
    item->id = "item_" + std::to_string(k);
    item->isVisible = false;
    content_->insert(item);
    items_.push_back(item);
    if (k > 3) queue_.push_back(item);
    drag_.addPiece(item, "", item->picture().get()).inPlay = false;
  }
  for (int c = 1; c <= 9; ++c) {
    auto num = NumberObject::init(context, c);
    num->id = "number_" + std::to_string(c);
    numberLayer_->insert(num);
    numbers_.push_back(num);
  }
}

void CargoCaravanController::start() {
  const Geometry& g = context().geometry;
  auto cover = engine::make<engine::Rect>(background_.get(), g._WC, g._HC);
  cover->setFillColor({1, 1, 1, 1});
  cover->alpha = 0;
  // The steps are nested so that each starts when the one before has ended: the cover in 400 ms,
  // the market over it in 300, then the van. The geometry is captured as a copy for the later
  // callbacks.
  tasks().to(cover, {.alpha = 1, .time = 400, .onComplete = [this, g](engine::DisplayObject&) {
                       auto market = engine::make<engine::Image>(background_.get(), kMarket, g._WC, g._HC);
                       market->alpha = 0;
                       tasks().to(market,
                                  {.alpha = 1, .time = 300, .onComplete = [this](engine::DisplayObject&) {
                                     content_->toFront();
                                     playSFX("van_on_screen");
                                     van_->moveVanInScene([this] { arrived(); });
                                     getShapeDropPosition(van_->sendDropPositionData());
                                   }});
                     }});
}

void CargoCaravanController::arrived() {
  // Each instruction waits for the one before to end. One cut short by something outside the
  // screen (the audio device going away) still lets the chain go on: a stopped controller's
  // completions never arrive, which is what ends the chain when the child leaves.
  tasks().timer(600, [this] {
    // The door opens only after the third instruction. Touches stay shut even then, until the
    // board has come in and its items have appeared.
    playInstruction("deliver_items", [this](const engine::SoundCompletion&) {
      playInstruction(record_.voiceKey, [this](const engine::SoundCompletion&) {
        playInstruction("start_loading", [this](const engine::SoundCompletion&) {
          playSFX("open_door");
          van_->openVanDoor();
        });
      });
    });
  });
}

void CargoCaravanController::onVanReport(const PhaseEvent& e) {
  if (stopped()) return;
  if (e.phase == "get_ans_img")
    boardOnScreen();
  else if (e.phase == "van_moved_out")
    boardOutOfScreen();
}

void CargoCaravanController::boardOnScreen() {
  // The items wait for the board to arrive because they are placed by its y; they are not its
  // children and would not move with it.
  tasks().to(board_, {.y = -context().geometry._h + 90,
                      .time = 500,
                      .easing = engine::easing::outQuad,
                      .onComplete = [this](engine::DisplayObject&) { spawnItemsOnScreen(); }});
}

void CargoCaravanController::spawnItemsOnScreen() {
  const int onBoard = std::min(3, n_);
  for (int place = 1; place <= onBoard; ++place) {
    auto& item = items_[static_cast<size_t>(place - 1)];
    item->setPosition(kPlaceX[place - 1], board_->y);
    item->isVisible = true;
    drag_.pieceOf(item.get())->inPlay = true;
    const bool last = place == onBoard;
    // The delays are 349, 699 and 1049 ms, so the items appear in turn. Only the last one opens
    // the gate, which keeps an early item from being dragged while others are still to come.
    item->spawnItem(350 * place - 1, [this, last] {
      if (last) setTouchStatus(true);
    });
  }
}

void CargoCaravanController::picked(DragPiece& p) {
  p.object->toFront();
  p.object->xScale = p.object->yScale = 1.3f;
}

void CargoCaravanController::isItemDropPostionAvaiable(DragPiece& p) {
  auto item = std::static_pointer_cast<DeliveryObjects>(p.object);
  // Shut at once, so no second drag can start while this drop is being settled.
  setTouchStatus(false);
  VanSlot* found = nullptr;
  if (slots_)
    for (VanSlot& s : *slots_)
      if (s.isAvailable &&
          Utility::doesObjectsOnSamePosition(item->picture().get(), s.square.get(), kTolerance, kTolerance)) {
        // The first free slot within tolerance wins, even if a later one is nearer. Without slots
        // the drop counts as a miss.
        found = &s;
        break;
      }
  if (!found) {
    playSFX("wrong");
    // Undoes the enlargement made at the pick; an accepted item needs no such step because it is
    // hidden.
    item->xScale = item->yScale = DeliveryObjects::kRestScale;
    item->moveItemBack(p.startX, p.startY, [this] { setTouchStatus(true); });
    return;
  }
  // Claimed before anything else happens, so no later drop can land in the same slot.
  found->isAvailable = false;
  const float sx = found->square->x, sy = found->square->y;
  // The item's place also sets the number's: for a slot at y 100 the item goes to 252 and the
  // number, 25 higher, to 227.
  item->setPosition(sx, sy + 152);
  spawnNewItemOnScreen(p.startX, p.startY);
  showNumberImage(item->x, item->y, count_);
  setTouchStatus(false);
  p.placed = true;
  hideCItem(item->itemId());
  // The van receives the picture and the slot's place, not the dragged object, which has just been
  // hidden and taken out of play.
  van_->insertItemInVan(record_.answerImg, sx, sy);
  playSFX("correct");
}

void CargoCaravanController::spawnNewItemOnScreen(float x, float y) {
  // With seven items the first four drops each bring a replacement, and the last three find the
  // queue empty, so the board runs out. The newcomer takes the place where the drag began, which
  // keeps the board's layout.
  if (queue_.empty()) return;
  auto next = queue_.front();
  queue_.erase(queue_.begin());
  next->setPosition(x, y);
  next->isVisible = true;
  drag_.pieceOf(next.get())->inPlay = true;
  next->spawnItem(0, {});
}

void CargoCaravanController::showNumberImage(float x, float y, int count) {
  if (count < 1 || count > static_cast<int>(numbers_.size())) return;
  auto& num = numbers_[static_cast<size_t>(count - 1)];
  num->setPosition(x, y - 25);
  numberLayer_->toFront();
  num->toFront();
  // The count advances and the gate opens only when the number has finished, so two drops cannot
  // show the same number. From 1, seven items leave count_ at 8.
  num->showCurrNumObj([this, count] {
    count_ = count + 1;
    setTouchStatus(true);
  });
}

void CargoCaravanController::hideCItem(int id) {
  for (auto& item : items_)
    if (item->itemId() == id) {
      item->isVisible = false;
      // Hiding alone would leave the piece in the drag's list as playable, so it is taken out of
      // play as well.
      if (DragPiece* p = drag_.pieceOf(item.get())) p->inPlay = false;
    }
}

void CargoCaravanController::boardOutOfScreen() {
  tasks().to(board_, {.y = -(context().geometry._h + 160),
                      .time = 1000,
                      .easing = engine::easing::outQuad,
                      .onComplete = [this](engine::DisplayObject&) {
                        // The end is reported 6200 ms after the van's report: 1000 for the board
                        // to leave and 5200 of waiting.
                        tasks().timer(5200, [this] { report(kDone); });
                      }});
}

void CargoCaravanController::stopContent() {
  // A drag in progress is ended first, before the numbers and the count it could still affect are
  // reset.
  drag_.cancel();
  for (auto& num : numbers_) num->stopNumberAnim();
  count_ = 1;
  if (context().sounds) context().sounds->stopSfx();
}

}  // namespace app
