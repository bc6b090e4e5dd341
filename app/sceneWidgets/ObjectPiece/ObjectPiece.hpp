#pragma once
// The draggable pieces of the learning activities: a jigsaw piece and a basketball quiz ball.
// A piece lies at its rest point; the child drags it; dropped close enough to its place it snaps
// there and stays, otherwise it glides back. The piece plays "correct" or "wrong" and the sparks
// itself and tells its owner through one listener; what a drop means for the round is the owner's.
//
// Its touch handler takes every phase that reaches it, wherever the touch began, and reports each
// one handled: "began" brings it to the front, takes the focus and puts its centre under the
// finger (it does not remember where it was grabbed); "moved" follows the finger; "ended" and
// "cancelled" alike release the focus and judge the drop. The drop window is the drag rule's
// strict square (DragToTarget::pointsWithin) around the place, measured at the piece's centre,
// which is the last point it was moved to.
//
// All points are in the parent's units; owners put pieces in groups lying at the content origin,
// unscaled and unrotated. The piece keeps no timers; its 50 ms snap and 100 ms return are bound
// to it and end with it.
//
//   auto piece = JigsawObjectPiece::init(ctx, {.imgPath = dir + "piece_1.png", .initalX = 170,
//       .initalY = h - 120, .finalX = bx - 48, .finalY = by - 84, .listener = onPiece});
//   piece->addTouch();

#include <memory>
#include <string>

#include "app/sceneWidgets/WidgetGroup.hpp"

namespace app {

struct WidgetContext;
class ObjectPiece;

struct ObjectPieceEvent : PhaseEvent {
  static constexpr const char* kBegan = "began";
  static constexpr const char* kReleased = "released";
  bool matched = false;  // "released" only: the drop was accepted
  ObjectPiece* piece = nullptr;
};
using ObjectPieceListener = std::function<void(const ObjectPieceEvent&)>;

class ObjectPiece : public WidgetGroup {
 public:
  // Rest point, place, and the rest scale and rotation (kept for the owner's hint too).
  float initalX = 0, initalY = 0, finalX = 0, finalY = 0;
  float startScale = 1, startRotation = 0;
  bool isPlaced = false;
  bool touchAdded = false;

  // 100 ms back to the rest point with the rest scale (and, for a jigsaw piece, rotation).
  void onInitPos();
  // At once: centre at (x, y), scale 1 (a jigsaw piece also turns upright).
  void onMove(float x, float y);
  // The drop test; on acceptance also starts the snap onto the place.
  bool check_Pos();
  // Both do nothing when already in that state.
  void addTouch();
  void removeTouch();
  void destroy() { removeSelf(); }

  static constexpr engine::Ms kSnapMs = 50;
  static constexpr engine::Ms kReturnMs = 100;

 protected:
  struct Kind {
    float window;  // units, strict, both axes
    float restScale;
    bool upright;           // dragging and returning also set the rotation
    bool vanishes;          // accepted: fades to 0 and shrinks to 0.5 in 100 ms as it snaps
    bool wrongBeforeGlide;  // order of the effect and the return glide on a refused drop
  };
  ObjectPiece(const WidgetContext& context, Kind kind, float initalX, float initalY, float finalX,
              float finalY, ObjectPieceListener listener);
  virtual bool acceptable() const { return true; }
  const WidgetContext& context_;

 private:
  bool onTouch(const engine::TouchEvent& e);
  void report(const char* phase, bool matched);

  Kind kind_;
  ObjectPieceListener listener_;
  bool listenerAttached_ = false;
};

struct JigsawObjectPieceDef {
  std::string imgPath{};  // shown at its natural size, centred on the piece; "" shows nothing
  float initalX = 0, initalY = 0;
  float finalX = 0, finalY = 0;
  ObjectPieceListener listener{};
};

class JigsawObjectPiece : public ObjectPiece {
 public:
  static constexpr float kWindow = 50;  // units
  static constexpr float kRestScale = 0.8f;

  static std::shared_ptr<JigsawObjectPiece> init(const WidgetContext& context,
                                                 const JigsawObjectPieceDef& def = {});

 private:
  JigsawObjectPiece(const WidgetContext& context, const JigsawObjectPieceDef& def);
};

// What a ball carries: a text, or a picture (natural size times `scale`), or neither.
struct BallObjPrms {
  std::string text{};
  float fontSize = 30;
  std::string path{};
  float scale = 0.8f;
  bool isAnswer = false;
};

struct BasketBallObjectPieceDef {
  BallObjPrms objPrms{};
  float initalX = 0, initalY = 0;
  float finalX = 0, finalY = 0;
  ObjectPieceListener listener{};
};

class BasketBallObjectPiece : public ObjectPiece {
 public:
  static constexpr float kWindow = 70;  // units
  static constexpr const char* kBall = "assets/b_b_bg.png";
  static constexpr float kBallSize = 100;
  static constexpr const char* kFont = "fonts/Chewy.ttf";

  static std::shared_ptr<BasketBallObjectPiece> init(const WidgetContext& context,
                                                     const BasketBallObjectPieceDef& def = {});
  bool isAnswer = false;

 private:
  BasketBallObjectPiece(const WidgetContext& context, const BasketBallObjectPieceDef& def);
  bool acceptable() const override { return isAnswer; }
};

}  // namespace app
