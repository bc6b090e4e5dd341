// The kitchen opened from the menu as a child would: the room that scrolls sideways only, its
// layers, the light switch with its lamps and overlay, the buttons' children, the ledges of the
// ground body, and home leaving nothing running.

#include <gtest/gtest.h>

#include "app/scene/Fun/KitchenScene.hpp"
#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"
#include "app/sceneWidgets/Kitchen/OnOffButton.hpp"
#include "app/sceneWidgets/Kitchen/PaintPapersModule.hpp"
#include "app/utilities/test.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/headless/Driver.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/widgets/ScrollView.hpp"
#include "support/AppHarness.hpp"
#include "support/RunCommand.hpp"

using app::KitchenScene;
using app::kitchen::KitchenObject;
using app::kitchen::OnOffButton;
using apptest::Harness;

namespace {

struct Kitchen {
  explicit Kitchen(int w = 1136, int ht = 640, std::string profile = "desktop") : h(options(w, ht, profile)) {
    h.toMenu();
    EXPECT_TRUE(h.tap("kitchen_game"));
    EXPECT_TRUE(h.advanceUntilScene(KitchenScene::kName));
  }
  static apptest::HarnessOptions options(int w, int hh, const std::string& profile) {
    apptest::HarnessOptions o;
    o.width = w;
    o.height = hh;
    o.profile = profile;
    return o;
  }
  KitchenScene* scene() { return dynamic_cast<KitchenScene*>(h.scenes().getScene(KitchenScene::kName)); }
  KitchenObject* object(const std::string& id) { return scene()->registry().getParent(id); }
  OnOffButton* button(const std::string& id) { return dynamic_cast<OnOffButton*>(object(id)); }
  Harness h;
};

}  // namespace

TEST(KitchenScene, OpensFromTheMenuWithEveryObjectInItsLayerAndTheLightOff) {
  Kitchen k;
  KitchenScene* s = k.scene();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->registry().getObjects().size(), 49u + 55u + 15u + 5u + 77u);  // no row needs leaving out
  // zIndex 1 to 4 name a layer group; anything else sits in the object group above them.
  EXPECT_EQ(k.object("bottomShadow")->parent(), &s->layer(1));
  EXPECT_EQ(k.object("sink")->parent(), &s->layer(2));
  EXPECT_EQ(k.object("juicer")->parent(), &s->layer(3));
  EXPECT_EQ(k.object("pencilsHolder")->parent(), &s->layer(4));
  EXPECT_EQ(k.object("fan")->parent(), &s->objectGroup());
  // zIndex 5: above all four layers, lifted to the top again by each toBack.
  KitchenObject* fan = k.object("fan");
  EXPECT_GT(s->objectGroup().indexOf(fan), s->objectGroup().indexOf(&s->layer(4)));
  fan->toBack();
  EXPECT_EQ(s->objectGroup().children().back().get(), fan);
  k.object("tray")->toFront();
  EXPECT_EQ(s->objectGroup().children().back().get(), k.object("tray"));
  fan->toBack();
  EXPECT_EQ(s->objectGroup().children().back().get(), fan);

  EXPECT_FALSE(s->lightOverlay()->isVisible);
  EXPECT_FALSE(k.button("switch")->isOn());
  // The lamps' on state shows while the switch is off.
  EXPECT_TRUE(k.button("light1")->isOn());
  EXPECT_TRUE(k.button("ovenLight")->isOn());
  // The fridge's tray and glass show only while the door is open; the dispenser the other way.
  EXPECT_FALSE(k.object("tray")->isVisible);
  EXPECT_FALSE(k.object("refrigeratorGlass")->isVisible);
  EXPECT_TRUE(k.object("dispenser")->isVisible);
}

TEST(KitchenScene, TheLightSwitchTogglesOnTheFingerDownWithItsLampsAndTheOverlay) {
  Kitchen k;
  KitchenScene* s = k.scene();
  OnOffButton* sw = k.button("switch");
  engine::TouchInput& touch = k.h.engine->touch();
  ASSERT_TRUE(k.h.tap("switch"));  // scrolls the switch into view and taps it
  EXPECT_TRUE(sw->isOn());
  EXPECT_TRUE(s->lightOverlay()->isVisible);
  for (const char* lamp : {"light1", "light2", "light3", "light4", "light5"}) {
    EXPECT_FALSE(k.button(lamp)->isOn()) << lamp;
    EXPECT_TRUE(k.button(lamp)->offPicture()->isVisible) << lamp;
  }
  // The state changes as the finger comes down, not when it lifts.
  engine::Point c = k.h.centreOf("switch");
  touch.inject(engine::TouchEvent::Began, c.x, c.y);
  EXPECT_FALSE(sw->isOn());
  EXPECT_FALSE(s->lightOverlay()->isVisible);
  touch.inject(engine::TouchEvent::Ended, c.x, c.y);
  EXPECT_FALSE(sw->isOn());
  EXPECT_TRUE(k.button("light3")->isOn());

  // The lamps take no touches of their own.
  ASSERT_TRUE(k.h.tap("light1"));
  EXPECT_TRUE(k.button("light1")->isOn());
  // While the touch lock is closed the switch ignores the finger.
  s->touchAllowed = false;
  ASSERT_TRUE(k.h.tap("switch"));
  EXPECT_FALSE(sw->isOn());
}

