#pragma once
// The pieces of the learning-cards screen. A card is a text (a letter, a digit, a word) or a
// picture that can bounce and fly off the screen spinning, fade in and out, pulse, be dragged
// onto its slot and be tapped; it reports touches to its listener. The counting group of a number
// level shows several copies of one picture that fade in one by one, each saying its count.
//
// A card sets its position from the touch's content coordinates while dragged, so its parent
// group sits at the content origin, unscaled.
//
//   auto card = LearningObject::init(ctx, {.textPrms = LearningObjectDef::TextPrms{.text = "A",
//                                          .fontSize = 300}, .listener = onCard});
//   card->finalX = ...; card->initalX = ...; card->addTouch();
//   card->setTouchStatus(true); card->setDragTouch(true);

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Text.hpp"

namespace app {

struct WidgetContext;
class LearningObject;

// What a card reports: "began" (with target), "released" (matched, or isPlaced and target for a
// tap).
struct LearningObjectEvent : PhaseEvent {
  bool matched = false;
  std::optional<bool> isPlaced;  // only on a tap
};

struct LearningObjectDef {
  struct TextPrms {
    std::string text{};
    float fontSize = 80;
    // One value for a grey, three for red, green and blue (fractions); black when empty.
    std::vector<float> color{};
  };
  struct ImagePrms {
    std::string path{};
    float scale = 1;                       // both axes, on the picture's own size
    std::optional<engine::Color> color{};  // a tint with alpha (a shadow: black at 0.4)
  };
  std::optional<TextPrms> textPrms{};
  std::optional<ImagePrms> imagePrms{};  // above the text when both are given
  std::function<void(const LearningObjectEvent&)> listener{};
};

class LearningObject : public WidgetGroup {
 public:
  static constexpr const char* kFont = "fonts/Chewy.ttf";
  static constexpr float kTextBoxMargin = 60, kNarrowLetterExtra = 40;  // "j" alone gets the extra
  static constexpr float kTouchBand = 0.4f;  // of the font size, above and below the centre
  static constexpr float kDropWindow = 100;  // units, strictly less, each axis
  static constexpr float kHopHeight = 20;
  static constexpr engine::Ms kHopMs = 100, kHopPauseMs = 60;
  static constexpr engine::Ms kFlightDelayMs = 100, kFlightMs = 2000;
  static constexpr float kSpinStep = 10;
  static constexpr engine::Ms kSpinStepMs = 60;
  static constexpr engine::Ms kFadeDelayMs = 100, kFadeMs = 200;
  static constexpr engine::Ms kSnapMs = 50, kReturnMs = 100;
  static constexpr const char* kBegan = "began";
  static constexpr const char* kReleased = "released";

  // A card, with touch and drag off and its touch handler not attached.
  static std::shared_ptr<LearningObject> init(const WidgetContext& context, LearningObjectDef def);

  // Two hops, then the flight off the screen: onBounced as the flight starts, onGone when it ends.
  void breakAndMoveOut(std::function<void()> onGone, std::function<void()> onBounced);
  // The flight alone: after 100 ms to a random point off a random side in 2000 ms, spinning.
  void startExplode(std::function<void()> onGone);
  void rotateContinuosly();
  void stopRotation();
  // At (x, y), transparent and upright; after 100 ms to alpha 1 in 200 ms; then onDone.
  void fadeIn(float x, float y, std::function<void()> onDone = {});
  // After delay ms to alpha 0 in 200 ms; then onDone.
  void fadeOut(engine::Ms delay, std::function<void()> onDone = {});
  // To scale 1.1 in 280 ms, after 60 ms back in 180 ms, then onDone. Ignored (onDone never runs)
  // while a pulse runs.
  void scaleUpDown(std::function<void()> onDone = {});
  void onInitPos();
  void onMove(float px, float py);
  // The drop test against (finalX, finalY); true when accepted.
  bool check_Pos();
  void setListener(std::function<void(const LearningObjectEvent&)> fn) { listener_ = std::move(fn); }
  void setDragTouch(bool on) { dragTouch = on; }
  void setTouchStatus(bool on) { touchEnabled = on; }
  void addTouch();
  void removeTouch();
  // Cancels the hop or fade, the flight, the spin and the pulse (a snap or return glide runs on).
  void stop() override;

