/*
 * Draws one dotted stroke and fills it behind a finger or by itself as a demonstration. Touches
 * and hints only change the fill count, and the frame task turns that count into visible dots. The
 * stroke must be enabled before a new touch counts, and while the fill moves by itself touches are
 * swallowed. Reaching the last dot plays the event back as an ending, disables the stroke and
 * reports completion once.
 */
#include "app/Tracing/CharPath.hpp"

#include <cmath>

#include "engine/input/Touch.hpp"

namespace app::tracing {

namespace {
constexpr engine::Color kFill{96 / 255.0f, 69 / 255.0f, 26 / 255.0f, 1};
constexpr engine::Color kGuide{0, 0, 0, 1};
}  // namespace

// A shared pointer must own the object from the outset, because handle passes shared_from_this()
// to the touch focus.
std::shared_ptr<CharPath> CharPath::init(const WidgetContext& context, CharPathDef def) {
  std::shared_ptr<CharPath> p(new CharPath(context, std::move(def)));
  p->build();
  return p;
}

CharPath::CharPath(const WidgetContext& context, CharPathDef def)
    : WidgetGroup(context.runtime), ctx_(context), def_(std::move(def)) {}

void CharPath::build() {
  dots_ = thoroughDots(def_.stroke.points);
  // The hit area: invisible, but it takes the touches over the whole picture and around it.
  auto hit = engine::make<engine::Rect>(this, 661, 425);
  hit->id = "stroke_hit_area";
  hit->setAnchor(0, 0);
  hit->setPosition(-20, -20);
  hit->isVisible = false;
  hit->isHitTestable = true;
  // On the group, which also receives the touches it holds the focus of.
  addTouchListener([this](const engine::TouchEvent& e) { return handle(e); });

  auto dashes = thoroughDashes(def_.stroke.points);
  for (const Dash& d : dashes) {
    auto r = engine::make<engine::Rect>(this, 10, 4, 2);
    r->setFillColor(kGuide);
    r->setPosition(static_cast<float>(d.at.x), static_cast<float>(d.at.y));
    r->rotation = static_cast<float>(d.angle);
  }
  // Unrotated, the arrow points along positive x, so the last dash's angle turns it the way the
  // stroke runs. Without dashes there is no start marker, which is why setEnabled tests for it.
  if (!dashes.empty()) {
    startMarker_ = engine::make<engine::Circle>(this, 10);
    startMarker_->id = "stroke_start";
    startMarker_->setFillColor(kGuide);
    startMarker_->setPosition(static_cast<float>(dashes.front().at.x),
                              static_cast<float>(dashes.front().at.y));
    auto arrow =
        engine::make<engine::Polygon>(this, std::vector<engine::Point>{{-10, -10}, {-10, 10}, {10, 0}});
    arrow->id = "stroke_arrow";
    arrow->setFillColor(kGuide);
    arrow->setPosition(static_cast<float>(dashes.back().at.x), static_cast<float>(dashes.back().at.y));
    arrow->rotation = static_cast<float>(dashes.back().angle);
  }
  const float radius = static_cast<float>(def_.stroke.radius);
  for (const StrokePoint& d : dots_) {
    auto c = engine::make<engine::Circle>(this, radius);
    c->setFillColor(kFill);
    c->setPosition(static_cast<float>(d.x), static_cast<float>(d.y));
    c->isVisible = false;
    dotShapes_.push_back(c);
  }
  tasks().everyFrame([this](engine::Ms) { frame(); });
}

int CharPath::nearestDot(double x, double y) const {
  int best = 0;
  double bestD = 100;
  for (size_t i = 0; i < dots_.size(); ++i) {
    double d = std::hypot(dots_[i].x - x, dots_[i].y - y);
    if (d < bestD) bestD = d, best = static_cast<int>(i) + 1;
  }
  return best;
}

// The caller's event is changed: its phase becomes Began, so even a move handed over from
// elsewhere passes the check for an unseen beginning.
void CharPath::start(engine::TouchEvent* event) {
  setEnabled(true);
  if (!event) return;
  event->phase = engine::TouchEvent::Began;
  handle(*event);
}

void CharPath::setEnabled(bool on) {
  if (on) {
    // A repeated enable would otherwise start a second pulse and idle timer over the handles of
    // the first.
    if (enabled_) return;
    enabled_ = true;
    if (startMarker_) {
      engine::TransitionParams p;
      p.xScale = 1.5f;
      p.yScale = 1.5f;
      p.iterations = 0;
      p.reverse = true;
      pulse_ = tasks().to(startMarker_, p);
    }
    idle_ = tasks().timer(kIdleMs, [this] { showHint(); });
    return;
  }
  enabled_ = false;
  if (pulse_) pulse_->cancel();
  if (startMarker_) startMarker_->xScale = 1, startMarker_->yScale = 1;
  if (idle_) idle_->cancel();
}

void CharPath::complete(engine::TouchEvent& event) {
  if (isCompleted_) return;
  isCompleted_ = true;
  event.phase = engine::TouchEvent::Ended;
  // The replayed ending releases the focus, and below a full count it also starts an idle timer,
  // so disabling must come after it.
  handle(event);
  setEnabled(false);
  if (def_.onComplete) def_.onComplete(event);
}

void CharPath::showHint() {
  animInProgress_ = true;
  hintIncrement_ = 2;
  progress_ = 0;
}

void CharPath::hideHint() {
  animInProgress_ = true;
  hintIncrement_ = -2;
  if (idle_) idle_->cancel();
  idle_ = tasks().timer(kIdleMs, [this] { showHint(); });
}

bool CharPath::handle(const engine::TouchEvent& e) {
  if (!enabled_ && !(focusId_ && *focusId_ == e.id)) return false;
  const bool ending = e.phase == engine::TouchEvent::Ended || e.phase == engine::TouchEvent::Cancelled;
  const bool ours = focusId_ && *focusId_ == e.id;
  if (!def_.isAllowedToTrace || !def_.isAllowedToTrace()) return false;
  if (e.phase != engine::TouchEvent::Began && !ours) return false;  // its beginning was not handled
  auto releaseFocus = [&] {
    if (ours) ctx_.touch.setFocus(nullptr, e.id);
    focusId_.reset();
  };
  // A touch that begins during the animation gets no focus, so its later moves are refused even
  // once the animation is over.
  if (animInProgress_) {
    if (ending) releaseFocus();
    return true;
  }
  const engine::Point local = contentToLocal(e.x, e.y);
  switch (e.phase) {
    case engine::TouchEvent::Began: {
      focusId_ = e.id;
      ctx_.touch.setFocus(shared_from_this(), e.id);
      int n = nearestDot(local.x, local.y);
      // A start beyond dot 5 still takes the focus but fills nothing, unless dragTouch lets it
      // earn permission later by crossing dots 1 to 5.
      allowed_ = n >= 1 && n <= 5;
      if (idle_) idle_->cancel();
      if (allowed_) progress_ = n;
      break;
    }
    case engine::TouchEvent::Moved: {
      int n = nearestDot(local.x, local.y);
      if (allowed_) {
        if (n)
          progress_ = n;
        else if (progress_ < kDots)
          hideHint();
      } else if (def_.stroke.dragTouch) {
        allowed_ = n >= 1 && n <= 5;
        if (allowed_) progress_ = n;
      }
      if (progress_ == kDots) {
        // Completion does not wait for a lift. The copy is needed because complete rewrites the
        // phase and this event is const.
        engine::TouchEvent done = e;
        complete(done);
      }
      break;
    }
    default:
      releaseFocus();
      if (progress_ < kDots) hideHint();
      break;
  }
  return true;
}

void CharPath::frame() {
  if (progress_ != shown_) {
    for (int i = 0; i < static_cast<int>(dotShapes_.size()); ++i) dotShapes_[i]->isVisible = i < progress_;
    shown_ = progress_;
  }
  if (!animInProgress_) return;
  // A demonstration counts 2, 4 and so on to 48, then 50 becomes 0 and ends it, so dots 49 and 50
  // do not light. A drain from 3 goes to 1, then to -1, which is raised to 0.
  progress_ += hintIncrement_;
  if (progress_ >= kDots) progress_ = 0;
  if (progress_ <= 0) {
    progress_ = 0;
    resetHint();
  }
}

}  // namespace app::tracing