TEST(KitchenScene, TheFridgeDoorShowsItsContentsAndTheOvenMeterItsLight) {
  Kitchen k;
  ASSERT_TRUE(k.h.tap("refregratorDoor"));
  EXPECT_TRUE(k.button("refregratorDoor")->isOn());
  EXPECT_TRUE(k.object("tray")->isVisible);
  EXPECT_TRUE(k.object("refrigeratorGlass")->isVisible);
  EXPECT_FALSE(k.object("dispenser")->isVisible);
  // The fridge's shelves collide while the door is open.
  EXPECT_TRUE(k.object("refrigerator")->body->enabled());
  // The meter's upper half: the oven door's frame lies over its lower half.
  const engine::Point meter = k.h.centreOf("ovenMeter");
  k.h.engine->touch().tap(meter.x, meter.y - 40);
  k.h.advance(40);
  EXPECT_FALSE(k.button("ovenLight")->isOn());  // showing "ovenOn.png"
  EXPECT_EQ(k.button("ovenLight")->offPicture()->name(), "assets/kitchen_game/ovenOn.png");
}

TEST(KitchenScene, ScrollsSidewaysOnlyBetweenItsEnds) {
  Kitchen k;
  engine::ScrollView& sv = k.scene()->scrollView();
  EXPECT_EQ(sv.getContentPosition().x, 0);
  // Drag the kitchen left by far more than it is wide, and down: it stops at its right end.
  for (int i = 0; i < 3; ++i) {
    k.h.press({1000, 500}, {{-300, 0}, {-600, 80}, {-900, 120}});
    k.h.advance(1500);
  }
  EXPECT_FLOAT_EQ(sv.getContentPosition().x, -(KitchenScene::kScrollWidth - sv.width()));
  EXPECT_EQ(sv.getContentPosition().y, 0);
  for (int i = 0; i < 3; ++i) {
    k.h.press({100, 500}, {{300, 0}, {600, -80}, {900, -120}});
    k.h.advance(1500);
  }
  EXPECT_EQ(sv.getContentPosition().x, 0);
  EXPECT_EQ(sv.getContentPosition().y, 0);
}

TEST(KitchenScene, ShowsRows65To705OnAPhoneAnd25To745OnAnIPad) {
  struct Case {
    int w, h;
    const char* profile;
    float top, bottom;
  } cases[] = {{1136, 640, "desktop", 65, 705}, {1024, 768, "ipad", 25, 745}};
  for (const Case& c : cases) {
    Kitchen k(c.w, c.h, c.profile);
    engine::ScrollView& sv = k.scene()->scrollView();
    const float H = k.h.engine->contentHeight();
    // The kitchen row at the screen's top edge and the one at its bottom edge.
    engine::Point top = sv.content().contentToLocal(0, 0), bottom = sv.content().contentToLocal(0, H);
    EXPECT_NEAR(top.y, c.top, 0.01) << c.profile;
    EXPECT_NEAR(bottom.y, c.bottom, 0.01) << c.profile;
  }
}

TEST(KitchenScene, ABoxFromTheCeilingStopsOnEachLedge) {
  Kitchen k;
  engine::physics::World& world = k.scene()->world();
  struct Case {
    float x, restsOn;  // kitchen x, and the top of the first element below
    // Where no furniture stands above them (the fridge's shelves are off while its door is shut).
  } cases[] = {{100, 553}, {200, 553}, {1000, 605}, {1050, 653}, {1100, 685}, {1250, 595}, {1600, 595}};
  for (const Case& c : cases) {
    auto cube = engine::make<engine::Rect>(&world.frame(), 10, 10);
    cube->setPosition(c.x, 20);
    engine::physics::BodyDef def;
    def.ownerId = "test_box";
    engine::physics::ElementDef e;
    e.boxWidth = e.boxHeight = 10;
    e.category = KitchenScene::kInteractiveCategory;
    e.mask = KitchenScene::kInteractiveMask;
    def.elements = {e};
    auto body = world.addBody(cube, def);
    std::string landedOn;
    body->onContact = [&](const engine::physics::ContactEvent& ev) {
      if (landedOn.empty()) landedOn = ev.otherId;
    };
    k.h.advance(3000);
    EXPECT_NEAR(cube->y, c.restsOn - 5, 1) << "x " << c.x;
    EXPECT_EQ(landedOn, "ground") << "x " << c.x;
    world.removeBody(*body);
    cube->removeSelf();
  }
}

