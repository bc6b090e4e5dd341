#pragma once
// Object matching's round controller: three or four things pop in along the top and one target
// below them; the child drags every thing that belongs to the target onto it, and the one that
// does not is taken away once the others are placed. It sits at the screen centre; positions are
// relative to it, y downwards. One set of MatchingData serves a visit: the colour tubes or the
// places, as the scene chooses by the activity.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/MatchingObject/MatchingData.hpp"
#include "app/sceneWidgets/MatchingObject/MatchingPieces.hpp"
#include "app/sceneWidgets/RoundController.hpp"

namespace app {

struct ObjectMatchControllerDef {
  RoundControllerDef round;  // callBack
  MatchingSet data;          // the checked set; empty: no round can be built
  std::string voiceKey{};    // the how-to instruction of the visit's first round
};

class ObjectMatchController : public RoundController {
 public:
  static constexpr float kTolerance = 120;
  static constexpr float kTargetY = 135, kThingsY = -200;

  static std::shared_ptr<ObjectMatchController> init(const WidgetContext& context,
                                                     ObjectMatchControllerDef def);

  // Builds a round and brings it in: the visit's first round and every further one.
  void start() override;
  void nextRound() override { start(); }

  void showAnswerImages();
  void showQuestionImage();
  void handleQuestionObjScale(DragPiece& p);
  bool isCorrectObjectPicked(const DragPiece& p) const;
  void animteCQuestionObject(const std::string& tag);
  void resetQuestionObjectScale();
  void checkAllObjectsPlaced();
  void removeRemaingObj();

  const std::vector<std::shared_ptr<AnswerObject>>& answers() const { return answers_; }
  const std::vector<std::shared_ptr<QuestionObject>>& questions() const { return questions_; }
  // The previous round's target, by position in the set from 1.
  std::optional<int> previousTarget() const { return previous_; }
  const MatchingSet& data() const { return def_.data; }

 private:
  ObjectMatchController(const WidgetContext& context, ObjectMatchControllerDef def);
  void stopContent() override;
  void dropped(DragPiece& p);
  void clearRound();
  void delay(engine::Ms ms, std::function<void()> fn);

  ObjectMatchControllerDef def_;
  DragToTarget drag_;
  std::shared_ptr<engine::Group> layer_;
  std::vector<std::shared_ptr<AnswerObject>> answers_;
  std::vector<std::shared_ptr<QuestionObject>> questions_;
  std::optional<int> previous_;
  engine::TimerHandle delayTimer_;
};

}  // namespace app
