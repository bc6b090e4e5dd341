#pragma once
// Object matching's two pieces: the target (a colour tube or a place) and a thing to drag onto
// it. Each is its picture centred on the group's origin and keeps its own animations.

#include <functional>
#include <memory>
#include <string>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

struct QuestionObjectDef {
  ImageSpec data;
  std::string tag{};
};

class QuestionObject : public WidgetGroup {
 public:
  static std::shared_ptr<QuestionObject> init(const WidgetContext& context, QuestionObjectDef def);
  const std::string& tag() const { return def_.tag; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }

  // Shown, "pop_1", and from 0.01 to 1 in 300 ms (out-back); then done.
  void spawnQuestionObject(std::function<void()> done);
  // The spring of a right answer: 0.6, then to 1 in 1000 ms (out-elastic).
  void animteQuestionObj();
  bool springing() const { return spring_ && spring_->active(); }
  void scaleUp();
  // Back to 1, unless the spring is under way: it ends at 1 by itself.
  void scaleDown();

 private:
  QuestionObject(const WidgetContext& context, QuestionObjectDef def);
  const WidgetContext& context_;
  QuestionObjectDef def_;
  std::shared_ptr<engine::Image> picture_;
  engine::TransitionHandle spring_;
};

struct AnswerObjectDef {
  ImageSpec data;
  std::string tag{};  // the target's tag when the thing belongs to it; else its own, or none
};

class AnswerObject : public WidgetGroup {
 public:
  static std::shared_ptr<AnswerObject> init(const WidgetContext& context, AnswerObjectDef def);
  const std::string& tag() const { return def_.tag; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  // Still in play: not yet placed or taken away.
  bool inPlay() const { return isVisible && !placed; }
  bool placed = false;  // accepted by the target; it fades out

  // Shown; after the delay from 0.01 to 1 in 300 ms (out-back), "pop_2" as it starts; then done.
  void spawnAnswerImage(engine::Ms delay, std::function<void()> done);
  // Fades out where it stands in 100 ms, then hidden; then done.
  void hideCorrectCurrAns(std::function<void()> done);
  // Back to (x, y) in 200 ms; then done.
  void sendObjback(float x, float y, std::function<void()> done);
  // After the delay to 0.01 in 400 ms (in-out-back), "bubble_pop" as it starts; then alpha 0,
  // hidden, and done.
  void removeVisibleObject(engine::Ms delay, std::function<void()> done);

 private:
  AnswerObject(const WidgetContext& context, AnswerObjectDef def);
  void sfx(const std::string& key) const;
  const WidgetContext& context_;
  AnswerObjectDef def_;
  std::shared_ptr<engine::Image> picture_;
};

}  // namespace app
