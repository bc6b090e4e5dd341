/*
 * Lays out a row of nine dots with a bird on it and plays the reward that moves the bird along.
 * rotateStar makes a new star and enters starStep, where the end of one transition starts the next
 * step; the last step plays a sound, starts the hop and reports star_rotation_complete. The hop
 * hides the dot it lands on and reports restart. Star and hop have separate handles, so either can
 * be cancelled without the other.
 */
#include "app/sceneWidgets/SmartQuest/Bird.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"

namespace app {

std::shared_ptr<Bird> Bird::init(const WidgetContext& context, BirdDef def) {
  return std::shared_ptr<Bird>(new Bird(context, std::move(def)));
}

Bird::Bird(const WidgetContext& context, BirdDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  id = "bird_row";
  for (int k = 1; k <= 9; ++k) {
    auto dot = engine::make<engine::Image>(this, kDot, 21, 21);
    dot->id = "dot_" + std::to_string(k);
    // Dots stand 50 apart, from x = 0 for dot_1 to x = 400 for dot_9. The hop length in
    // moveNextOnTap has to match this spacing.
    dot->setPosition(50.0f * static_cast<float>(k - 1), 30);
    dots_.push_back(dot);
  }
  dots_[0]->isVisible = false;
  bird_ = engine::make<engine::Image>(this, kBird, 54, 60);
  bird_->id = "bird";
  made_ = childrenBounds();
}

void Bird::send(const char* phase) {
  if (def_.callback) def_.callback(PhaseEvent{phase, this});
}

void Bird::rotateStar() {
  stopStarTrans();
  // After its flight the last star stays in the group, faded out, so it is taken out here before a
  // new one replaces it.
  if (star_) star_->removeSelf();
  star_ = engine::make<engine::Image>(this, kStar, kStarSize, kStarSize);
  star_->id = "star";
  star_->setPosition(210, context_.geometry._h);
  starStep(0);
}

// One handle for the whole chain, replaced at every step, so stopStarTrans stops it anywhere.
void Bird::starStep(int step) {
  // The timed steps add up to kStarFlight: 100 + 10 + 100 + 100 + 2000 + 666 + 666 + 66 = 3708 ms.
  // Changing a time here means changing that constant too.
  auto next = [this, step](engine::DisplayObject&) { starStep(step + 1); };
  switch (step) {
    case 0:
      starMove_ = tasks().to(star_, {.xScale = 0.1f, .yScale = 0.1f, .time = 100, .onComplete = next});
      break;
    case 1:  // holds for 10 ms
      starMove_ = tasks().to(star_, {.xScale = 0.1f, .yScale = 0.1f, .time = 10, .onComplete = next});
      break;
    case 2:
      starMove_ = tasks().to(star_, {.xScale = 1.2f, .yScale = 1.2f, .time = 100, .onComplete = next});
      break;
    case 3:
      starMove_ = tasks().to(star_, {.xScale = 1, .yScale = 1, .time = 100, .onComplete = next});
      break;
    case 4:
      // The target is read when this step starts: with the bird at x = 50 the star heads for 23,
      // half the bird's width of 54 to the left, making two full turns on the way.
      starMove_ = tasks().to(star_, {.x = bird_->x - 27,
                                     .y = bird_->y,
                                     .xScale = 0.2f,
                                     .yScale = 0.2f,
                                     .rotation = star_->rotation + 720,
                                     .time = 2000,
                                     .easing = engine::easing::inOutSine,
                                     .onComplete = next});
      break;
    case 5:
      starMove_ = tasks().to(star_, {.xScale = 0.35f,
                                     .yScale = 0.35f,
                                     .time = 666,
                                     .easing = engine::easing::inQuad,
                                     .onComplete = next});
      break;
    case 6:
      starMove_ = tasks().to(star_, {.xScale = 0.2f,
                                     .yScale = 0.2f,
                                     .time = 666,
                                     .easing = engine::easing::inQuad,
                                     .onComplete = next});
      break;
    case 7:
      starMove_ =
          tasks().to(star_, {.xScale = 0.01f, .yScale = 0.01f, .alpha = 0, .time = 66, .onComplete = next});
      break;
    default:
      if (context_.sounds) context_.sounds->playSFX("correct");
      moveNextOnTap();
      starMove_.reset();
      send(kStarRotationComplete);
      break;
  }
}

void Bird::moveNextOnTap() {
  stopImageMovement();
  // The target counts from the bird's present x, so a hop has to finish before the next one starts
  // if the bird is to stay on the dots.
  hop_ = tasks().to(
      bird_,
      {.x = bird_->x + 50, .time = kHop, .easing = engine::easing::inOutSine, .onComplete = [this](auto&) {
         // Exact comparison of floats works because dots and landings are whole multiples of 50:
         // from 0 the bird lands on 50 and dot_2 hides. At 450 no dot matches, and restart is
         // still sent.
         for (auto& d : dots_)
           if (d->x == bird_->x) d->isVisible = false;
         // Cleared before sending, so a listener that starts another hop does not lose its new
         // handle.
         hop_.reset();
         send(kRestart);
       }});
}

void Bird::stopStarTrans() {
  if (starMove_) starMove_->cancel();
  starMove_.reset();
}

void Bird::stopImageMovement() {
  if (hop_) hop_->cancel();
  hop_.reset();
}

void Bird::stop() {
  stopStarTrans();
  stopImageMovement();
  WidgetGroup::stop();
}

}  // namespace app
