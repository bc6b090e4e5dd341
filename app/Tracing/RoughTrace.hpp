#pragma once
// `Tracing.RoughTrace`: the free-hand trace of one character form. The child draws a thick red
// line on a white 500 by 420 board; it counts where it passes within 70 units of each sample of
// the stroke in turn, and straying 120 units from the next sample or lifting the finger early
// erases the stroke's line. Purple markers, at most six, pulse ahead of the finger. When every
// stroke is drawn the line snaps onto the samples, the word plays 200 ms later and onTraceEnd
// follows 800 ms after that. Touches count from 1800 ms on.

#include <memory>
#include <optional>
#include <vector>

#include "app/Tracing/Data/StrokeTable.hpp"
#include "app/Tracing/SubActivity.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "engine/display/Shapes.hpp"

namespace app::tracing {

class RoughTrace : public SubActivity {
 public:
  static constexpr engine::Ms kTouchesAfterMs = 1800;
  static constexpr float kBoardWidth = 500, kBoardHeight = 420;
  static constexpr double kStartRadius = 70, kStrayRadius = 120;

  static std::shared_ptr<RoughTrace> init(const WidgetContext& context, SubActivityDef def, RoughSet set);

  void start() override;
  void stop() override;
  void invalidate() override;

  // A drawn piece: caps of radius L at both ends of a line of width 2L.
  struct Piece {
    std::shared_ptr<engine::Group> group;
    std::shared_ptr<engine::Circle> startCap, endCap;
    std::shared_ptr<engine::Line> line;
    StrokePoint start, actual;
    std::vector<engine::TransitionHandle> moves;
  };
  struct Marker {
    std::shared_ptr<engine::Group> group;
    std::shared_ptr<engine::Circle> dot, ring;
    int actualIndex = 0;
    std::vector<engine::TransitionHandle> moves;
  };
  struct Stroke {
    std::vector<StrokePoint> samples;
    std::vector<std::shared_ptr<Marker>> markers;
    std::vector<std::shared_ptr<Piece>> pieces;
  };

  const std::vector<Stroke>& strokes() const { return strokes_; }
  int currentStroke() const { return current_; }
  int nextSample() const { return next_; }
  bool erasing() const { return erasing_; }
  bool finished() const { return finished_; }
  bool touchesCount() const { return touchesCount_; }
  // The markers shown now, by sample number.
  std::vector<int> shownMarkers() const;

 private:
  RoughTrace(const WidgetContext& context, SubActivityDef def, RoughSet set);
  void build();
  bool handle(const engine::TouchEvent& e);
  std::optional<StrokePoint> nextSamplePoint() const;
  bool within(StrokePoint p, double r) const;
  bool allComplete() const;
  bool strokeComplete() const;
  void makePiece(StrokePoint at, StrokePoint lineTo);
  void pieceFor(StrokePoint finger);
  void nextStroke();
  void guideDisplay(bool forced);
  void pulse(size_t i);
  void stopPulses();
  void erase();
  void eraseStep(int count);
  void endErase();
  void finish();
  void append(Piece& p, StrokePoint at);
  void shrink(Piece& p, StrokePoint to, engine::Ms lineMs, engine::Ms moveMs, std::function<void()> done);
  void releaseFocus(int id);

  const WidgetContext& ctx_;
  SubActivityDef def_;
  RoughSet set_;
  std::shared_ptr<engine::Rect> board_;
  std::shared_ptr<engine::Group> piecesLayer_, markersLayer_;
  std::vector<Stroke> strokes_;
  int current_ = 1;  // from 1
  int next_ = 1;     // from 1
  std::shared_ptr<Piece> currentPiece_;
  StrokePoint lastDrawn_;
  std::optional<engine::Point> previousMoved_;
  std::optional<int> focusId_;
  std::optional<std::vector<std::shared_ptr<Marker>>> pulsed_;
  engine::TimerHandle guideTimer_, eraseTimer_, startTimer_, endTimer_;
  bool attached_ = false;
  bool touchesCount_ = false;
  bool erasing_ = false;
  bool finished_ = false;
  bool invalidated_ = false;
};

}  // namespace app::tracing
