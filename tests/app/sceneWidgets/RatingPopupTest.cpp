/*
 * Tests the rating popups from the trigger that decides when to ask, through the star row, to the
 * store page or the support mail. The trigger tests set the wall clock and read the launch count
 * and the date kept in the app data. The popup tests tap controls by id and advance the virtual
 * clock by the scale time, since a popup reports its result only after it has shrunk away. Native
 * calls, opened URLs and mails are recorded by the harness and checked there. Popups are made
 * either through a holder, which links rating to feedback, or directly, with a listener that notes
 * the phases.
 */
#include <gtest/gtest.h>

#include "app/game/AppData.hpp"
#include "app/sceneWidgets/RateFeedbackPopup.hpp"
#include "app/sceneWidgets/RatePopups.hpp"
#include "app/sceneWidgets/RateUsPopup.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/utilities.hpp"
#include "support/AppHarness.hpp"
#include "support/MissingAssets.hpp"

using app::RatePopupFrame;
using apptest::Harness;
using apptest::HarnessOptions;

namespace {

// The package id ends up in the review request, the store id in the address opened on the iPhone
// profile, and the mail address as the recipient of the feedback.
const std::map<std::string, std::string> kStoreSettings = {
    {"PIMBOLO_PACKAGE_ID", "org.example.pimbolo"},
    {"PIMBOLO_APP_STORE_ID", "1234567"},
    {"PIMBOLO_SUPPORT_MAIL", "help@example.org"},
};

HarnessOptions withStore(const std::string& profile = "desktop") {
  HarnessOptions o;
  o.profile = profile;
  o.environment = kStoreSettings;
  return o;
}

bool shown(Harness& h, const std::string& id) {
  return testsupport::shownById(*h.engine, id);
}

// The fatal check ends only this helper, not the test that called it, so a missed star shows up
// again in the checks that follow.
void touchStar(Harness& h, int i) {
  ASSERT_TRUE(h.tap("star_" + std::to_string(i)));
}

}  // namespace

TEST(RateUsTrigger, ShowsFromTheSecondLaunchAndNotAgainWithinTheInterval) {
  testsupport::TempDir docs;
  HarnessOptions o;
  // Both starts share this folder, which is how the launch count goes from 1 to 2. The inner block
  // destroys the first harness before the second one opens the same files.
  o.documents = &docs;
  {
    Harness first(o);
    first.toMenu();
    app::Utility& u = *first.s().utility;
    u.showRateUsPopup(first.s());  // launch count 1
    EXPECT_EQ(u.ratePopups(), nullptr);
    EXPECT_FALSE(first.s().appData->getAttribute("rate_us_popup_shown_date"));
  }
  Harness h(o);  // the second start
  app::Utility& u2 = *h.s().utility;
  const int64_t t0 = 1700000000;
  // The clock is fixed before going to the menu, because the menu runs the trigger itself and
  // would otherwise store the real time.
  u2.wallClock = [&] { return t0; };
  h.toMenu();
  ASSERT_EQ(h.s().appData->number("number_of_app_launches"), 2);
  // As the menu does each time it comes on screen (a second call within the interval adds none).
  u2.showRateUsPopup(h.s());
  u2.showRateUsPopup(h.s());
  ASSERT_NE(u2.ratePopups(), nullptr);
  // Holding this pointer keeps the first popup alive, so a later popup cannot reuse its address
  // and the comparison in the loop below stays sound.
  auto first = u2.ratePopups()->ratePopup();
  h.advance(RatePopupFrame::kScaleMs);
  EXPECT_TRUE(shown(h, "rate_us_popup"));
  // Read back from the file while the app is still running, so the date does not depend on a clean
  // exit.
  auto stored = nlohmann::json::parse(testsupport::readText(docs / "AppData.txt"));
  EXPECT_EQ(stored["rate_us_popup_shown_date"], t0);  // saved at once

  ASSERT_TRUE(h.tap("close"));
  h.advance(RatePopupFrame::kScaleMs);
  EXPECT_FALSE(shown(h, "rate_us_popup"));

  struct Step {
    int64_t now;
    bool shows;
  };
  const int64_t interval = app::Utility::kRateUsRepeatSeconds;
  // One second short of the interval is refused and exactly the interval is accepted. A clock set
  // back by an hour gives a difference of -3600, which also counts as within the interval. The
  // accepted step comes last because it replaces both the stored date and the popup.
  for (Step step : {Step{t0 + 1, false}, Step{t0 + interval - 1, false}, Step{t0 - 3600, false},
                    Step{t0 + interval, true}}) {
    SCOPED_TRACE(step.now - t0);
    u2.wallClock = [&] { return step.now; };
    u2.showRateUsPopup(h.s());
    // A closed popup stays with its holder, so "shown again" means that the holder has a different
    // popup, not merely that it has one.
    EXPECT_EQ(u2.ratePopups()->ratePopup() != first, step.shows);
    EXPECT_EQ(h.s().appData->number("rate_us_popup_shown_date"), step.shows ? step.now : t0);
  }
  EXPECT_TRUE(first->removed());  // the trigger's earlier popup is taken away first
}

