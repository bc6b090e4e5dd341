/*
 * Drives injected touches through buttons built from a ButtonDef and compares the callbacks they
 * fire with an expected log. The fixture joins stage, touch input, files and fonts, and its
 * handlers append a short string per call, so one vector comparison checks both which callbacks
 * ran and in what order. noOverState picks the kind under test: false gives an OverlayButton, true
 * an engine::ImageButton. A button has to be on the stage before touches are injected, which place
 * sees to.
 */
#include <gtest/gtest.h>

#include "app/utilities/ButtonUtility.hpp"
#include "engine/display/Image.hpp"
#include "engine/files/Files.hpp"

using namespace app::ButtonUtility;
using engine::TouchEvent;

namespace {
struct Fixture {
  engine::Runtime rt;
  engine::Group stage;
  engine::TouchInput touch{rt, stage};
  engine::Files files{{}, {}};
  engine::Fonts fonts{files};
  std::vector<std::string> log;

  ButtonDef logging(bool noOverState) {
    ButtonDef o;
    o.id = "play";
    o.width = 100;
    o.height = 50;
    o.defaultFile = "assets/play.png";
    o.overFile = "assets/play_over.png";
    o.noOverState = noOverState;
    // push_back returns nothing, so the comma expression logs first and then yields true as the
    // handler's result. The handlers hold the fixture's address, so it must outlive the button.
    o.onPress = [this](const ButtonEvent& e) { return log.push_back("press:" + e.target->id), true; };
    o.onDrag = [this](const ButtonEvent& e) { return log.push_back(e.phase), true; };
    o.onRelease = [this](const ButtonEvent& e) { return log.push_back("release:" + e.target->id), true; };
    o.onFocusLost = [this](const ButtonEvent&) { return log.push_back("lost"), true; };
    return o;
  }
  std::shared_ptr<engine::Group> place(ButtonDef o) {
    auto b = newButton(touch, fonts, std::move(o));
    b->setPosition(200, 200);  // bounds 150..250 x 175..225
    stage.insert(b);
    return b;
  }
};
}  // namespace

TEST(ButtonUtility, LeavingAndEndingOutsideNeverReleases) {
  Fixture f;
  auto b = std::static_pointer_cast<OverlayButton>(f.place(f.logging(false)));
  f.touch.inject(TouchEvent::Began, 200, 200);
  EXPECT_TRUE(b->over()->isVisible);
  f.touch.inject(TouchEvent::Moved, 300, 200);
  EXPECT_FALSE(b->over()->isVisible);
  f.touch.inject(TouchEvent::Moved, 310, 200);
  f.touch.inject(TouchEvent::Ended, 310, 200);
  // Focus loss is reported on both moves outside, not just on the crossing: x = 300 and x = 310
  // both lie past the right edge at 250. The lift outside adds nothing.
  EXPECT_EQ(f.log, (std::vector<std::string>{"press:play", "lost", "moved", "lost", "moved"}));
  EXPECT_FALSE(b->isFocus());
}

TEST(ButtonUtility, ComingBackBeforeLiftingReleasesAndEdgesCountAsInside) {
  Fixture f;
  auto b = std::static_pointer_cast<OverlayButton>(f.place(f.logging(false)));
  f.touch.inject(TouchEvent::Began, 200, 200);
  f.touch.inject(TouchEvent::Moved, 400, 200);
  f.touch.inject(TouchEvent::Moved, 250, 225);  // the corner itself
  EXPECT_TRUE(b->over()->isVisible);
  f.touch.inject(TouchEvent::Ended, 250, 225);
  EXPECT_EQ(f.log.back(), "release:play");
  EXPECT_FALSE(b->over()->isVisible);
}

TEST(ButtonUtility, OnEventTakesEveryPhaseInstead) {
  Fixture f;
  auto o = f.logging(false);
  // With onEvent set, the separate handlers still present in the def stay silent.
  o.onEvent = [&](const ButtonEvent& e) { return f.log.push_back("event:" + e.phase), true; };
  f.place(o);
  f.touch.inject(TouchEvent::Began, 200, 200);
  f.touch.inject(TouchEvent::Moved, 205, 200);
  f.touch.inject(TouchEvent::Ended, 205, 200);
  EXPECT_EQ(f.log, (std::vector<std::string>{"event:press", "event:moved", "event:release"}));
}

TEST(ButtonUtility, WithoutAReleaseHandlerNothingHappensOnEitherKind) {
  for (bool widget : {false, true}) {
    Fixture f;
    ButtonDef o;
    o.defaultFile = "assets/x.png";
    o.noOverState = widget;
    auto b = f.place(o);
    f.touch.tap(200, 200);
    EXPECT_TRUE(f.log.empty());
  }
}

TEST(ButtonUtility, ADisabledButtonLetsTouchesThrough) {
  Fixture f;
  auto under = engine::make<engine::Rect>(&f.stage, 400, 400);
  under->setPosition(200, 200);
  int beneath = 0;
  under->addTouchListener([&](const TouchEvent&) { return ++beneath, true; });
  auto b = std::static_pointer_cast<OverlayButton>(f.place(f.logging(false)));
  b->setEnabled(false);
  b->setEnabled(false);
  f.touch.tap(200, 200);
  // One tap is two events, Began and Ended, so the rectangle below counts 2. It must still read 2
  // at the end, when the enabled button takes both.
  EXPECT_EQ(beneath, 2);
  EXPECT_TRUE(f.log.empty());
  b->setEnabled(true);
  b->setEnabled(true);  // no second listener
  f.touch.tap(200, 200);
  EXPECT_EQ(f.log, (std::vector<std::string>{"press:play", "release:play"}));
  EXPECT_EQ(beneath, 2);
}

TEST(ButtonUtility, TheWidgetShowsItsPressedPictureAndReleasesOnItOnly) {
  Fixture f;
  auto b = std::static_pointer_cast<engine::ImageButton>(f.place(f.logging(true)));
  f.touch.inject(TouchEvent::Began, 200, 200);
  EXPECT_TRUE(b->pressed());
  f.touch.inject(TouchEvent::Moved, 400, 200);
  EXPECT_FALSE(b->pressed());
  f.touch.inject(TouchEvent::Ended, 400, 200);
  f.touch.tap(210, 210);
  // The drag off the widget logs neither "lost" nor "moved", although both handlers are set.
  // Lifting at x = 400 gives no release, so the first press stands alone and the tap adds the
  // pair.
  EXPECT_EQ(f.log, (std::vector<std::string>{"press:play", "press:play", "release:play"}));
  auto over = std::dynamic_pointer_cast<engine::Image>(b->child(1));
  ASSERT_TRUE(over);
  EXPECT_EQ(over->name(), "assets/play_over.png");
}

TEST(ButtonUtility, TransparentAndTranslatedButtons) {
  Fixture f;
  ButtonDef o;
  o.defaultFile = "assets/mine.png";
  auto t = newTransperentButton(f.touch, f.fonts, o);
  auto pic = std::dynamic_pointer_cast<engine::Image>(t->child(0));
  // The def's own picture gives way to the transparent one.
  EXPECT_EQ(pic->name(), "assets/transperent.png");
  EXPECT_FLOAT_EQ(pic->width(), 150);

  o.id = "swap";
  auto tr = newTranslatedButton(f.touch, f.fonts, o);
  EXPECT_EQ(tr->id, "swap");
  tr->update("assets/other.png");
  // The swap must replace the old button, not stack a second one on it.
  EXPECT_EQ(tr->numChildren(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Image>(tr->button()->child(0))->name(), "assets/other.png");
}
