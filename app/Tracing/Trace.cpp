/*
 * Runs the forms of one level as a chain. startNext drops the current sub-activity, makes the next
 * one from the sequence table and gives it an onTraceEnd that sets the gap timer, which calls
 * startNext again. While a form runs, next_ already stands one past its entry. invalidate breaks
 * the chain at either link, the running form or the gap.
 */
#include "app/Tracing/Trace.hpp"

#include "app/Tracing/RoughTrace.hpp"
#include "app/Tracing/ThoroughTrace.hpp"
#include "app/game/GamePlayPrmsTable.hpp"

namespace app::tracing {

std::string TracePrms::soundId() const {
  return GamePlayPrmsTable::text(row, "soundId");
}

// The lists are static, so the reference that Trace keeps in sequence_ stays valid.
const std::vector<SequenceEntry>& sequenceOf(const std::string& activityId) {
  static const std::vector<SequenceEntry> letters = {{"capitalLetterThorough", true},
                                                     {"capitalLetterRough", false},
                                                     {"smallLetterThorough", true},
                                                     {"smallLetterRough", false}};
  static const std::vector<SequenceEntry> digits = {{"numberThorough", true}, {"numberRough", false}};
  static const std::vector<SequenceEntry> none;
  if (activityId == "abc_trace_game") return letters;
  if (activityId == "123_trace_game") return digits;
  return none;
}

std::shared_ptr<Trace> Trace::init(const WidgetContext& context, TraceDef def) {
  std::shared_ptr<Trace> t(new Trace(context, std::move(def)));
  t->startNext();
  return t;
}

// sequence_ is chosen from def_.gameId, because def has been moved from by then; def_ must
// therefore stay declared before sequence_.
Trace::Trace(const WidgetContext& context, TraceDef def)
    : WidgetGroup(context.runtime), ctx_(context), def_(std::move(def)), sequence_(sequenceOf(def_.gameId)) {
  id = "tracing_sequence";
}

void Trace::startNext() {
  // Tested before the current form is removed, which is why the last board stays in view. An
  // unknown activity id has an empty sequence, so 1 > 0 holds and completion is sent from within
  // init.
  if (next_ > sequence_.size()) {
    if (def_.callback) {
      TraceEvent done;
      done.phase = kTracingCompleted;
      done.target = this;
      def_.callback(done);
    }
    return;
  }
  if (current_) {
    current_->invalidate();
    current_->removeSelf();
    current_.reset();
  }
  const SequenceEntry& entry = sequence_[next_ - 1];
  SubActivityDef sub;
  sub.tracePrms = {def_.row, entry.id, def_.gameId, def_.levelName};
  sub.callback = def_.callback;
  // The gap timer belongs to this group's tasks, not to those of the sub-activity that has just
  // ended.
  sub.onTraceEnd = tasks().guard([this] { gap_ = tasks().timer(kGapMs, [this] { startNext(); }); });
  if (entry.thorough)
    current_ = ThoroughTrace::init(ctx_, std::move(sub), def_.strokes.thorough(def_.levelName, entry.id));
  else
    current_ = RoughTrace::init(ctx_, std::move(sub), def_.strokes.rough(def_.levelName, entry.id));
  insert(current_);
  current_->setPosition(0, 0);
  // Set only after init has returned, so a sub-activity cannot use the deltas while it builds
  // itself.
  current_->deltaX = def_.deltaX;
  current_->deltaY = def_.deltaY;
  ++next_;
}

void Trace::invalidate() {
  if (current_) current_->invalidate();
  if (gap_) gap_->cancel();
}

void Trace::stop() {
  // Breaking the chain comes first, so that nothing starts a new form during the teardown. The
  // reset lets a second stop find no sub-activity.
  invalidate();
  if (current_) {
    current_->stop();
    current_->removeSelf();
    current_.reset();
  }
  WidgetGroup::stop();
}

}  // namespace app::tracing
