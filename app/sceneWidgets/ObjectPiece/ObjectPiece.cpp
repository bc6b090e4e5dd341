/*
 * Moves a draggable piece between its start position and its final place. Touches carry the piece
 * with the finger; on release check_Pos either snaps it into place or refuses, and then it glides
 * back. Sounds, sparks and an event to the listener follow the result. The Kind given at
 * construction sets what differs between jigsaw pieces and balls: the accepting window, resting
 * scale, rotation, vanishing and the moment of the wrong sound.
 */
#include "app/sceneWidgets/ObjectPiece/ObjectPiece.hpp"

#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ParticleSpark.hpp"
#include "app/utilities/SoundController.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Text.hpp"
#include "engine/input/Touch.hpp"

namespace app {

namespace {

// A picture at its natural size; with nothing to measure it by, at the size of its placeholder.
std::shared_ptr<engine::Image> naturalPicture(const WidgetContext& context, engine::Group* parent,
                                              const std::string& path) {
  // Without an engine the size stays 0 by 0; with one, a file whose size cannot be read counts as
  // 64 by 64.
  std::pair<int, int> size{0, 0};
  if (context.engine)
    size = engine::imageFileSize(context.engine->files(), path).value_or(std::pair<int, int>{64, 64});
  return engine::make<engine::Image>(parent, path, float(size.first), float(size.second));
}

}  // namespace

ObjectPiece::ObjectPiece(const WidgetContext& context, Kind kind, float ix, float iy, float fx, float fy,
                         ObjectPieceListener listener)
    : WidgetGroup(context.runtime),
      initalX(ix),
      initalY(iy),
      finalX(fx),
      finalY(fy),
      startScale(kind.restScale),
      context_(context),
      kind_(kind),
      listener_(std::move(listener)) {
  setPosition(initalX, initalY);
  xScale = yScale = startScale;
  rotation = startRotation;
}

void ObjectPiece::onInitPos() {
  engine::TransitionParams p;
  p.x = initalX;
  p.y = initalY;
  p.xScale = p.yScale = startScale;
  // Only upright kinds lose their rotation while dragged, so only they need to turn back.
  if (kind_.upright) p.rotation = startRotation;
  p.time = kReturnMs;
  tasks().to(shared_from_this(), std::move(p));
}

// Takes a point in the parent's coordinates and centres the piece on it at full size, whatever its
// resting scale.
void ObjectPiece::onMove(float px, float py) {
  setPosition(px, py);
  xScale = yScale = 1;
  if (kind_.upright) rotation = 0;
}

// More than a test: when it returns true, the snap to the final place has already begun, so call
// it once per release. On false nothing has changed.
bool ObjectPiece::check_Pos() {
  if (!acceptable() || !DragToTarget::pointsWithin({x, y}, {finalX, finalY}, kind_.window)) return false;
  xScale = yScale = 1;
  engine::TransitionParams snap;
  snap.x = finalX;
  snap.y = finalY;
  snap.time = kSnapMs;
  tasks().to(shared_from_this(), std::move(snap));
  if (kind_.vanishes) {
    // Runs alongside the snap without conflict, since the snap writes only the position and this
    // only the alpha and scale.
    engine::TransitionParams fade;
    fade.alpha = 0;
    fade.xScale = fade.yScale = 0.5f;
    fade.time = kReturnMs;
    tasks().to(shared_from_this(), std::move(fade));
  }
  return true;
}

void ObjectPiece::addTouch() {
  if (touchAdded) return;
  touchAdded = true;
  // One listener for the piece's life, open only while the handler is attached.
  if (listenerAttached_) return;
  listenerAttached_ = true;
  addTouchListener([this](const engine::TouchEvent& e) { return onTouch(e); });
}

void ObjectPiece::removeTouch() {
  touchAdded = false;
}

bool ObjectPiece::onTouch(const engine::TouchEvent& e) {
  using Phase = engine::TouchEvent::Phase;
  if (!touchAdded || removed()) return false;
  auto self = shared_from_this();  // the listener may end the round, and with it this piece
  engine::Point at{e.x, e.y};
  // Events come in content coordinates, while a piece's position is relative to its parent.
  if (engine::Group* p = parent()) at = p->contentToLocal(e.x, e.y);
  switch (e.phase) {
    case Phase::Began:
      toFront();
      context_.touch.setFocus(self, e.id);
      onMove(at.x, at.y);
      report(ObjectPieceEvent::kBegan, false);
      break;
    case Phase::Moved:
      onMove(at.x, at.y);
      break;
    case Phase::Ended:
    // A cancelled touch is judged like a lifted finger. The piece is not moved here, so what
    // counts is where the last began or moved event left it.
    case Phase::Cancelled:
      // Gives the focus up only if this piece still holds it, so another holder of the same touch
      // is not disturbed.
      if (context_.touch.focus(e.id) == this) context_.touch.setFocus(nullptr, e.id);
      if (check_Pos()) {
        // Touch is off and isPlaced is set before the report, so the listener sees a piece that is
        // already settled.
        removeTouch();
        isPlaced = true;
        if (context_.particleSpark) {
          context_.particleSpark->onStartParticleSpark(e.x, e.y, "spark_1");
          context_.particleSpark->onStartParticleSpark(e.x, e.y, "spark_2");
        }
        if (context_.sounds) context_.sounds->playSFX("correct");
        report(ObjectPieceEvent::kReleased, true);
      } else {
        // The wrong sound plays once, before or after the glide is started, as the kind says.
        if (kind_.wrongBeforeGlide && context_.sounds) context_.sounds->playSFX("wrong");
        onInitPos();
        if (!kind_.wrongBeforeGlide && context_.sounds) context_.sounds->playSFX("wrong");
        report(ObjectPieceEvent::kReleased, false);
      }
      break;
  }
  return true;
}

void ObjectPiece::report(const char* phase, bool matched) {
  if (!listener_) return;
  ObjectPieceEvent ev;
  ev.phase = phase;
  ev.target = this;
  ev.piece = this;
  ev.matched = matched;
  // Called last, because the listener may end the round and the piece with it.
  listener_(ev);
}

// A jigsaw piece rests at its own scale, turns upright while dragged and stays visible once
// placed.
JigsawObjectPiece::JigsawObjectPiece(const WidgetContext& context, const JigsawObjectPieceDef& def)
    : ObjectPiece(context,
                  {.window = kWindow,
                   .restScale = kRestScale,
                   .upright = true,
                   .vanishes = false,
                   .wrongBeforeGlide = true},
                  def.initalX, def.initalY, def.finalX, def.finalY, def.listener) {}

std::shared_ptr<JigsawObjectPiece> JigsawObjectPiece::init(const WidgetContext& context,
                                                           const JigsawObjectPieceDef& def) {
  std::shared_ptr<JigsawObjectPiece> piece(new JigsawObjectPiece(context, def));
  // An empty path leaves the piece without a picture.
  if (!def.imgPath.empty()) naturalPicture(context, piece.get(), def.imgPath);
  return piece;
}

// A ball rests at full size, keeps its rotation and fades out while it snaps into place.
BasketBallObjectPiece::BasketBallObjectPiece(const WidgetContext& context,
                                             const BasketBallObjectPieceDef& def)
    : ObjectPiece(
          context,
          {.window = kWindow, .restScale = 1, .upright = false, .vanishes = true, .wrongBeforeGlide = false},
          def.initalX, def.initalY, def.finalX, def.finalY, def.listener),
      isAnswer(def.objPrms.isAnswer) {}

std::shared_ptr<BasketBallObjectPiece> BasketBallObjectPiece::init(const WidgetContext& context,
                                                                   const BasketBallObjectPieceDef& def) {
  std::shared_ptr<BasketBallObjectPiece> ball(new BasketBallObjectPiece(context, def));
  engine::make<engine::Image>(ball.get(), kBall, kBallSize, kBallSize);
  const BallObjPrms& o = def.objPrms;
  // Text wins over a picture when both are given, and with neither the ball stays plain. The ball
  // image is made first, so the label is drawn on top of it.
  if (!o.text.empty()) {
    auto text = engine::make<engine::Text>(ball.get(), context.fonts, o.text, kFont, o.fontSize);
    text->setFillColor({0, 0, 0, 1});
  } else if (!o.path.empty()) {
    auto pic = naturalPicture(context, ball.get(), o.path);
    pic->xScale = pic->yScale = o.scale;
  }
  return ball;
}

}  // namespace app
