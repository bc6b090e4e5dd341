/*
 * Builds the dotted-line board and hands the trace from stroke to stroke until the last one ends
 * the form. All the paths are made at the start, but only the first is started; each completion
 * leads to onStrokeComplete, which starts the next path or calls end. The paths ask for
 * touchesCount_ through a callback, so one timer opens them all. The end runs over two chained
 * timers, and invalidate can break it off before onTraceEnd.
 */
#include "app/Tracing/ThoroughTrace.hpp"

#include "app/game/GamePlayPrmsTable.hpp"
#include "app/utilities/SoundController.hpp"
#include "engine/display/Image.hpp"
#include "engine/platform/Console.hpp"

namespace app::tracing {

std::shared_ptr<ThoroughTrace> ThoroughTrace::init(const WidgetContext& context, SubActivityDef def,
                                                   std::vector<ThoroughStroke> strokes) {
  std::shared_ptr<ThoroughTrace> t(new ThoroughTrace(context, std::move(def)));
  t->build(std::move(strokes));
  return t;
}

ThoroughTrace::ThoroughTrace(const WidgetContext& context, SubActivityDef def)
    : SubActivity(context.runtime), ctx_(context), def_(std::move(def)) {
  id = def_.tracePrms.id;
}

void ThoroughTrace::build(std::vector<ThoroughStroke> strokes) {
  // Both events go out while init is still running, so the sequence does not hold this trace as
  // its current one yet.
  if (def_.callback) {
    TraceEvent resize;
    resize.phase = kResizeContainer;
    resize.width = 300;
    resize.height = 360;
    resize.target = this;
    def_.callback(resize);
    TraceEvent bars;
    bars.phase = kShowBars;
    bars.target = this;
    def_.callback(bars);
  }
  const TracePrms& p = def_.tracePrms;
  // Digits are recognised by the activity id, letters by the sub-activity id. An id that fits
  // neither leaves the path empty, and no image is made.
  std::string picture = p.gameId == "123_trace_game" ? GamePlayPrmsTable::text(p.row, "imgPath")
                        : p.id == "capitalLetterThorough"
                            ? GamePlayPrmsTable::text(p.row, "capitalLetterPath")
                        : p.id == "smallLetterThorough" ? GamePlayPrmsTable::text(p.row, "smallLetterPath")
                                                        : "";
  int k = 0;
  for (ThoroughStroke& s : strokes) {
    auto path = CharPath::init(ctx_, {.stroke = std::move(s),
                                      .isAllowedToTrace = [this] { return touchesCount_; },
                                      .onComplete = [this](engine::TouchEvent& e) { onStrokeComplete(e); }});
    path->id = "stroke_" + std::to_string(++k);
    path->setPosition(-285, -180);
    insert(path);
    strokes_.push_back(path);
  }
  if (!picture.empty()) {
    auto img = engine::make<engine::Image>(this, picture, 300, 360);
    img->id = "tracing_picture";
  }
  tasks().timer(kInstructionDelayMs, [this] {
    if (ctx_.sounds)
      ctx_.sounds->playInstruction(def_.tracePrms.gameId == "123_trace_game"
                                       ? "follow_dotted_line_trace_number"
                                       : "follow_dotted_line_trace_letter");
    // Started inside the first timer, so the two delays add up: 200 + 2000 = 2200 ms, with or
    // without sounds.
    tasks().timer(kTouchesAfterInstructionMs, [this] { touchesCount_ = true; });
  });
  if (strokes_.empty()) {
    // Nothing to trace: the level must not lock, so the form ends as if it had been traced.
    engine::consoleLine("tracing: " + p.gameId + " " + p.levelName + " " + p.id +
                        " has no strokes; it ends without tracing");
    end();
    return;
  }
  // front() needs at least one stroke, which the return above ensures. No touch is carried over to
  // the first stroke, hence the null.
  strokes_.front()->start(nullptr);
}

void ThoroughTrace::onStrokeComplete(engine::TouchEvent& e) {
  // current_ counts from 1. With three strokes, completing the second makes it 3 and starts
  // strokes_[2]; completing the third makes it 4, and the form ends.
  ++current_;
  if (current_ <= static_cast<int>(strokes_.size())) {
    strokes_[static_cast<size_t>(current_ - 1)]->start(&e);
    return;
  }
  end();
}

void ThoroughTrace::end() {
  endTimer_ = tasks().timer(100, [this] {
    // The inner timer takes over endTimer_, so invalidate cancels whichever of the two is pending.
    endTimer_ = tasks().timer(200, [this] {
      std::string word = def_.tracePrms.soundId();
      if (ctx_.sounds && !word.empty()) ctx_.sounds->playWord(word);
      // The flag covers an invalidate that came before the last stroke was done, when there was no
      // timer to cancel: the word still plays, but onTraceEnd is not called.
      if (!invalidated_ && def_.onTraceEnd) def_.onTraceEnd();
    });
  });
}

void ThoroughTrace::invalidate() {
  invalidated_ = true;
  if (endTimer_) endTimer_->cancel();
}

}  // namespace app::tracing