TEST(KitchenScene, HomeLeavesForTheMenuWithNothingLeftRunning) {
  Kitchen k;
  engine::Runtime& rt = k.h.engine->runtime();
  k.h.quietMenu();
  ASSERT_TRUE(k.h.tap("switch"));
  ASSERT_TRUE(k.h.tapAndSettle("home"));
  EXPECT_TRUE(k.h.advanceUntilScene("scene.MainScrollMenu"));
  EXPECT_EQ(k.scene(), nullptr);
  k.h.quietMenu();
  EXPECT_EQ(rt.frameListenerCount(), 0u);
}

TEST(KitchenScene, AHeadlessScriptVisitsTheKitchenByIds) {
  testsupport::TempDir docs;
  std::string script = testsupport::readText(std::string(PIMBOLO_TEST_DATA) + "/app/kitchen_visit.txt");
  const std::string tree = (docs / "tree.json").string();
  script.replace(script.find("TREE"), 4, tree);
  testsupport::writeText(docs / "visit.txt", script);
  testsupport::ProgramRun run =
      testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(), "--script",
                               (docs / "visit.txt").string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "scene: scene.Fun.KitchenScene\nscene: scene.MainScrollMenu\n");
  // In the tree: the overlay shown with the switch on, the tap's on picture, the open fridge's tray.
  const nlohmann::json dump = nlohmann::json::parse(testsupport::readText(tree));
  std::function<const nlohmann::json*(const nlohmann::json&, const std::string&)> find =
      [&](const nlohmann::json& n, const std::string& id) -> const nlohmann::json* {
    if (!n.is_object()) return nullptr;
    if (n.value("id", "") == id) return &n;
    if (auto it = n.find("children"); it != n.end())
      for (const auto& c : *it)
        if (auto* f = find(c, id)) return f;
    return nullptr;
  };
  for (const char* id : {"light_overlay", "sink_on", "tray", "refregratorDoor_on", "arrow", "ground"}) {
    const nlohmann::json* n = find(dump, id);
    ASSERT_NE(n, nullptr) << id;
    EXPECT_NE(n->value("visible", true), false) << id;
  }
  EXPECT_EQ(find(dump, "sink_off")->value("visible", true), false);
}

TEST(KitchenScene, TheDeveloperToolsOutlineEveryBody) {
  Kitchen k;
  app::DeveloperModule dev(*k.h.engine);
  EXPECT_EQ(dev.run("physicsDebug"), "");
  k.h.advance(100);
  const auto& layer = k.scene()->world().debugLayer();
  ASSERT_TRUE(layer);
  size_t elements = 0;
  for (const auto& o : k.scene()->registry().getObjects())
    if (o->body) elements += o->body->elementCount();
  EXPECT_EQ(layer->numChildren(), elements + 11);  // and the ground's 11
  EXPECT_EQ(dev.run("physicsDebug"), "");
  k.h.advance(100);
  EXPECT_FALSE(k.scene()->world().debugLayer());
}

