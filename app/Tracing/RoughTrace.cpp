/*
 * Lets a finger draw thick strokes along sampled curves, with pulsing markers leading the way. The
 * sample the finger must reach next drives it all: touches near it add a line piece and advance
 * it, and the markers shown are those from it onwards. Straying or lifting early erases the
 * current stroke and goes back to its first sample, and during that time no new touch is taken.
 * Building comes before starting, touches count only after a delay, and the last sample of the
 * last stroke leads to the ending sequence.
 */
#include "app/Tracing/RoughTrace.hpp"

#include <cmath>

#include "app/utilities/SoundController.hpp"
#include "engine/core/Easing.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/Console.hpp"

namespace app::tracing {

namespace {
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kMarker{115 / 255.0f, 96 / 255.0f, 196 / 255.0f, 1};
constexpr int kMaxMarkers = 6;
constexpr engine::Ms kGuideRestartMs = 400, kEraseStepMs = 30;

double distance(StrokePoint a, StrokePoint b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

std::shared_ptr<RoughTrace> RoughTrace::init(const WidgetContext& context, SubActivityDef def, RoughSet set) {
  std::shared_ptr<RoughTrace> t(new RoughTrace(context, std::move(def), std::move(set)));
  t->build();
  t->start();
  return t;
}

RoughTrace::RoughTrace(const WidgetContext& context, SubActivityDef def, RoughSet set)
    : SubActivity(context.runtime), ctx_(context), def_(std::move(def)), set_(std::move(set)) {
  id = def_.tracePrms.id;
}

void RoughTrace::build() {
  board_ = engine::make<engine::Rect>(this, kBoardWidth, kBoardHeight);
  board_->id = "tracing_board";
  board_->setFillColor({1, 1, 1, 1});
  board_->addTouchListener([this](const engine::TouchEvent& e) { return handle(e); });
  piecesLayer_ = engine::make<engine::Group>(this);
  markersLayer_ = engine::make<engine::Group>(this);
  // These calls happen before init has returned, so the receiver can reach the new object only
  // through target.
  if (def_.callback) {
    TraceEvent resize;
    resize.phase = kResizeContainer;
    resize.width = kBoardWidth;
    resize.height = kBoardHeight;
    resize.target = this;
    def_.callback(resize);
    TraceEvent bars;
    bars.phase = kHideBars;
    bars.target = this;
    def_.callback(bars);
  }
  int k = 0;
  for (const RoughStroke& rs : set_.bezierPrms) {
    ++k;
    Stroke s;
    // The shift is made once here, so samples can be compared directly with touches reduced by
    // deltaX and deltaY. A table point of 250, 210 becomes 0, 0.
    for (StrokePoint p : roughSamples(rs.points, rs.increament)) s.samples.push_back({p.x - 250, p.y - 210});
    for (int index : roughMarkers(static_cast<int>(s.samples.size()), rs.indicationDifference)) {
      auto m = std::make_shared<Marker>();
      m->actualIndex = index;
      m->group = engine::make<engine::Group>(markersLayer_.get());
      m->group->id = "marker_" + std::to_string(k) + "_" + std::to_string(index);
      // Marker indices count samples from 1, like next_, hence the subtraction.
      const StrokePoint& at = s.samples[static_cast<size_t>(index - 1)];
      m->group->setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
      m->ring = engine::make<engine::Circle>(m->group.get(), 16);
      m->ring->paint.hasFill = false;
      m->ring->paint.stroke = kMarker;
      m->ring->paint.strokeWidth = 2;
      m->ring->alpha = 0;
      m->dot = engine::make<engine::Circle>(m->group.get(), 12);
      m->dot->setFillColor(kMarker);
      m->group->alpha = 0;
      s.markers.push_back(m);
    }
    strokes_.push_back(std::move(s));
  }
}

void RoughTrace::start() {
  guideDisplay(false);
  if (ctx_.sounds)
    ctx_.sounds->playInstruction(def_.tracePrms.gameId == "abc_trace_game"
                                     ? "follow_the_dots_to_trace_the_letter"
                                     : "follow_the_dots_to_trace_the_number");
  // Until this fires, handle turns touches down, though the guide is already pulsing.
  startTimer_ = tasks().timer(kTouchesAfterMs, [this] {
    attached_ = true;
    touchesCount_ = true;
  });
  if (strokes_.empty()) {
    // Nothing to draw: the level must not lock, so the form ends as a finished one would.
    engine::consoleLine("tracing: " + def_.tracePrms.gameId + " " + def_.tracePrms.levelName + " " +
                        def_.tracePrms.id + " has no strokes; it ends without tracing");
    // The end callback does not run inside init even here, because finish reaches it through
    // timers.
    finish();
  }
}

void RoughTrace::stop() {
  attached_ = false;
  if (focusId_) releaseFocus(*focusId_);
  // This only drops the handles; cancelAll below is what stops the transitions and timers.
  for (Stroke& s : strokes_)
    for (auto& m : s.markers) m->moves.clear();
  tasks().cancelAll();
}

void RoughTrace::invalidate() {
  stop();
  // The ending timer checks this flag before it reports, as a second guard beside the cancelled
  // tasks.
  invalidated_ = true;
}

std::vector<int> RoughTrace::shownMarkers() const {
  std::vector<int> shown;
  for (const Stroke& s : strokes_)
    for (const auto& m : s.markers)
      if (m->group->alpha > 0) shown.push_back(m->actualIndex);
  return shown;
}

// Gives nothing once the stroke's samples are used up, which makes within false for every radius.
// Callers may therefore dereference the result after within has returned true.
std::optional<StrokePoint> RoughTrace::nextSamplePoint() const {
  if (current_ < 1 || current_ > static_cast<int>(strokes_.size())) return std::nullopt;
  const Stroke& s = strokes_[static_cast<size_t>(current_ - 1)];
  if (next_ < 1 || next_ > static_cast<int>(s.samples.size())) return std::nullopt;
  return s.samples[static_cast<size_t>(next_ - 1)];
}

bool RoughTrace::within(StrokePoint p, double r) const {
  auto n = nextSamplePoint();
  return n && distance(p, *n) <= r;
}

// next_ is one-based and points past the end when done: a stroke of 20 samples is complete at 21.
bool RoughTrace::strokeComplete() const {
  if (current_ < 1 || current_ > static_cast<int>(strokes_.size())) return true;
  return next_ > static_cast<int>(strokes_[static_cast<size_t>(current_ - 1)].samples.size());
}

bool RoughTrace::allComplete() const {
  // Looking at the last stroke is enough, because nextStroke is called only when the current one
  // is complete.
  return strokes_.empty() || (current_ == static_cast<int>(strokes_.size()) && strokeComplete());
}

void RoughTrace::append(Piece& p, StrokePoint at) {
  // The line and cap live in the piece's group, whose origin is the start point. With a start of
  // 100, 50, a finger at 110, 55 is appended as 10, 5.
  p.line->appendLocal(static_cast<float>(at.x - p.start.x), static_cast<float>(at.y - p.start.y));
  p.endCap->setPosition(static_cast<float>(at.x - p.start.x), static_cast<float>(at.y - p.start.y));
}

void RoughTrace::makePiece(StrokePoint at, StrokePoint lineTo) {
  Stroke& s = strokes_[static_cast<size_t>(current_ - 1)];
  const float L = static_cast<float>(set_.lineWidth);
  auto p = std::make_shared<Piece>();
  p->start = at;
  // Remembers the sample this piece stands for, which may differ from where the finger was; finish
  // slides the piece there.
  p->actual = s.samples[static_cast<size_t>(next_ - 1)];
  p->group = engine::make<engine::Group>(piecesLayer_.get());
  p->group->setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
  p->startCap = engine::make<engine::Circle>(p->group.get(), L);
  p->startCap->setFillColor(kRed);
  p->line = engine::make<engine::Line>(p->group.get(), 0.0f, 0.0f, 0.0f, 0.0f);
  p->line->strokeWidth = 2 * L;
  p->line->setStrokeColor(kRed);
  p->endCap = engine::make<engine::Circle>(p->group.get(), L);
  p->endCap->setFillColor(kRed);
  append(*p, lineTo);
  s.pieces.push_back(p);
  currentPiece_ = p;
  // One piece uses up one sample, and erasing relies on this by stepping back once for each piece
  // removed.
  ++next_;
}

// A piece for the next sample, made while moving: at the sample when it is the stroke's last
// (so the stroke ends exactly there), else at the finger, its line growing from there.
void RoughTrace::pieceFor(StrokePoint finger) {
  const Stroke& s = strokes_[static_cast<size_t>(current_ - 1)];
  if (next_ == static_cast<int>(s.samples.size()))
    makePiece(s.samples.back(), finger);
  else
    makePiece(finger, finger);
  lastDrawn_ = finger;
  guideDisplay(false);
}

void RoughTrace::nextStroke() {
  // Were the piece still current, the move towards the next stroke would lengthen the finished
  // line or count as straying and cost the touch its focus.
  currentPiece_.reset();
  // After the last stroke there is none to move on to: every stroke is complete.
  if (current_ >= static_cast<int>(strokes_.size())) return;
  ++current_;
  next_ = 1;
  guideDisplay(false);
}

void RoughTrace::releaseFocus(int touchId) {
  if (focusId_ && *focusId_ == touchId) ctx_.touch.setFocus(nullptr, touchId);
  focusId_.reset();
  // Forgetting the last position keeps the next touch from being joined to this one by filled-in
  // points.
  previousMoved_.reset();
}

bool RoughTrace::handle(const engine::TouchEvent& e) {
  if (!attached_) return false;
  const StrokePoint at{e.x - deltaX, e.y - deltaY};
  const bool ours = focusId_ && *focusId_ == e.id;
  if (finished_) {
    // After the end touches are still consumed, but a lift must give the focus back.
    if (e.phase == engine::TouchEvent::Ended || e.phase == engine::TouchEvent::Cancelled) releaseFocus(e.id);
    return true;
  }
  switch (e.phase) {
    case engine::TouchEvent::Began: {
      // While erasing, pieces and next_ are being unwound together, so a new piece would upset the
      // count.
      if (!touchesCount_ || erasing_) return true;
      focusId_ = e.id;
      ctx_.touch.setFocus(board_, e.id);
      previousMoved_.reset();
      if (within(at, kStartRadius)) {
        // The first piece is anchored on the sample itself and its line runs to the finger, so the
        // stroke begins exactly on the curve.
        makePiece(*nextSamplePoint(), at);
        lastDrawn_ = at;
        guideDisplay(false);
      }
      return true;
    }
    case engine::TouchEvent::Moved: {
      if (!ours) return true;
      // A fast finger could jump over samples, so a step of 10 or more on either axis is filled
      // in. From x 100 to 140 the points 110, 120 and 130 are tried first, then the real position
      // below. Filled-in points can draw and advance but do not erase.
      if (previousMoved_ &&
          (std::abs(e.x - previousMoved_->x) >= 10 || std::abs(e.y - previousMoved_->y) >= 10)) {
        for (double f : {0.25, 0.5, 0.75}) {
          StrokePoint q{previousMoved_->x + (e.x - previousMoved_->x) * f - deltaX,
                        previousMoved_->y + (e.y - previousMoved_->y) * f - deltaY};
          if (currentPiece_ && within(q, kStrayRadius) && distance(q, lastDrawn_) > 2) {
            append(*currentPiece_, q);
            lastDrawn_ = q;
          }
          if (within(q, kStartRadius)) pieceFor(q);
          if (strokeComplete()) nextStroke();
        }
      }
      // Straying is measured from the next sample, not from the drawn line. With no current piece
      // neither branch applies, so a finger may wander freely until it reaches a start.
      if (currentPiece_ && within(at, kStrayRadius)) {
        if (distance(at, lastDrawn_) > 2) {
          append(*currentPiece_, at);
          lastDrawn_ = at;
        }
      } else if (currentPiece_) {
        erase();
        releaseFocus(e.id);
        return true;
      }
      if (within(at, kStartRadius)) pieceFor(at);
      // Tested before strokeComplete, which is also true here but would only call nextStroke with
      // no stroke left to move to.
      if (allComplete()) {
        currentPiece_.reset();
        finish();
        releaseFocus(e.id);
        return true;
      }
      if (strokeComplete()) nextStroke();
      previousMoved_ = engine::Point{e.x, e.y};
      return true;
    }
    default: {
      // Lifting partway through a stroke erases that stroke only; the ones finished before it
      // stay.
      if (!ours) return true;
      if (allComplete())
        finish();
      else if (strokeComplete())
        nextStroke();
      else
        erase();
      releaseFocus(e.id);
      return true;
    }
  }
}

void RoughTrace::guideDisplay(bool forced) {
  std::vector<std::shared_ptr<Marker>> set;
  // Takes up to six markers not yet passed. With markers on samples 1, 11 and 21 and next_ at 12,
  // only the one on 21 is left.
  if (!finished_ && current_ >= 1 && current_ <= static_cast<int>(strokes_.size()) && !allComplete())
    for (auto& m : strokes_[static_cast<size_t>(current_ - 1)].markers)
      if (m->actualIndex >= next_ && set.size() < kMaxMarkers) set.push_back(m);
  for (auto& m : set) m->group->alpha = 1;
  // While the markers ahead are the ones already pulsing, an unforced call returns early;
  // otherwise each sample reached would restart the pulse at the first marker.
  if (!forced && pulsed_) {
    bool same = true;
    for (size_t i = 0; i < pulsed_->size() && same; ++i)
      same = i < set.size() && set[i]->actualIndex == (*pulsed_)[i]->actualIndex && set[i] == (*pulsed_)[i];
    if (same) return;
  }
  stopPulses();
  for (Stroke& s : strokes_)
    for (auto& m : s.markers) m->group->alpha = 0;
  // A restart left pending from the previous round would cut the new one short.
  if (guideTimer_) guideTimer_->cancel();
  pulsed_ = set;
  for (size_t i = 0; i < set.size(); ++i) {
    set[i]->group->alpha = 1;
    set[i]->dot->alpha = i == 0 ? 1.0f : (i == 1 ? 0.8f : 0.6f);
  }
  pulse(0);
}

// Pulses run as a chain: each dot's growth, when complete, starts the next marker while this one
// shrinks and sends out its ring. Past the last marker a timer forces guideDisplay, which begins
// the round again.
void RoughTrace::pulse(size_t i) {
  if (!pulsed_ || i >= pulsed_->size()) {
    guideTimer_ = tasks().timer(kGuideRestartMs, [this] { guideDisplay(true); });
    return;
  }
  std::shared_ptr<Marker> m = (*pulsed_)[i];
  m->ring->alpha = 0;
  engine::TransitionParams up;
  up.xScale = 1.5f;
  up.yScale = 1.5f;
  up.time = 140;
  up.easing = engine::easing::inOutQuad;
  up.onComplete = [this, m, i](engine::DisplayObject&) {
    pulse(i + 1);
    engine::TransitionParams down;
    down.xScale = 1;
    down.yScale = 1;
    down.time = 100;
    down.delay = 40;
    down.easing = engine::easing::inOutQuad;
    down.onComplete = [this, m](engine::DisplayObject&) {
      m->ring->alpha = 1;
      m->ring->xScale = 1;
      m->ring->yScale = 1;
      engine::TransitionParams ring;
      ring.xScale = 3;
      ring.yScale = 3;
      ring.alpha = 0;
      ring.time = 240;
      ring.easing = engine::easing::inOutQuad;
      m->moves.push_back(tasks().to(m->ring, ring));
    };
    m->moves.push_back(tasks().to(m->dot, down));
  };
  m->moves.push_back(tasks().to(m->dot, up));
}

// Cancelling also breaks the chain of completions, so two rounds cannot run side by side. Scales
// are set back by hand because a cancelled transition may stop halfway.
void RoughTrace::stopPulses() {
  for (Stroke& s : strokes_)
    for (auto& m : s.markers) {
      for (auto& t : m->moves)
        if (t) t->cancel();
      m->moves.clear();
      m->ring->alpha = 0;
      m->ring->xScale = 1, m->ring->yScale = 1;
      m->dot->xScale = 1, m->dot->yScale = 1;
    }
}

// Collapses a piece into a dot: the line scales down towards its start, the end cap returns there,
// and the whole group travels to the target. The done callback hangs on the group's move, which
// both callers make the longest.
void RoughTrace::shrink(Piece& p, StrokePoint to, engine::Ms lineMs, engine::Ms moveMs,
                        std::function<void()> done) {
  engine::TransitionParams line;
  line.xScale = 0.01f;
  line.yScale = 0.01f;
  line.time = lineMs;
  engine::TransitionParams cap;
  cap.x = 0;
  cap.y = 0;
  cap.time = lineMs;
  engine::TransitionParams move;
  move.x = static_cast<float>(to.x);
  move.y = static_cast<float>(to.y);
  move.time = moveMs;
  if (done) move.onComplete = [done](engine::DisplayObject&) { done(); };
  p.moves = {tasks().to(p.line, line), tasks().to(p.endCap, cap), tasks().to(p.group, move)};
}

// The newest piece shrinks visibly, then the rest vanish in batches. With 20 pieces, the shrink
// leaves 19, the single step 18, and the timer then leaves 10, 2 and 0.
void RoughTrace::erase() {
  Stroke& s = strokes_[static_cast<size_t>(current_ - 1)];
  if (s.pieces.empty()) return;
  erasing_ = true;
  std::shared_ptr<Piece> last = s.pieces.back();
  currentPiece_.reset();
  shrink(*last, last->start, 60, 80, [this, last] {
    Stroke& st = strokes_[static_cast<size_t>(current_ - 1)];
    last->group->removeSelf();
    if (!st.pieces.empty() && st.pieces.back() == last) st.pieces.pop_back();
    --next_;
    eraseStep(1);
    // With one or two pieces the erase is already over here. A timer started now would later set
    // next_ back to 1 under a new trace.
    if (!erasing_) return;
    eraseTimer_ = tasks().timer(
        kEraseStepMs, [this] { eraseStep(8); }, 0);
  });
}

void RoughTrace::eraseStep(int count) {
  Stroke& s = strokes_[static_cast<size_t>(current_ - 1)];
  for (int i = 0; i < count && !s.pieces.empty(); ++i) {
    s.pieces.back()->group->removeSelf();
    s.pieces.pop_back();
    --next_;
  }
  if (s.pieces.empty()) endErase();
}

void RoughTrace::endErase() {
  // Stops the repeating batches; without this they would go on resetting the stroke.
  if (eraseTimer_) eraseTimer_->cancel();
  next_ = 1;
  erasing_ = false;
  guideDisplay(false);
}

void RoughTrace::finish() {
  if (finished_) return;
  // Set before guideDisplay, which then finds no markers to show and hides them all. It also makes
  // a second call harmless to the timers.
  finished_ = true;
  guideDisplay(false);
  for (Stroke& s : strokes_)
    for (auto& p : s.pieces) shrink(*p, p->actual, 400, 500, {});
  // The word plays after 200 ms and the end is reported 800 ms later, so the 500 ms gathering has
  // time to finish first.
  endTimer_ = tasks().timer(200, [this] {
    std::string word = def_.tracePrms.soundId();
    if (ctx_.sounds && !word.empty()) ctx_.sounds->playWord(word);
    endTimer_ = tasks().timer(800, [this] {
      if (!invalidated_ && def_.onTraceEnd) def_.onTraceEnd();
    });
  });
}

}  // namespace app::tracing
