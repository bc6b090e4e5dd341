/*
 * Shows a full-screen question and reports whether it was answered. The constructor draws the
 * question, build lays out the screen, and keypad events pass through onKey to judge, which either
 * finishes the gate or locks the keys for a while. A right answer and the close button both end in
 * finish, which fades the gate out and then calls back; dismiss removes it without a callback.
 * leaving_ marks a gate on its way out, so that a late tap, timer or show cannot revive it or end
 * it twice.
 */
#include "app/utilities/ParentalGate.hpp"

#include "app/Geometry.hpp"
#include "app/scene/HomeButton.hpp"
#include "app/sceneWidgets/ParentalButtons.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ButtonUtility.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"
#include "engine/render/Fonts.hpp"

namespace app {

namespace {
constexpr engine::Color kGrey100{100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1};
constexpr engine::Color kGrey200{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
constexpr engine::Color kTitleGreen{134 / 255.0f, 186 / 255.0f, 94 / 255.0f, 1};
constexpr engine::Color kBoxOrange{239 / 255.0f, 198 / 255.0f, 130 / 255.0f, 1};
constexpr engine::Color kWrongRed{231 / 255.0f, 65 / 255.0f, 71 / 255.0f, 1};

std::shared_ptr<engine::Text> text(engine::Group* parent, const std::string& s, const char* font, float size,
                                   engine::Color color, engine::Fonts& fonts) {
  auto t = engine::make<engine::Text>(parent, fonts, s, font, size);
  t->color = color;
  return t;
}
}  // namespace

// Each answer must be made of the digits 0 to 9 only, as onKey accepts nothing else, and must not
// be empty. The list is built on the first call and lives on, so the returned reference stays
// valid.
const std::vector<std::pair<std::string, std::string>>& ParentalGate::questions() {
  static const std::vector<std::pair<std::string, std::string>> list = {
      {"2 x 3 = ", "6"},  {"2 x 4 = ", "8"},  {"3 x 3 = ", "9"},  {"1 x 5 = ", "5"},
      {"3 x 4 = ", "12"}, {"2 x 7 = ", "14"}, {"4 + 3 = ", "7"},  {"2 + 5 = ", "7"},
      {"5 + 4 = ", "9"},  {"8 + 4 = ", "12"}, {"7 + 6 = ", "13"},
  };
  return list;
}

ParentalGate::ParentalGate(const WidgetContext& context, ParentalGateDef def)
    : WidgetGroup(context.runtime),
      ctx_(context),
      def_(std::move(def)),
      fade_(context.runtime, this),
      lockout_(context.runtime, this) {
  id = "parental_gate";
  const auto& list = questions();
  // The draw runs from 1 to the list's size, so one is taken off: 1 to 11 becomes index 0 to 10.
  const auto& [q, a] =
      list[static_cast<size_t>(ctx_.utility.randomInt(1, static_cast<int>(list.size())) - 1)];
  question_ = q;
  answer_ = a;
}

std::shared_ptr<ParentalGate> ParentalGate::init(const WidgetContext& context, ParentalGateDef def) {
  std::shared_ptr<ParentalGate> gate(new ParentalGate(context, std::move(def)));
  gate->build();
  // Made transparent before it joins the stage, so it is not seen until show fades it in.
  gate->alpha = 0;
  context.stage.insert(gate);
  return gate;
}

std::shared_ptr<ParentalGate> ParentalGate::open(const WidgetContext& context, ParentalGateDef def,
                                                 const std::shared_ptr<ParentalGate>& replacing) {
  // The old gate goes first, so its callback cannot fire once the new one is up. A null pointer
  // means there is none to replace.
  if (replacing) replacing->dismiss();
  auto gate = init(context, std::move(def));
  gate->show();
  return gate;
}

void ParentalGate::build() {
  const Geometry& geo = ctx_.geometry;
  // The gate takes every touch from the moment it is made, while still transparent too, so
  // nothing beneath it can be reached during the fades.
  isHitTestable = true;

  auto backdrop = engine::make<engine::Rect>(this, geo._WC, geo._H);
  backdrop->id = "parental_backdrop";
  backdrop->setFillColor({1, 1, 1, 1});
  backdrop->setPosition(geo._w, geo._h);
  backdrop->addTouchListener([](const engine::TouchEvent&) { return true; });
  backdrop->addTapListener([](const engine::TapEvent&) { return true; });

  auto divider = engine::make<engine::Rect>(this, 2, geo._H - 200);
  divider->setFillColor(kGrey200);
  divider->setPosition(geo._w, geo._h);

  auto keypad = ParentalButtons::init(ctx_, {[this](const KeypadEvent& e) { onKey(e); }});
  engine::Bounds kb = keypad->childrenBounds();
  // Subtracting xMin puts the keypad's left edge, not its origin, 80 to the right of the divider:
  // with xMin at -150 the origin lands at 230 and the edge at 80.
  keypad->setPosition(geo._w + 80 - kb.xMin, geo._h);
  insert(keypad);

  // The text column, built around its own axis and then moved into place.
  auto column = engine::make<engine::Group>(this);
  auto title =
      text(column.get(), "Parental Gate", engine::Fonts::kSystemFontBold, 40, kTitleGreen, ctx_.fonts);
  auto line1 =
      text(column.get(), "Please complete the given", engine::Fonts::kSystemFont, 30, kGrey100, ctx_.fonts);
  // Positions are centres, so each line is placed by half its own height plus half of the one
  // above, here with a gap of 20.
  line1->y = title->height() * 0.5f + 20 + line1->height() * 0.5f;
  auto line2 = text(column.get(), "equation", engine::Fonts::kSystemFont, 30, kGrey100, ctx_.fonts);
  line2->y = line1->y + (line1->height() + line2->height()) * 0.5f;

  const float boxW = 120, boxH = 50;
  const float rowY = line2->y + line2->height() * 0.5f + 30 + boxH * 0.5f;
  auto q = text(column.get(), question_, engine::Fonts::kSystemFont, 40, kGrey100, ctx_.fonts);
  q->id = "question";
  q->setPosition(-60, rowY);
  auto box = engine::make<engine::Rect>(column.get(), boxW, boxH, 4);
  box->id = "answer_box";
  box->setFillColor(kBoxOrange);
  // The box's left edge meets the question's right edge: a question 120 wide, centred at -60, ends
  // at 0, and the box is centred at 60.
  box->setPosition(q->x + q->width() * 0.5f + boxW * 0.5f, rowY);
  inputText_ = text(column.get(), "", engine::Fonts::kSystemFont, 40, kGrey100, ctx_.fonts);
  inputText_->id = "input";
  inputText_->setPosition(box->x, rowY);

  wrong_ = text(column.get(), "Wrong", engine::Fonts::kSystemFontBold, 32, kWrongRed, ctx_.fonts);
  wrong_->id = "wrong";
  wrong_->y = 260;
  wrong_->isVisible = false;

  engine::Bounds cb = column->childrenBounds();
  // Mirrors the keypad: the column's right edge ends 80 left of the divider, and the middle of its
  // height falls on the screen's.
  column->setPosition(geo._w - 80 - cb.xMax, geo._h - (cb.yMin + cb.yMax) * 0.5f);

  ButtonUtility::ButtonDef close = HomeButton::backButtonDef("close");
  close.onRelease = [this](const ButtonUtility::ButtonEvent&) {
    // During the fade a second finish would start hide again with false, replacing the result
    // already given, even a right answer.
    if (!leaving_) finish(false);
    return true;
  };
  auto closeButton = ButtonUtility::newButton(ctx_.touch, ctx_.fonts, std::move(close));
  closeButton->setPosition(54, 54);
  insert(closeButton);
}

bool ParentalGate::wrongShown() const {
  return wrong_ && wrong_->isVisible && wrong_->alpha > 0;
}

void ParentalGate::show() {
  // Once finish has begun, a new fade-in would cancel the fade-out whose completion carries the
  // callback. A plain hide does not set leaving_, so show can still reverse that one.
  if (leaving_) return;
  fade_.cancelAll();
  engine::TransitionParams p;
  p.alpha = 1;
  p.time = kFadeMs;
  fade_.to(shared_from_this(), std::move(p));
}

void ParentalGate::hide(std::function<void()> done) {
  fade_.cancelAll();
  engine::TransitionParams p;
  p.alpha = 0;
  p.time = kFadeMs;
  // The work is done at the end of the fade, and done runs last, so the caller takes over after
  // the gate has left the display.
  p.onComplete = [this, done = std::move(done)](engine::DisplayObject&) {
    stop();
    removeSelf();
    if (done) done();
  };
  fade_.to(shared_from_this(), std::move(p));
}

// fade_ and lockout_ are keepers separate from the group's own tasks, so they are cancelled here
// by name.
void ParentalGate::stop() {
  WidgetGroup::stop();
  lockout_.cancelAll();
  fade_.cancelAll();
}

void ParentalGate::cancelLockout() {
  lockout_.cancelAll();
}

// Sets leaving_ as well, so a later show on this gate does nothing.
void ParentalGate::dismiss() {
  leaving_ = true;
  inputEnabled_ = false;
  stop();
  removeSelf();
}

void ParentalGate::onKey(const KeypadEvent& e) {
  if (e.phase != ParentalButtons::kKeyPressed || !inputEnabled_) return;
  if (e.isClear()) {
    // pop_back on an empty string is undefined, so clearing an empty box stops here.
    if (input_.empty()) return;
    input_.pop_back();
  } else {
    // The input never grows past the answer's length: a verdict always comes first.
    if (e.key.size() != 1 || e.key[0] < '0' || e.key[0] > '9') return;
    input_ += e.key;
  }
  inputText_->setText(input_);
  judge();
}

void ParentalGate::judge() {
  // Judged only at full length: for "12" a first 1 waits, and a second digit brings the verdict.
  // After a clear the input is always shorter, so nothing is judged.
  if (input_.size() < answer_.size()) return;
  if (input_ == answer_) {
    finish(true);
    return;
  }
  // Keys stay off until the timer empties the box, so no digit can be added to a wrong answer.
  inputEnabled_ = false;
  wrong_->isVisible = true;
  wrong_->alpha = 1;
  cancelLockout();
  lockout_.timer(kLockoutMs, [this] {
    if (leaving_) return;
    wrong_->isVisible = false;
    input_.clear();
    inputText_->setText(input_);
    inputEnabled_ = true;
  });
}

void ParentalGate::finish(bool answeredRight) {
  leaving_ = true;
  inputEnabled_ = false;
  // A lockout still pending must not re-enable the keys of a gate on its way out.
  cancelLockout();
  // The callback is copied into the closure, so it does not depend on the gate, which has removed
  // itself by the time it runs.
  Callback cb = def_.callback;
  hide([cb, answeredRight] {
    if (cb) cb(answeredRight);
  });
}

}  // namespace app