  bool touchEnabled = false, dragTouch = false, focused = false, isPlaced = false, touchAdded = false;
  float initalX = 0, initalY = 0, finalX = 0, finalY = 0, startX = 0, startY = 0;
  std::string soundId;
  bool isScaleInProcess = false;
  engine::TransitionHandle trans, expTrans, trans2, scaleTrans;
  // The learning screen's own positions; the card never reads them.
  float hiddenAppearnceX = 0, hiddenAppearnceY = 0, lastX = 0, lastY = 0;

  const std::shared_ptr<engine::Text>& measuringText() const { return measure_; }
  const std::shared_ptr<engine::Text>& shownText() const { return text_; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }

 private:
  LearningObject(const WidgetContext& context, LearningObjectDef def);
  std::shared_ptr<LearningObject> self() {
    return std::static_pointer_cast<LearningObject>(shared_from_this());
  }
  bool onTouch(const engine::TouchEvent& e);
  void report(LearningObjectEvent e);
  void hop(int which, std::function<void()> then);
  void playSfx(const char* key);

  const WidgetContext& ctx_;
  std::function<void(const LearningObjectEvent&)> listener_;
  std::shared_ptr<engine::Text> measure_, text_;
  std::shared_ptr<engine::Image> picture_;
  float spinTarget_ = 1;
  uint64_t touchGeneration_ = 0;  // a detached handler's generation no longer answers
};

// One counting object: the picture at its position, hidden at startScale - 0.4.
class CountingObject : public WidgetGroup {
 public:
  static std::shared_ptr<CountingObject> make(const WidgetContext& context, const std::string& path,
                                              float startScale, std::string soundId);
  // After delay ms to alpha 1 and startScale in 200 ms, then onDone.
  void fadeIn(engine::Ms delay, std::function<void()> onDone = {});
  // The pulse around startScale; ignored while one runs.
  void scaleUpDown(std::function<void()> onDone = {});
  void stop() override;

  float startScale = 1;
  std::string soundId;
  bool isScaleInProcess = false;
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }

 private:
  explicit CountingObject(const WidgetContext& context);
  std::shared_ptr<engine::Image> picture_;
  engine::TransitionHandle trans_, scaleTrans_;
};

struct CountingPrms {
  std::string path{};
  float scale = 1;
  std::vector<engine::Point> positions{};  // content coordinates, one object each
  std::vector<std::string> countingSounds{};
};

// The counting objects of a number level (get123Objects).
class CountingObjects : public WidgetGroup {
 public:
  static constexpr engine::Ms kFirstMs = 1000, kGapMs = 800, kFadeMs = 200, kClosingMs = 1600;
  static std::shared_ptr<CountingObjects> get123Objects(const WidgetContext& context,
                                                        const CountingPrms& prms);

  // The counting sequence: object k fades in from 1000 k ms to 1000 k + 200 ms and then says its
  // count; 1600 ms after the last, touches are allowed and onDone runs. x and y are not used.
  void fadeIn(float x, float y, std::function<void()> onDone = {});
  void setTouchStatus(bool) {}
  bool isTouchAllowed() const { return touchAllowed_; }
  // Every object pulses; onDone when the last object's pulse ends (never, when it was pulsing).
  void scaleUpDown(std::function<void()> onDone = {});
  void stop() override;

  const std::vector<std::shared_ptr<CountingObject>>& objects() const { return objects_; }

 private:
  explicit CountingObjects(const WidgetContext& context);
  const WidgetContext& ctx_;
  std::vector<std::shared_ptr<CountingObject>> objects_;
  engine::TimerHandle closing_;
  bool touchAllowed_ = false;
};

}  // namespace app
