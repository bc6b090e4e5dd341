// The registry's lookups and adoption, the on/off button's pictures and switching, and the wall
// spot's fades, on their own with a runtime.

#include <gtest/gtest.h>

#include "app/sceneWidgets/Kitchen/ObjectController.hpp"
#include "app/sceneWidgets/Kitchen/OnOffButton.hpp"
#include "app/sceneWidgets/Kitchen/PaintPapersModule.hpp"
#include "engine/display/Image.hpp"

using namespace app::kitchen;
using nlohmann::json;

namespace {

// Turns a short JSON row into the record the constructors take. Missing texts and lists become
// empty, but x and y stay unset, which keeps "not given" apart from 0. The row is moved in last
// because the lines above still read it.
KitchenRecord record(json row, Kind kind = Kind::Static) {
  KitchenRecord r;
  r.kind = kind;
  r.id = row.value("id", "");
  r.name = row.value("name", "");
  r.parentId = row.value("parentId", "");
  r.action = row.value("action", "");
  r.parentIds = row.value("parentIds", std::vector<std::string>{});
  r.actions = row.value("actions", std::vector<std::string>{});
  if (row.contains("x")) r.x = row["x"].get<float>();
  if (row.contains("y")) r.y = row["y"].get<float>();
  r.row = std::move(row);
  return r;
}

}  // namespace

// getChildren() changes what it finds. Gathering for B matches the second entry of the child's
// parentIds, so the child takes B as its parentId and the second action, Q; gathering for A gives
// it A and P. Whoever gathers last decides a shared child's action.
TEST(KitchenRegistry, FindsTheFirstByIdAndAdoptsThroughParentIds) {
  engine::Runtime rt;
  ObjectController reg;
  auto first = std::make_shared<StaticImage>(rt, record({{"id", "twin"}, {"name", "a.png"}}));
  auto second = std::make_shared<StaticImage>(rt, record({{"id", "twin"}, {"name", "b.png"}}));
  auto child = std::make_shared<StaticImage>(
      rt, record({{"id", "child"}, {"name", "c.png"}, {"parentIds", {"A", "B"}}, {"actions", {"P", "Q"}}}));
  auto plain =
      std::make_shared<StaticImage>(rt, record({{"id", "plain"}, {"name", "d.png"}, {"parentId", "A"}}));
  // The order of adding counts: first has to go in before second, and A's children come back as
  // child, then plain.
  for (auto& o : {first, second, child, plain}) reg.addObject(o);
  EXPECT_EQ(reg.getParent("twin"), first.get());
  EXPECT_EQ(reg.getParent("nobody"), nullptr);

  auto kids = reg.getChildren("B");
  ASSERT_EQ(kids.size(), 1u);
  EXPECT_EQ(kids[0], child.get());
  EXPECT_EQ(child->parentId, "B");
  EXPECT_EQ(child->action, "Q");
  // It keeps B until another of its parents gathers its children.
  EXPECT_EQ(reg.getChildren("C").size(), 0u);
  EXPECT_EQ(child->parentId, "B");
  // The child is matched through parentIds although its parentId is still B; plain has only a
  // parentId.
  kids = reg.getChildren("A");
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_EQ(kids[0], child.get());
  EXPECT_EQ(kids[1], plain.get());
  EXPECT_EQ(child->action, "P");
}

