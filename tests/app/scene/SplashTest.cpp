/*
 * Drives the splash scene from its first frame to the scene that follows it and checks what is
 * seen, heard and sent on the way. The harness tests move a virtual clock by hand and read the
 * splash's children, the audio log and the current scene just before and just after a moment when
 * something is due. Push registration is checked against a local HTTP server, and deep links by
 * running the built program and comparing its output. In the harness tests the clock only moves
 * through the harness or its runtime, so each check depends on the sum of the advances before it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/NotificationController.hpp"
#include "app/scene/Splash.hpp"
#include "app/utilities/SoundController.hpp"
#include "support/AppHarness.hpp"
#include "support/RunCommand.hpp"
#include "support/StandIn.hpp"

using app::SoundController;
using apptest::Harness;
using apptest::HarnessOptions;

namespace {

// Looks only at the direct children of the splash's view and gives nullptr both for an unknown id
// and once the splash scene is gone. The pointer is borrowed from the view.
engine::DisplayObject* find(Harness& h, const std::string& id) {
  engine::Scene* splash = h.scenes().getScene("scene.Splash");
  if (!splash) return nullptr;
  for (const auto& child : splash->view->children())
    if (child->id == id) return child.get();
  return nullptr;
}
// A missing object reads as -1, which is neither 0 nor 1, so the equality checks on alpha fail for
// it instead of passing by chance.
float alpha(Harness& h, const std::string& id) {
  auto* o = find(h, id);
  return o ? o->alpha : -1;
}
// The plays on a channel, by sound name.
std::vector<std::string> played(Harness& h, int channel) {
  std::vector<std::string> out;
  for (const auto& p : h.audio().plays())
    if (p.channel == channel) out.push_back(p.name);
  return out;
}

}  // namespace

TEST(Splash, TimelineOnTheVirtualClock) {
  Harness h;
  const std::string jingle = "assets/sounds/pimbolo_quillet.mp3";
  const std::string blink = "assets/sounds/effect/eye_blink.mp3";
  const std::string line = "assets/sounds/lets_play_and_learn.mp3";

  // Bottom to top, and what is transparent at first.
  std::vector<std::string> ids;
  for (const auto& c : h.scenes().getScene("scene.Splash")->view->children()) ids.push_back(c->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"splash_background", "splash_title", "splash_owl_open",
                                           "splash_owl_closed", "splash_subtitle", "splash_tagline"}));
  auto* subtitle = find(h, "splash_subtitle");
  auto* tagline = find(h, "splash_tagline");
  // With 109 / 2 = 54.5, the tagline's y less half its own height must lie 54.5 below the
  // subtitle's y, so the check follows the tagline's actual height.
  EXPECT_FLOAT_EQ(tagline->y - tagline->height() / 2, subtitle->y + 109 / 2.0f);
  // The clock has not been advanced yet, so the jingle belongs to the start of the scene and not
  // to a timer.
  EXPECT_EQ(played(h, SoundController::kSfx), (std::vector<std::string>{jingle}));
  EXPECT_EQ(alpha(h, "splash_owl_open"), 0);
  EXPECT_EQ(alpha(h, "splash_tagline"), 0);

  // One millisecond short of 1300, which pins the moment exactly when the next single step changes
  // the picture.
  h.advance(1299);
  EXPECT_EQ(alpha(h, "splash_owl_open"), 0);
  h.advance(1);  // 1300: the owl at once, the tagline fading in
  EXPECT_EQ(alpha(h, "splash_owl_open"), 1);
  EXPECT_LT(alpha(h, "splash_tagline"), 1);
  // The spoken line waits for the end of the tagline's fade, not its start, so the channel is
  // still silent at 1300.
  EXPECT_TRUE(played(h, SoundController::kNormal).empty());
  h.advance(110);  // the tagline is in: the spoken line
  EXPECT_EQ(alpha(h, "splash_tagline"), 1);
  EXPECT_EQ(played(h, SoundController::kNormal), (std::vector<std::string>{line}));

  // A tap anywhere changes nothing.
  h.engine->touch().tap(500, 300);

  // 1400 + 1500 pause + 500 default transition = 3400; the eyes close 150 ms later, open 150
  // ms after that, and the splash leaves 1000 ms after they opened.
  h.advance(3540 - 1410);
  // At 3540 the blink is 10 ms away (3400 + 150 = 3550), and the jingle is still the only effect
  // played.
  EXPECT_EQ(alpha(h, "splash_owl_closed"), 0);
  EXPECT_EQ(played(h, SoundController::kSfx).size(), 1u);
  h.advance(20);  // 3560
  EXPECT_EQ(alpha(h, "splash_owl_closed"), 1);
  EXPECT_EQ(played(h, SoundController::kSfx), (std::vector<std::string>{jingle, blink}));
  // The eyes closed at 3550 and open at 3700, so 3690 is still inside the blink and 3710 just past
  // it.
  h.advance(130);  // 3690
  EXPECT_EQ(alpha(h, "splash_owl_closed"), 1);
  h.advance(20);  // 3710
  EXPECT_EQ(alpha(h, "splash_owl_closed"), 0);
  EXPECT_EQ(played(h, SoundController::kSfx).size(), 2u);  // the blink sounds once

  // The splash leaves at 3700 + 1000 = 4700, so 4690 must still show it.
  h.advance(4690 - 3710);
  EXPECT_EQ(h.scene(), "scene.Splash");
  h.advance(20);  // 4710: the 300 ms fade to the menu has begun
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
  EXPECT_TRUE(h.scenes().transitioning());
  // The fade began at 4700 and this step ends at 5010, after its 300 ms. By then the splash must
  // be removed from the scene list, not merely hidden.
  h.advance(300);
  EXPECT_FALSE(h.scenes().transitioning());
  EXPECT_EQ(h.scenes().getScene("scene.Splash"), nullptr);
  // The timer count covers the whole runtime, the menu now on screen included, so the menu is
  // quieted before zero can show that the splash left no timer behind.
  h.quietMenu();
  EXPECT_EQ(h.engine->runtime().liveTimerCount(), 0u);
}

// Switching effects off mutes their channel but does not skip the plays: the jingle and the blink
// are still logged, at volume 0, while the spoken line keeps volume 1.
TEST(Splash, WithSoundsOffOnlyTheSpokenLineIsHeard) {
  testsupport::TempDir docs;
  // The setting has to be on disk before the harness is built on this folder. The folder is
  // declared first so that it outlives the harness, which gets only a pointer to it.
  testsupport::writeText(docs / "AppData.txt", R"({"sfx_sound_off": true})");
  HarnessOptions o;
  o.documents = &docs;
  Harness h(o);
  // 4000 lies after the blink at 3550 and before the exit at 4700, so the counts below hold the
  // splash's own sounds and nothing from the menu.
  h.advance(4000);
  int sfx = 0, spoken = 0;
  for (const auto& p : h.audio().plays()) {
    if (p.channel == SoundController::kSfx) {
      ++sfx;
      EXPECT_EQ(p.channelVolume, 0) << p.name;
    }
    if (p.channel == SoundController::kNormal) {
      ++spoken;
      EXPECT_EQ(p.channelVolume, 1) << p.name;
    }
  }
  EXPECT_EQ(sfx, 2);
  EXPECT_EQ(spoken, 1);
}

// Registration is due when the splash leaves, whether it goes to the menu or straight to an
// activity named by a link, and must happen exactly once per start.
TEST(Splash, AsksForPushRegistrationOnBothRoadsOnce) {
  standin::StandInServer push;
  ASSERT_TRUE(push.start());
  push.setDefault("POST", "/api/v1/players", standin::Reply(200, R"({"success": true, "id": "p1"})"));
  for (const std::string activity : {"", "abc_spelling_game"}) {
    SCOPED_TRACE(activity);
    HarnessOptions o;
    o.profile = "android-13";
    o.environment = {{"PIMBOLO_PUSH_BASE_URL", push.url()},
                     {"PIMBOLO_PUSH_APP_ID", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"}};
    Harness h(o);
    h.native().token = "tok-123";
    h.s().urlActivityName = activity;
    // Both rounds share one server, so each compares with the count it started from.
    size_t before = push.requestCount();
    h.advance(4690);
    EXPECT_EQ(push.requestCount(), before);
    h.advance(20);
    // Waits for the first request to reach the server, then runs 2000 ms more so that a second one
    // would have time to show up.
    h.engine->runtime().runUntil([&] { return push.requestCount() > before; }, 10000);
    h.advance(2000);
    // Fatal on purpose, because the next line takes the last request and needs one to exist.
    ASSERT_EQ(push.requestCount(), before + 1);
    auto r = push.requests().back();
    EXPECT_EQ(r.path, "/api/v1/players");
    EXPECT_EQ(r.header("content-type"), "application/json");
    EXPECT_EQ(r.header("accept"), "application/json");
    // The body is compared as text, so the order of the keys counts as well as their values.
    EXPECT_EQ(r.body, R"({"device_type":"1","language":"en","country":"US","notification_types":1,)"
                      R"("app_id":"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0","identifier":"tok-123"})");
    EXPECT_EQ(h.scene(), activity.empty() ? "scene.MainScrollMenu" : "scene.SpellingPlayActivity");
  }
}

TEST(Splash, WithoutATokenNothingIsRegistered) {
  standin::StandInServer push;
  ASSERT_TRUE(push.start());
  HarnessOptions o;
  // The address and the app id are both set, so the absent token is the only thing holding the
  // registration back.
  o.environment = {{"PIMBOLO_PUSH_BASE_URL", push.url()}, {"PIMBOLO_PUSH_APP_ID", "id"}};
  Harness h(o);
  EXPECT_EQ(h.s().notificationController->getToken(), "notoken");
  h.toMenu();
  // The condition is never true, so this runs for the full 200 ms and gives a stray request time
  // to arrive.
  h.engine->runtime().runUntil([] { return false; }, 200);
  EXPECT_EQ(push.requestCount(), 0u);
  EXPECT_EQ(h.platform->recordingHttp()->requests().size(), 0u);
}

// The real binary, as a link handed over by xdg-open starts it.
TEST(Splash, ColdStartFromADeepLink) {
  struct Case {
    std::string url;
    std::string scene;
  };
  // A known activity opens its scene; an unknown one, or a link without an activity, falls back to
  // the menu.
  const Case cases[] = {
      {"pimbolokidsquillet://?activity=abc_trace_game", "scene.PlayingLevelSelection"},
      {"pimbolokidsquillet://?activity=no_such_activity", "scene.MainScrollMenu"},
      {"pimbolokidsquillet://open", "scene.MainScrollMenu"},
  };
  for (const auto& c : cases) {
    testsupport::TempDir docs;
    testsupport::ProgramRun run = testsupport::runProgram(
        {PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(), "--open-url", c.url, "--script",
         std::string(PIMBOLO_TEST_DATA) + "/app/splash_leaves.txt"});
    EXPECT_EQ(run.status, 0) << c.url << "\n" << run.errors;
    // The whole output is compared, so the splash must come first even with a link, and no further
    // scene may appear.
    EXPECT_EQ(run.output, "scene: scene.Splash\nscene: " + c.scene + "\n") << c.url;
  }
}