TEST(RateUsTrigger, AStoredDateThatIsNoNumberCountsAsNeverShown) {
  Harness h;
  h.toMenu();
  // The first resume counts as a launch too.
  h.platform->systemEvents().emit(engine::SystemEventType::Suspend);
  h.platform->systemEvents().emit(engine::SystemEventType::Resume);
  ASSERT_EQ(h.s().appData->number("number_of_app_launches"), 2);
  // Text where a number belongs must neither block the popup for good nor survive: the trigger
  // shows the popup and overwrites the text with the current time.
  h.s().appData->putAndSaveAttribute("rate_us_popup_shown_date", "yesterday");
  h.s().utility->wallClock = [] { return int64_t{1700000000}; };
  h.s().utility->showRateUsPopup(h.s());
  ASSERT_NE(h.s().utility->ratePopups(), nullptr);
  EXPECT_EQ(h.s().appData->number("rate_us_popup_shown_date"), 1700000000);
}

TEST(RateUsPopup, GrowsInAndShrinksAwayWithAnElasticEase) {
  Harness h;
  testsupport::NoMissingAssets noMissing(h.files());
  h.toMenu();
  std::vector<std::string> events;
  auto popup =
      app::RateUsPopup::init(*h.s().widgets, {[&](const app::PhaseEvent& e) { events.push_back(e.phase); }});
  // After init the popup is already placed but hidden; nothing is seen until show().
  EXPECT_FALSE(popup->isVisible);
  EXPECT_FLOAT_EQ(popup->x, h.s().geometry._w);
  EXPECT_FLOAT_EQ(popup->y, h.s().geometry._h);
  popup->show();
  // Only the panel inside is scaled, starting from 0.1. It has left that value by 400 ms and is
  // exactly 1 by 800 ms.
  EXPECT_FLOAT_EQ(popup->panel().xScale, 0.1f);
  h.advance(400);
  EXPECT_NE(popup->panel().xScale, 0.1f);
  h.advance(400);
  EXPECT_FLOAT_EQ(popup->panel().xScale, 1);
  ASSERT_TRUE(h.tap("close"));
  // The "close" phase is reported when the shrinking ends, not at the tap, so a listener can act
  // knowing that the popup is off the screen.
  EXPECT_TRUE(events.empty());
  h.advance(RatePopupFrame::kScaleMs);
  EXPECT_FLOAT_EQ(popup->panel().xScale, 0.1f);
  EXPECT_FLOAT_EQ(popup->alpha, 0);
  EXPECT_EQ(events, std::vector<std::string>{"close"});
  h.quietMenu();
  EXPECT_EQ(h.engine->runtime().liveTransitionCount(), 0u);
}

