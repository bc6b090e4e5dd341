/*
 * Holds one silhouette picture that starts transparent, fades in on request and then tells its
 * caller, and later fades out and stops itself.
 */
#include "app/sceneWidgets/FunPuzzle/PuzzleQuestion.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {

std::shared_ptr<PuzzleQuestion> PuzzleQuestion::init(const WidgetContext& context, PuzzleQuestionDef def) {
  return std::shared_ptr<PuzzleQuestion>(new PuzzleQuestion(context, std::move(def)));
}

PuzzleQuestion::PuzzleQuestion(const WidgetContext& context, PuzzleQuestionDef def)
    : WidgetGroup(context.runtime), def_(std::move(def)) {
  picture_ = engine::make<engine::Image>(this, def_.data.path, def_.data.width, def_.data.height);
  alpha = 0;
}

void PuzzleQuestion::showCQuestionImage(std::function<void()> done) {
  // shared_from_this needs a shared_ptr to own the widget already, which init arranges; the
  // constructor could not start this fade.
  tasks().to(shared_from_this(), {.alpha = 1, .time = 10, .onComplete = [done = std::move(done)](auto&) {
                                    if (done) done();
                                  }});
}

void PuzzleQuestion::disapperQuestion() {
  tasks().to(shared_from_this(),
             {.alpha = 0, .time = 100, .easing = engine::easing::inOutQuad, .onComplete = [this](auto&) {
                stop();
              }});
}

}  // namespace app
