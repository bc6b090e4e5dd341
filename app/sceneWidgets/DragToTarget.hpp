#pragma once
// The adventures' one drag-and-drop rule. A piece follows the finger from the first move; when
// it is let go (or the system cancels the touch) it is accepted by a target only when the two
// pictures' centres lie strictly less than the tolerance apart in x and in y and the target
// carries the piece's match key; otherwise the member sends it back. Centres are the centres of
// the pictures as drawn, whatever their anchors (kids stand at their feet, baskets at their
// bottom edge), so the test means the same for every member.
//
// The rule decides and reports; what a piece looks like while lifted, how targets light up and
// how an accepted piece moves in stay with the member, which gets:
//   onPick  ("began" while the gate is open): the piece has the touch focus, isFocus, startX/Y;
//   onMove  ("moved" while it has the focus): the piece stands at the finger plus the offset;
//   onDrop  ("ended" or "cancelled"): the focus is released; the accepting target, or null.
// While the gate is closed, or a piece is out of play, a touch that begins on it is left
// unhandled and the rest of that touch does nothing. The rule needs no press-versus-drag slop:
// there is nothing on these screens that a drag could be handed over to.
//
//   drag_ = std::make_unique<DragToTarget>(context.touch, DragToTargetDef{
//       .tolerance = 75, .offset = {0, 33}, .gateOpen = [this] { return touchOpen(); },
//       .onDrop = [this](DragPiece& p, DragTarget* t) { t ? accept(p, *t) : refuse(p); }});
//   drag_->addPiece(fish, "green");
//   drag_->addTarget(basket, "green");

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"

namespace engine {
class TouchInput;
}

namespace app {

struct DragPiece {
  std::shared_ptr<engine::DisplayObject> object;   // what moves
  const engine::DisplayObject* picture = nullptr;  // whose centre is tested (object by default)
  std::string key;                                 // the match key
  float startX = 0, startY = 0;                    // where it was picked up
  bool isFocus = false;                            // being dragged now
  bool placed = false;                             // accepted; it no longer takes touches
  bool inPlay = true;                              // false: touches pass it by (a kid off the bench)
};

struct DragTarget {
  std::shared_ptr<engine::DisplayObject> object;
  const engine::DisplayObject* picture = nullptr;
  std::string key;
};

struct DragToTargetDef {
  float tolerance = 75;    // content units, the same in both axes; a drop at exactly this is refused
  engine::Point offset{};  // from the finger to the piece's position, in the piece's parent frame
  std::function<bool()> gateOpen{};  // empty: always open
  // Whether touches on pieces are reported handled while the gate is open.
  bool consumeWhileOpen = true;
  std::function<void(DragPiece&)> onPick{}, onMove{};
  std::function<void(DragPiece&, DragTarget*)> onDrop{};
};

class DragToTarget {
 public:
  DragToTarget(engine::TouchInput& touch, DragToTargetDef def);
  ~DragToTarget();
  DragToTarget(const DragToTarget&) = delete;
  DragToTarget& operator=(const DragToTarget&) = delete;

  DragToTargetDef& def() { return def_; }

  // Gives the piece the rule's touch listener. The reference stays valid until clear().
  DragPiece& addPiece(std::shared_ptr<engine::DisplayObject> object, std::string key,
                      const engine::DisplayObject* picture = nullptr);
  DragTarget& addTarget(std::shared_ptr<engine::DisplayObject> object, std::string key,
                        const engine::DisplayObject* picture = nullptr);
  // Forgets the round's pieces and targets; their listeners do nothing from then on.
  void clear();
  // Ends a drag under way without a drop (the controller stops): the focus is released.
  void cancel();

  const std::vector<std::unique_ptr<DragPiece>>& pieces() const { return pieces_; }
  const std::vector<std::unique_ptr<DragTarget>>& targets() const { return targets_; }
  DragPiece* pieceOf(const engine::DisplayObject* object) const;
  // The piece being dragged, and the key it carries (empty when none).
  DragPiece* dragged() const;
  const std::string& draggedKey() const { return draggedKey_; }

  // The centre of a picture as drawn, in content units.
  static engine::Point pictureCentre(const engine::DisplayObject& o);
  // The rule's window: whether a and b differ by less than t in x and by less than t in y.
  static bool pointsWithin(engine::Point a, engine::Point b, float t);
  // Whether two pictures' centres differ by less than t in x and by less than t in y.
  static bool centresWithin(const engine::DisplayObject& a, const engine::DisplayObject& b, float t);
  bool within(const DragPiece& p, const DragTarget& t) const;
  // The targets within the tolerance of the piece, whatever their keys (the highlight).
  std::vector<DragTarget*> targetsWithin(const DragPiece& p) const;
  // The target that takes the piece: within the tolerance and of its key; null when none.
  DragTarget* acceptingTarget(const DragPiece& p) const;

 private:
  bool onTouch(DragPiece& p, const engine::TouchEvent& e);
  void drop(DragPiece& p, int touchId);

  engine::TouchInput& touch_;
  DragToTargetDef def_;
  std::vector<std::unique_ptr<DragPiece>> pieces_;
  std::vector<std::unique_ptr<DragTarget>> targets_;
  std::string draggedKey_;
  int touchId_ = 0;
  // Listeners hold this weakly: once the rule is gone or cleared they do nothing.
  std::shared_ptr<int> round_;
};

}  // namespace app