// The steps run on one button, each from the state the last one left: a repeated call must change
// nothing, while updateStatus() flips. Both pictures are checked each time, as a half-done switch
// would show both or neither.
TEST(KitchenRegistry, AButtonShowsExactlyThePictureOfItsState) {
  engine::Runtime rt;
  auto b = std::make_shared<OnOffButton>(rt, record({{"id", "sink"},
                                                     {"on", "SinkOn.png"},
                                                     {"off", "SinkOff.png"},
                                                     {"width", 16},
                                                     {"height", 24},
                                                     {"offWidth", 13},
                                                     {"x", 396},
                                                     {"y", 298},
                                                     {"offX", 396}},
                                                    Kind::Button));
  EXPECT_FALSE(b->isOn());
  EXPECT_FALSE(b->onPicture()->isVisible);
  EXPECT_TRUE(b->offPicture()->isVisible);
  // offX equal to x and no offY: both pictures at one place; the off size from offWidth.
  EXPECT_EQ(b->offPicture()->x, b->onPicture()->x);
  EXPECT_EQ(b->offPicture()->y, b->onPicture()->y);
  // With offWidth but no offHeight in the row, only the width differs; the height falls back to
  // 24.
  EXPECT_EQ(b->offPicture()->width(), 13);
  EXPECT_EQ(b->offPicture()->height(), 24);
  struct Step {
    const char* what;
    void (OnOffButton::*call)();
    bool on;
  } steps[] = {{"on", &OnOffButton::makeItOn, true},       {"on again", &OnOffButton::makeItOn, true},
               {"off", &OnOffButton::makeItOff, false},    {"off again", &OnOffButton::makeItOff, false},
               {"flip", &OnOffButton::updateStatus, true}, {"flip back", &OnOffButton::updateStatus, false}};
  for (const Step& s : steps) {
    ((*b).*s.call)();
    EXPECT_EQ(b->isOn(), s.on) << s.what;
    EXPECT_EQ(b->onPicture()->isVisible, s.on) << s.what;
    EXPECT_EQ(b->offPicture()->isVisible, !s.on) << s.what;
  }
  // The off picture of the fridge door sits at (offX - x, offY - y) from the on picture.
  auto door = std::make_shared<OnOffButton>(rt, record({{"id", "refregratorDoor"},
                                                        {"on", "OpenDoor.png"},
                                                        {"off", "CloseDoor.png"},
                                                        {"width", 115},
                                                        {"height", 332},
                                                        {"offsetX", 70},
                                                        {"x", 1122},
                                                        {"y", 325},
                                                        {"offX", 1002},
                                                        {"offY", 325}},
                                                       Kind::Button));
  EXPECT_EQ(door->onPicture()->x, 70);
  // The off picture starts from the on picture's 70: 1002 - 1122 is -120, so it lands at -50. offY
  // equals y, which gives 0 below.
  EXPECT_EQ(door->offPicture()->x, 70 - 120);
  EXPECT_EQ(door->offPicture()->y, 0);
}

// Asking for the state already being shown must start nothing, so a repeated call leaves one live
// transition and the fade still ends on time. The filled flag is separate from the fades: here it
// is set and cleared while the spot is invisible.
TEST(KitchenRegistry, AWallSpotFadesOnceEachWayAndHoldsOnePaper) {
  engine::Runtime rt;
  auto spot = std::make_shared<PaintPapersModule>(
      rt, record({{"id", "wall_painted1"}, {"name", "Paper_Selection.png"}, {"width", 35}, {"height", 53}},
                 Kind::PaintPapers));
  EXPECT_EQ(spot->picture()->alpha, 0);
  spot->playVisible();
  rt.advance(100);
  spot->playVisible();  // already shown: no second fade from where it is
  EXPECT_EQ(rt.liveTransitionCount(), 1u);
  rt.advance(100);
  EXPECT_FLOAT_EQ(spot->picture()->alpha, PaintPapersModule::kShownAlpha);
  spot->setInvisible();
  spot->setInvisible();
  // One means that the finished fade-in has left the count and the repeated call added nothing.
  EXPECT_EQ(rt.liveTransitionCount(), 1u);
  rt.advance(200);
  EXPECT_FLOAT_EQ(spot->picture()->alpha, 0);
  EXPECT_FALSE(spot->getFilledStatus());
  spot->setFilled();
  EXPECT_TRUE(spot->getFilledStatus());
  spot->setUnFilled();
  EXPECT_FALSE(spot->getFilledStatus());
}
