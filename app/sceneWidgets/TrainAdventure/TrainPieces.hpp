#pragma once
// The coloured train's pieces: the engine (one per visit), a coach (one per colour and round)
// and a coloured object (the piece the child drags into the coach of its colour). Each keeps
// its own animations, which its stop ends.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

// The engine picture (370 x 176) centred on the origin, with its four wheels.
class Train : public WidgetGroup {
 public:
  static constexpr const char* kPicture = "assets/colour_train/engine.png";
  static constexpr const char* kTyre = "assets/colour_train/tyre.png";
  static std::shared_ptr<Train> init(const WidgetContext& context);

  // The picture bobs (y to -3, then to 2.5, 300 ms each) until stopped.
  void animateEngine();
  // The wheels are set upright and turn to minus the degrees in 4000 ms.
  void rotateEngineTyre(float degrees);
  void stopEngineAnimation();
  const std::vector<std::shared_ptr<engine::Image>>& wheels() const { return wheels_; }

 private:
  explicit Train(const WidgetContext& context);
  void bob(bool up);
  std::shared_ptr<engine::Image> picture_;
  std::vector<std::shared_ptr<engine::Image>> wheels_;
  engine::TransitionHandle bob_;
};

struct TrainBogyDef {
  ImageSpec data;  // the record's questionImg, 210 x 130
  std::string tag{};
};

// A coach: its picture centred on the origin and two wheels; 1.1 while highlighted.
class TrainBogy : public WidgetGroup {
 public:
  static std::shared_ptr<TrainBogy> init(const WidgetContext& context, TrainBogyDef def);
  const std::string& tag() const { return def_.tag; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  float pictureWidth() const { return def_.data.width; }
  static constexpr float kHeight = 151;  // picture and wheels together

  // The picture rocks (-2 and 2 degrees, 200 ms each) until stopped.
  void animateBogy();
  // The wheels turn on to minus the degrees in 4000 ms; then the rocking stops, upright.
  void rotateBogyTyre(float degrees);
  void stopBogyAnimation();
  void scaleUp() { xScale = yScale = 1.1f; }
  void scaleDown() { xScale = yScale = 1; }

 private:
  TrainBogy(const WidgetContext& context, TrainBogyDef def);
  void rock(bool left);
  TrainBogyDef def_;
  std::shared_ptr<engine::Image> picture_;
  std::vector<std::shared_ptr<engine::Image>> wheels_;
  engine::TransitionHandle rock_;
};

struct ColouredObjectDef {
  ImageSpec data;  // the record's answerImg, 120 x 120
  std::string tag{};
  std::string voiceKey{};
};

// A coloured object, made at scale 0.01.
class ColouredObject : public WidgetGroup {
 public:
  static std::shared_ptr<ColouredObject> init(const WidgetContext& context, ColouredObjectDef def);
  const std::string& tag() const { return def_.tag; }
  const std::string& voiceKey() const { return def_.voiceKey; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  bool isCompleted = false;

  // After the delay it grows from 0.01 to 1 (350 ms, in-out-back), then done.
  void showObject(engine::Ms delay, std::function<void()> done);
  // Pulses (1.1 and back, 600 ms each) until stopped.
  void animateObject();
  void stopScaleUpDownAnim();
  // Moves to (x, y) in 300 ms; then done at once, a sink of 150 in 400 ms, and it removes itself.
  void moveObjectInsideTheBogy(float x, float y, std::function<void()> done);
  // Back to (x, y) in 200 ms, then done.
  void sendcolourObjectBack(float x, float y, std::function<void()> done);

 private:
  ColouredObject(const WidgetContext& context, ColouredObjectDef def);
  void pulse(bool up);
  ColouredObjectDef def_;
  std::shared_ptr<engine::Image> picture_;
  engine::TransitionHandle pulse_;
};

}  // namespace app
