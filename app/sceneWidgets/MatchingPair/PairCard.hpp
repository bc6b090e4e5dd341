#pragma once
// A memory card: its back shows at first; opening squeezes the back to nothing and widens the
// front with its face, closing does the reverse, and a found card fades away.
//
//   auto card = PairCard::init(*s.widgets, {.objsPrms = face, .id = 3});
//   card->open([] { /* the front shows */ });

#include <functional>
#include <memory>

#include "app/sceneWidgets/MatchingPair/MatchingPairGamePlayPrms.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"

namespace app {

struct WidgetContext;

struct PairCardDef {
  MatchingPairGamePlayPrms::Face objsPrms;
  int id = 0;  // the pair number
};

class PairCard : public WidgetGroup {
 public:
  static constexpr float kWidth = 150, kHeight = 143;  // units
  static constexpr const char* kBack = "assets/matching_pair_frame.png";
  static constexpr const char* kFront = "assets/matching_pair_frame_inside.png";

  static std::shared_ptr<PairCard> init(const WidgetContext& context, const PairCardDef& def);

  // isOpened turns on at once; 300 ms squeeze, then 300 ms widening of the front; then onDone.
  void open(std::function<void()> onDone);
  // isOpened turns off at once; 200 ms squeeze of the front, 200 ms widening of the back.
  void close(std::function<void()> onDone);
  // isCompleted turns on at once; fades out in 300 ms.
  void hide(std::function<void()> onDone);
  void stop() override;
  using WidgetGroup::hide;

  int pairId = 0;  // the pair number (the card's `id` field; the display id names the card)
  bool isOpened = false;
  bool isCompleted = false;
  engine::TransitionHandle trans;
  bool turning() const { return trans && trans->active(); }

 private:
  explicit PairCard(const WidgetContext& context);
  void squeeze(const std::shared_ptr<engine::DisplayObject>& from,
               const std::shared_ptr<engine::DisplayObject>& to, engine::Ms half,
               std::function<void()> onDone);
  std::shared_ptr<engine::DisplayObject> back_, front_;
};

}  // namespace app
