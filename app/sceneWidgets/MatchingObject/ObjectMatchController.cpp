/*
 * Runs a matching round from the random choice to the clean-up. start builds the pieces, the
 * things pop in, the target follows, and in the first round the instruction plays before dragging
 * opens. A drop closes the touch gate; the glide back after a wrong drop, or the check after a
 * right one, opens it again while matching things remain. After that the leftovers shrink away and
 * the next round is reported. The pauses between steps share one timer.
 */
#include "app/sceneWidgets/MatchingObject/ObjectMatchController.hpp"

#include "app/utilities/utilities.hpp"
#include "engine/platform/Console.hpp"

namespace app {

std::shared_ptr<ObjectMatchController> ObjectMatchController::init(const WidgetContext& context,
                                                                   ObjectMatchControllerDef def) {
  return std::shared_ptr<ObjectMatchController>(new ObjectMatchController(context, std::move(def)));
}

// The base takes only def.round; the other fields are still intact when def_ is moved from def,
// and def_.round must not be relied on afterwards.
ObjectMatchController::ObjectMatchController(const WidgetContext& context, ObjectMatchControllerDef def)
    : RoundController(context, std::move(def.round)),
      def_(std::move(def)),
      drag_(context.touch, {.tolerance = kTolerance,
                            .gateOpen = [this] { return touchOpen(); },
                            .onPick =
                                [this](DragPiece& p) {
                                  p.object->xScale = p.object->yScale = 1.2f;
                                  p.object->toFront();
                                },
                            .onMove = [this](DragPiece& p) { handleQuestionObjScale(p); },
                            .onDrop = [this](DragPiece& p, DragTarget*) { dropped(p); }}) {
  layer_ = engine::make<engine::Group>(this);
  layer_->id = "matching_round";
}

// A new delay replaces a pending one, so two pauses can never overlap; a step that must not be
// lost needs its own timer.
void ObjectMatchController::delay(engine::Ms ms, std::function<void()> fn) {
  if (delayTimer_) delayTimer_->cancel();
  delayTimer_ = tasks().timer(ms, std::move(fn));
}

void ObjectMatchController::start() {
  if (stopped()) return;
  clearRound();
  const MatchingSet& set = def_.data;
  if (set.questionImg.size() < MatchingSet::kMinTargets) {
    engine::consoleLine("object matching: the set cannot make a round; back to the menu");
    // Reported through a zero timer, so that start returns before the scene hears of it.
    delay(0, [this] { reportNoRound(); });
    return;
  }
  Utility& u = context().utility;
  // Positions count from 1, hence the - 1 below. The previous target is passed so that it is not
  // drawn twice in a row, which is why a set needs two targets.
  const int target = u.getRandomArray(1, static_cast<int>(set.questionImg.size()), previous_).front();
  previous_ = target;
  const MatchingTarget& t = set.questionImg[static_cast<size_t>(target - 1)];
  std::vector<size_t> matching = set.matching(t.tag), others = set.others(t.tag);
  // Two or three matching things plus one other make a round of three or four; the set's minimum
  // of three matching things covers the larger draw.
  const int count = u.randomInt(2, 3);
  std::vector<size_t> chosen;
  // The draw picks places in the matching list, not in answerImg: with matching {0, 4, 7}, a drawn
  // 2 gives thing 4.
  for (int k : u.getRandomArray(count, static_cast<int>(matching.size())))
    chosen.push_back(matching[static_cast<size_t>(k - 1)]);
  chosen.push_back(
      others[static_cast<size_t>(u.getRandomArray(1, static_cast<int>(others.size())).front() - 1)]);

  auto q = QuestionObject::init(context(), {.data = t.spec, .tag = t.tag});
  q->id = "target_" + t.tag;
  q->setPosition(0, kTargetY);
  layer_->insert(q);
  questions_.push_back(q);
  drag_.addTarget(q, t.tag, q->picture().get());
  for (size_t k = 0; k < chosen.size(); ++k) {
    const MatchingThing& thing = set.answerImg[chosen[k]];
    std::string tag;
    // A thing with one tag keeps it, matching or not. One with several takes the target's tag if
    // it belongs there, else none: tags {a, b} give "b" in a round for b, and an empty tag in a
    // round for c.
    if (thing.tags.size() == 1) {
      tag = thing.tags.front();
    } else if (thing.belongsTo(t.tag)) {
      tag = t.tag;
    }
    auto a = AnswerObject::init(context(), {.data = thing.spec, .tag = tag});
    // Each id is unique within the round, and carries the match key when the thing has one.
    a->id = "thing_" + (tag.empty() ? std::string("none") : tag) + "_" + std::to_string(k + 1);
    layer_->insert(a);
    answers_.push_back(a);
  }
  delay(100, [this] { showAnswerImages(); });
}

void ObjectMatchController::showAnswerImages() {
  // The odd thing was added last, so without the shuffle it would always stand at the right.
  // Shuffling a copy leaves answers_ in its build order.
  std::vector<std::shared_ptr<AnswerObject>> order = answers_;
  context().utility.shuffleTable(order);
  static constexpr float kFour[] = {-375, -125, 125, 375};
  static constexpr float kThree[] = {-350, 0, 350};
  const float* places = order.size() == 4 ? kFour : kThree;
  for (size_t i = 0; i < order.size() && i < 4; ++i) {
    auto& a = order[i];
    a->setPosition(places[i], kThingsY);
    drag_.addPiece(a, a->tag(), a->picture().get());
    const bool last = i + 1 == order.size();
    // Starts are 300 ms apart and each pop lasts 300 ms, so the last thing ends last and can bring
    // in the target: with four things, at 1200 ms.
    a->spawnAnswerImage(300 * static_cast<engine::Ms>(i), [this, last] {
      if (last) showQuestionImage();
    });
  }
}

void ObjectMatchController::showQuestionImage() {
  for (auto& q : questions_) {
    q->spawnQuestionObject([this] {
      if (!firstRound()) {
        setTouchState(true);
        return;
      }
      // The gate opens when the instruction ends, however it ended: a cut by the system must not
      // leave the round unplayable. After stop the completion is not called.
      playInstruction(def_.voiceKey, [this](const engine::SoundCompletion&) {
        takeFirstRound();
        setTouchState(true);
      });
    });
  }
}

void ObjectMatchController::handleQuestionObjScale(DragPiece& p) {
  for (auto& q : questions_) {
    // Only distance counts here, not the tag, so the target also grows under a thing that does not
    // belong and gives nothing away.
    if (DragToTarget::centresWithin(*p.picture, *q->picture(), kTolerance)) {
      q->scaleUp();
    } else {
      q->scaleDown();
    }
  }
}

bool ObjectMatchController::isCorrectObjectPicked(const DragPiece& p) const {
  return drag_.acceptingTarget(p) != nullptr;
}

void ObjectMatchController::dropped(DragPiece& p) {
  // Closed first, so no other thing can be picked up while the outcome plays.
  setTouchState(false);
  auto a = std::static_pointer_cast<AnswerObject>(p.object);
  if (isCorrectObjectPicked(p)) {
    p.placed = true;
    // Takes the thing out of play at once, although it stays visible during its fade.
    a->placed = true;
    playSFX("correct");
    animteCQuestionObject(a->tag());
    a->hideCorrectCurrAns({});
  } else {
    playSFX("wrong");
    a->sendObjback(p.startX, p.startY, [this] { setTouchState(true); });
  }
  // After the outcome has begun: the springing target keeps its spring.
  resetQuestionObjectScale();
  // Undoes the 1.2 given on picking up, after a right and a wrong drop alike.
  a->xScale = a->yScale = 1;
}

void ObjectMatchController::animteCQuestionObject(const std::string& tag) {
  for (auto& q : questions_)
    if (q->tag() == tag) q->animteQuestionObj();
  // By 400 ms the 100 ms fade is over but the 1000 ms spring is not, so the next drag may begin
  // under a springing target.
  delay(400, [this] { checkAllObjectsPlaced(); });
}

void ObjectMatchController::resetQuestionObjectScale() {
  for (auto& q : questions_) q->scaleDown();
}

// Opens the gate again if a thing with the target's tag is still in play; otherwise the round is
// over.
void ObjectMatchController::checkAllObjectsPlaced() {
  const std::string& tag = questions_.empty() ? std::string() : questions_.front()->tag();
  for (auto& p : drag_.pieces()) {
    auto* a = static_cast<AnswerObject*>(p->object.get());
    if (a->inPlay() && a->tag() == tag) {
      setTouchState(true);
      return;
    }
  }
  removeRemaingObj();
}

void ObjectMatchController::removeRemaingObj() {
  std::vector<std::shared_ptr<AnswerObject>> left;
  for (auto& a : answers_)
    if (a->inPlay()) left.push_back(a);
  auto finish = [this] {
    setTouchState(false);
    clearRound();
    delay(1000, [this] { reportNextRound(); });
  };
  if (left.empty()) {
    finish();
    return;
  }
  for (size_t i = 0; i < left.size(); ++i) {
    // The leftovers share the same delay and length, so only the last one calls finish; calling it
    // for each would clear the round repeatedly.
    const bool last = i + 1 == left.size();
    left[i]->removeVisibleObject(300, [finish, last] {
      if (last) finish();
    });
  }
}

void ObjectMatchController::clearRound() {
  // The drag lists go first, so they no longer refer to pieces that are about to be removed.
  drag_.clear();
  for (auto& a : answers_) {
    a->stop();
    a->removeSelf();
  }
  for (auto& q : questions_) {
    q->stop();
    q->removeSelf();
  }
  answers_.clear();
  questions_.clear();
}

void ObjectMatchController::stopContent() {
  drag_.cancel();
  // A pending pause would otherwise still run its step, such as reporting the next round, after
  // the stop.
  if (delayTimer_) delayTimer_->cancel();
}

}  // namespace app