TEST(RateUsPopup, RateNowDoesNothingBeforeAStarIsTouched) {
  Harness h(withStore());
  h.toMenu();
  h.s().utility->wallClock = [] { return int64_t{1700000000}; };
  // This harness is at its first launch, when the trigger shows nothing, so the popup opened here
  // is the only one the taps can find.
  app::RatePopups popups(h.s());
  popups.open();
  h.advance(RatePopupFrame::kScaleMs);
  EXPECT_FALSE(shown(h, "rate_now"));
  // The tap does land on the disabled picture, which takes it without closing the popup or rating.
  ASSERT_TRUE(h.tap("rate_now_disabled"));
  h.advance(2000);
  EXPECT_TRUE(shown(h, "rate_us_popup"));
  EXPECT_FALSE(popups.ratePopup()->isRated);
  EXPECT_TRUE(h.native().calls().empty() || h.native().callsNamed("requestStoreReview").empty());
  EXPECT_TRUE(h.native().mails().empty());
  EXPECT_EQ(popups.feedbackPopup(), nullptr);

  // The dim layer takes every touch: nothing beneath reacts.
  h.engine->touch().tap(20, h.s().geometry._H - 20);
  // Leaves time for a scene change, which would show that the touch had got through to the menu.
  h.advance(1000);
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");

  // A single star is enough to swap the disabled picture for the real button.
  touchStar(h, 1);
  EXPECT_TRUE(shown(h, "rate_now"));
  EXPECT_FALSE(shown(h, "rate_now_disabled"));
  EXPECT_EQ(popups.ratePopup()->stars().getActiveStars(), 1);

  // The label darkens while "Rate Now" is held and clears when the finger slides off it.
  auto* button = dynamic_cast<engine::ImageButton*>(engine::findShownById(h.engine->stage(), "rate_now"));
  ASSERT_NE(button, nullptr);
  // The label is expected as the button's third child. If that order changes the cast gives
  // nullptr, and the check below stops the test before it is used.
  auto* label = dynamic_cast<app::ButtonLabel*>(button->child(2).get());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Rate Now");
  engine::Bounds b = button->contentBounds();
  auto& touch = h.engine->touch();
  // Pressing at the middle of the button turns the label's red part to 0 and its alpha to 0.5.
  // Moving 50 past the corner restores the red to 1 while the finger is still down.
  touch.inject(engine::TouchEvent::Began, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  EXPECT_FLOAT_EQ(label->currentColor().r, 0);
  EXPECT_FLOAT_EQ(label->currentColor().a, 0.5f);
  touch.inject(engine::TouchEvent::Moved, b.xMax + 50, b.yMax + 50);
  EXPECT_FLOAT_EQ(label->currentColor().r, 1);
  touch.inject(engine::TouchEvent::Ended, b.xMax + 50, b.yMax + 50);
  h.advance(RatePopupFrame::kScaleMs);
  EXPECT_FALSE(popups.ratePopup()->isRated);  // released off the button: nothing happens
}

TEST(RateUsPopup, StarRowClampsAndFillsTheFirstStars) {
  Harness h;
  auto popup = app::RateUsPopup::init(*h.s().widgets, {});
  app::StarRow& row = popup->stars();
  struct Case {
    std::optional<int> n;
    int count;
  };
  // No value counts as 0, 7 is cut to 5 and -2 raised to 0. The order goes up and down, so stars
  // filled by one case must be emptied again by the next.
  for (Case c : {Case{std::nullopt, 0}, Case{3, 3}, Case{7, 5}, Case{-2, 0}, Case{5, 5}}) {
    row.setActiveStars(c.n);
    EXPECT_EQ(row.getActiveStars(), c.count);
    for (int i = 0; i < 5; ++i) {
      auto star = std::static_pointer_cast<engine::Group>(row.child(i));
      // Each star holds two pictures, the empty one first and the filled one second, with exactly
      // one visible. For a count of 3, stars 0 to 2 are filled and 3 and 4 are empty.
      EXPECT_EQ(star->child(1)->isVisible, i < c.count);   // filled
      EXPECT_EQ(star->child(0)->isVisible, i >= c.count);  // empty
    }
  }
}

// Fewer than three stars lead to the feedback popup and the support mail; three or more to the
// store's review page, which depends on the device.
TEST(RateUsPopup, StarsDecideWhereRateNowLeads) {
  struct Case {
    const char* profile;
    std::vector<int> stars;
    bool feedback;
  };
  // The entry with 4 and then 2 shows that the last touch decides and not the highest: the row
  // falls back to 2, which leads to feedback.
  const Case cases[] = {
      {"desktop", {2}, true},  {"desktop", {1}, true},  {"desktop", {4, 2}, true},
      {"desktop", {3}, false}, {"desktop", {5}, false}, {"iphone", {3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + " " + std::to_string(c.stars.back()));
    Harness h(withStore(c.profile));
    testsupport::NoMissingAssets noMissing(h.files());
    h.toMenu();
    app::RatePopups popups(h.s());
    popups.open();
    h.advance(RatePopupFrame::kScaleMs);
    for (int s : c.stars) touchStar(h, s);
    EXPECT_EQ(popups.ratePopup()->stars().getActiveStars(), c.stars.back());
    ASSERT_TRUE(h.tap("rate_now"));
    // The next step follows only after the popup has shrunk away. A feedback popup is created at
    // that point and needs another scale time to grow in.
    h.advance(RatePopupFrame::kScaleMs);
    EXPECT_FALSE(shown(h, "rate_us_popup"));
    if (c.feedback) {
      EXPECT_TRUE(h.native().callsNamed("requestStoreReview").empty());
      EXPECT_TRUE(h.native().openedUrls().empty());
      ASSERT_NE(popups.feedbackPopup(), nullptr);
      h.advance(RatePopupFrame::kScaleMs);
      EXPECT_TRUE(shown(h, "rate_feedback_popup"));
      EXPECT_TRUE(h.native().mails().empty());
      ASSERT_TRUE(h.tap("feedback"));
      // The mail goes out only once the feedback popup has shrunk; merely showing it sends
      // nothing.
      h.advance(RatePopupFrame::kScaleMs);
      ASSERT_EQ(h.native().mails().size(), 1u);
      const engine::MailRequest& mail = h.native().mails()[0];
      EXPECT_EQ(mail.to, std::vector<std::string>{"help@example.org"});
      EXPECT_EQ(mail.subject, "Feedback");
      // The newlines on both sides make sure that the mark stands on a line of its own in the
      // mail.
      EXPECT_NE(mail.body.find("\nRateUsFeedback : true\n"), std::string::npos);
      EXPECT_FALSE(shown(h, "rate_feedback_popup"));
    } else {
      EXPECT_EQ(popups.feedbackPopup(), nullptr);
      EXPECT_TRUE(h.native().mails().empty());
      // The iPhone profile opens the store's review address with the id filled in and makes no
      // native review request; the desktop profile asks natively with the package id.
      if (std::string(c.profile) == "iphone") {
        EXPECT_EQ(
            h.native().openedUrls(),
            std::vector<std::string>{
                "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=1234567"
                "&onlyLatestVersion=true&action=write-review&pageNumber=0&sortOrdering=1&type=Purple+"
                "Software"});
        EXPECT_TRUE(h.native().callsNamed("requestStoreReview").empty());
      } else {
        auto reviews = h.native().callsNamed("requestStoreReview");
        ASSERT_EQ(reviews.size(), 1u);
        EXPECT_EQ(reviews[0].args["packageId"], "org.example.pimbolo");
      }
    }
  }
}

TEST(RateUsPopup, WithoutTheStoreSettingsNothingOpensAndThePopupStillLeaves) {
  // Each profile takes its own road to the store, so each has to cope with its own missing
  // setting.
  for (const char* profile : {"desktop", "iphone"}) {
    SCOPED_TRACE(profile);
    HarnessOptions o;
    o.profile = profile;
    Harness h(o);
    h.toMenu();
    std::vector<std::string> events;
    auto popup = app::RateUsPopup::init(*h.s().widgets,
                                        {[&](const app::PhaseEvent& e) { events.push_back(e.phase); }});
    popup->show();
    h.advance(RatePopupFrame::kScaleMs);
    touchStar(h, 5);
    ASSERT_TRUE(h.tap("rate_now"));
    h.advance(RatePopupFrame::kScaleMs);
    EXPECT_TRUE(h.native().calls().empty() ||
                (h.native().callsNamed("requestStoreReview").empty() && h.native().openedUrls().empty()));
    // The phase is still reported although no page could be opened, so a holder waiting for it is
    // not left hanging.
    EXPECT_EQ(events, std::vector<std::string>{"rate"});
  }
}

TEST(RateUsPopup, EachButtonActsOnce) {
  Harness h(withStore());
  h.toMenu();
  std::vector<std::string> events;
  auto record = [&](const app::PhaseEvent& e) { events.push_back(e.phase); };
  // These popups are made without a holder, so the recorded phases come straight from the popup
  // and no feedback popup follows.
  auto open = [&] {
    auto p = app::RateUsPopup::init(*h.s().widgets, {record});
    p->show();
    h.advance(RatePopupFrame::kScaleMs);
    return p;
  };

  // "Rate Now" twice while the popup shrinks.
  auto p1 = open();
  touchStar(h, 3);
  ASSERT_TRUE(h.tap("rate_now"));
  // No time passes between the taps, so the button is still there and is hit again. The first tap
  // must therefore have settled the result.
  ASSERT_TRUE(h.tap("rate_now"));
  h.advance(RatePopupFrame::kScaleMs);
  EXPECT_EQ(events, std::vector<std::string>{"rate"});
  EXPECT_EQ(h.native().callsNamed("requestStoreReview").size(), 1u);
  // The popups use the same ids, so the old one is taken away before the next is opened and
  // tapped.
  p1->removeSelf();

  // Close twice, and "Rate Now" after close.
  events.clear();
  auto p2 = open();
  touchStar(h, 5);
  ASSERT_TRUE(h.tap("close"));
  ASSERT_TRUE(h.tap("close"));
  // The first choice wins even over a different button: after "close", rating adds no phase, and
  // the review count stays at the 1 left by the first popup.
  ASSERT_TRUE(h.tap("rate_now"));
  h.advance(RatePopupFrame::kScaleMs * 2);
  EXPECT_EQ(events, std::vector<std::string>{"close"});
  EXPECT_EQ(h.native().callsNamed("requestStoreReview").size(), 1u);
  p2->removeSelf();

  // The feedback popup's button twice, then its close.
  events.clear();
  auto f = app::RateFeedbackPopup::init(*h.s().widgets, {record});
  f->show();
  h.advance(RatePopupFrame::kScaleMs);
  ASSERT_TRUE(h.tap("feedback"));
  ASSERT_TRUE(h.tap("feedback"));
  // The close button is hit as well while the feedback popup shrinks, and only the earlier
  // "feedback" is reported.
  ASSERT_TRUE(h.tap("close"));
  h.advance(RatePopupFrame::kScaleMs * 2);
  EXPECT_EQ(events, std::vector<std::string>{"feedback"});
}

TEST(RateUsPopup, AHolderRemovesItsEarlierPopupsAndWhatItHoldsWhenItGoes) {
  Harness h(withStore());
  h.toMenu();
  std::shared_ptr<app::RateUsPopup> first;
  std::shared_ptr<app::RateFeedbackPopup> feedback;
  {
    app::RatePopups popups(h.s());
    popups.open();
    h.advance(RatePopupFrame::kScaleMs);
    touchStar(h, 2);
    ASSERT_TRUE(h.tap("rate_now"));
    // The extra 100 ms lands just after the feedback popup has been created and before it has had
    // its scale time, so the next open() has to remove it while it is still growing.
    h.advance(RatePopupFrame::kScaleMs + 100);
    first = popups.ratePopup();
    feedback = popups.feedbackPopup();
    ASSERT_NE(feedback, nullptr);
    popups.open();
    EXPECT_TRUE(first->removed());
    EXPECT_TRUE(feedback->removed());
    // The holder starts again with a rating popup alone; the old feedback popup is dropped from
    // it, not just removed from the screen.
    EXPECT_EQ(popups.feedbackPopup(), nullptr);
    // Kept beyond the holder's lifetime, so that removed() can still be asked once the holder is
    // gone.
    first = popups.ratePopup();
  }
  EXPECT_TRUE(first->removed());
  h.advance(2000);
  h.quietMenu();
  // Zero shows that popups removed in mid-growth left no transition running on objects that are
  // gone.
  EXPECT_EQ(h.engine->runtime().liveTransitionCount(), 0u);
}
