/*
 * Creates the target and the things of a round and runs their animations. Both kinds of piece
 * start hidden at scale 0.01 with their picture as a child, and a spawn call shows them and grows
 * them to 1. A finished animation calls its done function, which is how the round controller
 * chains its steps. The target also keeps the handle of its spring, so that scale changes made
 * during a drag leave a running spring alone.
 */
#include "app/sceneWidgets/MatchingObject/MatchingPieces.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"

namespace app {

namespace {
// An empty function means that nothing follows, as when a placed thing fades out; calling an empty
// std::function directly would throw.
void call(const std::function<void()>& f) {
  if (f) f();
}
}  // namespace

// The constructor is private, so a piece is owned by a shared_ptr from birth, which
// shared_from_this needs when an animation starts.
std::shared_ptr<QuestionObject> QuestionObject::init(const WidgetContext& context, QuestionObjectDef def) {
  return std::shared_ptr<QuestionObject>(new QuestionObject(context, std::move(def)));
}

QuestionObject::QuestionObject(const WidgetContext& context, QuestionObjectDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  picture_ = engine::make<engine::Image>(this, def_.data.path, def_.data.width, def_.data.height);
  isVisible = false;
  xScale = yScale = 0.01f;
}

void QuestionObject::spawnQuestionObject(std::function<void()> done) {
  isVisible = true;
  if (context_.sounds) context_.sounds->playSFX("pop_1");
  tasks().to(shared_from_this(), {.xScale = 1,
                                  .yScale = 1,
                                  .time = 300,
                                  .easing = engine::easing::outBack,
                                  .onComplete = [done = std::move(done)](auto&) { call(done); }});
}

void QuestionObject::animteQuestionObj() {
  // An earlier spring or an unfinished spawn would go on writing the scale against the new spring,
  // so both are cancelled before the scale is set to 0.6.
  if (spring_) spring_->cancel();
  runtime().cancelTransitions(this);
  xScale = yScale = 0.6f;
  spring_ = tasks().to(shared_from_this(),
                       {.xScale = 1, .yScale = 1, .time = 1000, .easing = engine::easing::outElastic});
}

void QuestionObject::scaleUp() {
  // The spring runs for 1000 ms, but dragging can resume 400 ms after a right answer, so the next
  // thing may hover here while it still runs.
  if (springing()) return;
  xScale = yScale = 1.2f;
}

void QuestionObject::scaleDown() {
  // Setting 1 while the spring has not yet taken its first step would make it start from 1,
  // and the spring would not show.
  if (springing()) return;
  xScale = yScale = 1;
}

std::shared_ptr<AnswerObject> AnswerObject::init(const WidgetContext& context, AnswerObjectDef def) {
  return std::shared_ptr<AnswerObject>(new AnswerObject(context, std::move(def)));
}

AnswerObject::AnswerObject(const WidgetContext& context, AnswerObjectDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  picture_ = engine::make<engine::Image>(this, def_.data.path, def_.data.width, def_.data.height);
  isVisible = false;
  xScale = yScale = 0.01f;
}

void AnswerObject::sfx(const std::string& key) const {
  if (context_.sounds) context_.sounds->playSFX(key);
}

void AnswerObject::spawnAnswerImage(engine::Ms delay, std::function<void()> done) {
  // Visible before the delay ends: the thing waits at scale 0.01 and already counts as in play.
  isVisible = true;
  tasks().to(shared_from_this(), {.xScale = 1,
                                  .yScale = 1,
                                  .time = 300,
                                  .delay = delay,
                                  .easing = engine::easing::outBack,
                                  .onStart = [this](auto&) { sfx("pop_2"); },
                                  .onComplete = [done = std::move(done)](auto&) { call(done); }});
}

void AnswerObject::hideCorrectCurrAns(std::function<void()> done) {
  tasks().to(shared_from_this(),
             {.alpha = 0, .time = 100, .onComplete = [this, done = std::move(done)](auto&) {
                // Hidden before done is called, so a done function that asks inPlay finds the
                // thing out of play.
                isVisible = false;
                call(done);
              }});
}

// Moves the position only; the scale raised by the pick is put back by the caller.
void AnswerObject::sendObjback(float tx, float ty, std::function<void()> done) {
  tasks().to(shared_from_this(),
             {.x = tx, .y = ty, .time = 200, .onComplete = [done = std::move(done)](auto&) { call(done); }});
}

void AnswerObject::removeVisibleObject(engine::Ms delay, std::function<void()> done) {
  tasks().to(shared_from_this(), {.xScale = 0.01f,
                                  .yScale = 0.01f,
                                  .time = 400,
                                  .delay = delay,
                                  .easing = engine::easing::inOutBack,
                                  .onStart = [this](auto&) { sfx("bubble_pop"); },
                                  .onComplete =
                                      [this, done = std::move(done)](auto&) {
                                        alpha = 0;
                                        isVisible = false;
                                        call(done);
                                      }});
}

}  // namespace app