TEST(KitchenScene, InteractiveObjectsRestAtTheirPlacesWithTheirBodiesOff) {
  Kitchen k;
  k.h.advance(2000);  // a resting object stays put while the world steps
  size_t count = 0;
  for (const auto& o : k.scene()->registry().getObjects()) {
    auto* obj = dynamic_cast<app::kitchen::InteractiveObject*>(o.get());
    if (!obj) continue;
    ++count;
    EXPECT_EQ(obj->x, obj->record().x.value()) << obj->id;
    EXPECT_EQ(obj->y, obj->record().y.value()) << obj->id;
    ASSERT_TRUE(obj->body) << obj->id;
    EXPECT_FALSE(obj->body->enabled()) << obj->id;
    ASSERT_TRUE(obj->image()) << obj->id;
    EXPECT_TRUE(obj->image()->isVisible) << obj->id;
    const int z = obj->zIndex();
    EXPECT_EQ(obj->parent(), z >= 1 && z <= 4 ? &k.scene()->layer(z) : &k.scene()->objectGroup()) << obj->id;
  }
  EXPECT_EQ(count, 55u);
  for (const char* id : {"cat", "watermelon", "tree", "ship", "camposs"})
    EXPECT_TRUE(k.object(id)->isSticker()) << id;
  EXPECT_FALSE(k.object("watermelonFruit")->isSticker());

  // The pot's pictures from back to front: its back wall, the soup (hidden), the pot itself.
  auto* pot = dynamic_cast<app::kitchen::InteractiveObject*>(k.object("pot"));
  ASSERT_TRUE(pot && pot->potBackImage() && pot->soupImage());
  EXPECT_LT(pot->indexOf(pot->potBackImage().get()), pot->indexOf(pot->soupImage().get()));
  EXPECT_LT(pot->indexOf(pot->soupImage().get()), pot->indexOf(pot->image().get()));
  EXPECT_FALSE(pot->soupImage()->isVisible);
  pot->showSoupImage();
  EXPECT_TRUE(pot->soupImage()->isVisible);
  // A paper's enlarged picture waits hidden and its drawing unseen; a bowl's broken picture hidden.
  auto* paper = dynamic_cast<app::kitchen::InteractiveObject*>(k.object("drawing_paper3"));
  ASSERT_TRUE(paper && paper->zoomImage() && paper->drawingImage());
  EXPECT_FALSE(paper->zoomImage()->isVisible);
  EXPECT_EQ(paper->drawingImage()->alpha, 0);
  auto* bowl = dynamic_cast<app::kitchen::InteractiveObject*>(k.object("bowleBlue"));
  ASSERT_TRUE(bowl && bowl->brokenImage());
  EXPECT_FALSE(bowl->brokenImage()->isVisible);
  EXPECT_EQ(bowl->finalRotation, 0);
  EXPECT_EQ(dynamic_cast<app::kitchen::InteractiveObject*>(k.object("knife"))->finalRotation, 90);
  // The pencils stand between the holder's back and front pictures.
  KitchenScene* s = k.scene();
  EXPECT_EQ(k.object("pencil1")->parent(), &s->layer(3));
  EXPECT_EQ(k.object("pencilsHolderBack")->parent(), &s->layer(2));
  EXPECT_EQ(k.object("pencilsHolder")->parent(), &s->layer(4));
}

TEST(KitchenScene, TheFridgeDoorSwapsTheStickersOnItForWhatStandsInside) {
  Kitchen k;
  const char* stickers[] = {"cat", "watermelon", "tree", "ship", "camposs"};
  const char* inside[] = {"glass01", "glass03", "glass06", "tray", "eggAnim02"};
  for (const char* id : stickers) EXPECT_TRUE(k.object(id)->isVisible) << id;
  for (const char* id : inside) EXPECT_FALSE(k.object(id)->isVisible) << id;
  ASSERT_TRUE(k.h.tap("refregratorDoor"));
  for (const char* id : stickers) EXPECT_FALSE(k.object(id)->isVisible) << id;
  for (const char* id : inside) EXPECT_TRUE(k.object(id)->isVisible) << id;
  for (const char* id : stickers) EXPECT_FALSE(k.object(id)->body->enabled()) << id;
  k.h.advance(500);
  ASSERT_TRUE(k.h.tap("refregratorDoor"));
  for (const char* id : stickers) EXPECT_TRUE(k.object(id)->isVisible) << id;
  for (const char* id : inside) EXPECT_FALSE(k.object(id)->isVisible) << id;
}

TEST(KitchenScene, FollowersKeepTheirOffsetsEveryFrameAsTheirLeadersMove) {
  Kitchen k;
  KitchenObject* bowl = k.object("bowleBlue");
  KitchenObject* tin = k.object("cokeTinPack");
  KitchenObject* juice = k.object("appleJuice");
  ASSERT_TRUE(bowl && tin && juice);
  // The bowl, let go in the open, falls under gravity; the tin and the juice glass are moved by hand.
  bowl->setPosition(1300, 200);
  bowl->body->setEnabled(true);
  const float startY = bowl->y;
  for (int frame = 1; frame <= 45; ++frame) {
    tin->setPosition(tin->x + 3, tin->y - 2);
    juice->setPosition(juice->x - 4, juice->y + 1);
    k.h.advance(34);  // at least one frame (30 a second) each time
    for (KitchenObject* leader : {bowl, tin, juice}) {
      ASSERT_EQ(leader->attachedObjects.size(), leader->record().attachedWith.size()) << leader->id;
      for (const auto& f : leader->record().attachedWith) {
        KitchenObject* follower = k.object(f.id);
        ASSERT_NE(follower, nullptr) << f.id;
        EXPECT_FLOAT_EQ(follower->x, leader->x + f.deltaX) << leader->id << " " << f.id << " frame " << frame;
        EXPECT_FLOAT_EQ(follower->y, leader->y + f.deltaY) << leader->id << " " << f.id << " frame " << frame;
      }
    }
  }
  EXPECT_GT(bowl->y, startY + 100);  // it did fall, and they with it
}
