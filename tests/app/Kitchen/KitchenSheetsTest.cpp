// The kitchen's 45 sprite sheets as the build packs them: counts, sheet and source sizes, frame
// names in character-code order, even trimmed rectangles inside their sheets, the frames that
// share a rectangle and the blank ones, and the frame lookup.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "app/assets/SpriteSheetData.hpp"
#include "app/sceneWidgets/Kitchen/KitchenParameters.hpp"
#include "engine/Engine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/display/Sprite.hpp"
#include "engine/files/Files.hpp"
#include "support/Images.hpp"
#include "support/TempDir.hpp"

using app::SpriteSheetData;
using nlohmann::json;

namespace {

json table(const std::string& name) {
  std::ifstream in(std::string(PIMBOLO_GENERATED_RESOURCES) + "/assets/kitchen_game/sprites/" + name +
                   ".json");
  return json::parse(in);
}

struct Expect {
  const char* name;
  int frames, sheetW, sheetH, sourceW, sourceH;
  const char *first, *last;
};

// Source size of the first frame.
const Expect kSheets[] = {
    {"appleJuice", 54, 1134, 914, 143, 150, "App0000", "App0053"},
    {"bananaJuice", 54, 1134, 914, 143, 150, "Bana0000", "Bana0053"},
    {"chickenLegAnim", 30, 1756, 128, 196, 147, "ChickenLeg0001", "ChickenLeg0030"},
    {"coffeeDropAnim", 10, 32, 222, 20, 80, "00", "09"},
    {"coffeeMug", 6, 796, 112, 127, 103, "Coffe01", "Coffe06"},
    {"cornFilling", 7, 230, 254, 106, 150, "Corn01", "Corn07"},
    {"eggAnim", 34, 1828, 108, 134, 131, "01", "34"},
    {"exastSteam", 6, 982, 250, 391, 425, "01", "06"},
    {"fillingBowl01", 9, 502, 30, 125, 150, "JuiceonlyApple&amp;Banna0067", "JuiceonlyApple&amp;Banna0075"},
    {"fillingCup01", 9, 248, 26, 125, 150, "JuiceonlyApple&amp;Banna0077", "JuiceonlyApple&amp;Banna0085"},
    {"fillingGlass01", 11, 336, 122, 200, 200, "JuiceonlyApple&amp;Banna0000",
     "JuiceonlyApple&amp;Banna0010"},
    {"fingerFilling", 6, 418, 128, 108, 135, "FingerChips01", "FingerChips07"},
    {"fireAnim", 13, 1940, 388, 376, 188, "extinguisher0000", "extinguisher0012"},
    {"fishAnim", 30, 1982, 190, 176, 132, "Fish0001", "Fish0030"},
    {"flaming", 12, 122, 832, 150, 94, "FSingle0001", "FSingle0012"},
    {"freezerWave", 2, 404, 542, 214, 538, "FrezerWave01", "FrezerWave02"},
    {"fullChickenAnim", 30, 1510, 322, 177, 133, "FullChicken0001", "FullChicken0030"},
    {"glass01Anim", 10, 234, 438, 90, 150, "Glass0100", "Glass010008"},
    {"glass02Anim", 10, 222, 438, 90, 150, "Glass0100", "Glass020008"},
    {"glass03Anim", 10, 234, 438, 90, 150, "Glass0100", "Glass030008"},
    {"glass04Anim", 10, 234, 438, 90, 150, "Glass0100", "Glass040008"},
    {"glass05Anim", 10, 234, 438, 90, 150, "Glass0100", "Glass050008"},
    {"glass06Anim", 10, 234, 438, 90, 150, "Glass0100", "Glass060008"},
    {"grapeJuice", 54, 1134, 914, 143, 150, "Grape0000", "Grape0053"},
    {"kattleSteam", 3, 92, 206, 27, 209, "01", "03"},
    {"lemonJuice", 54, 1134, 914, 143, 150, "Lemon0000", "Lemon0053"},
    {"lowerLeftSelfDoor", 4, 486, 548, 482, 296, "right01", "right04"},
    {"lowerRightSelfDoor", 4, 486, 548, 482, 296, "left1", "left4"},
    {"mangoJuice", 54, 1134, 914, 143, 150, "Mango0000", "Mango0053"},
    {"meetAnim", 30, 1324, 204, 196, 147, "Meet0001", "Meet0030"},
    {"mixer", 4, 126, 158, 143, 150, "Mixer01", "Mixer04"},
    {"openDoor", 4, 182, 1548, 156, 777, "Door01", "Door04"},
    {"ovenDoor", 4, 484, 190, 253, 205, "Oven01", "Oven04"},
    {"ovenLightAnimation", 20, 1516, 252, 173, 132, "Oven0001", "Oven0020"},
    {"panSteam", 3, 354, 244, 127, 239, "01", "03"},
    {"peeJuice", 54, 1134, 914, 143, 150, "Pee0000", "Pee0053"},
    {"pomoJuice", 54, 1134, 914, 143, 150, "Pom0000", "Pom0053"},
    {"potSoup", 30, 246, 2004, 153, 170, "soup0001", "soup0030"},
    {"potatoFilling", 6, 102, 420, 120, 150, "Potato01", "Potato06"},
    {"refrigratrGlass", 9, 56, 972, 51, 112, "Glass00", "Glass08"},
    {"sauceDropAnim", 11, 246, 118, 81, 46, "010008", "010020"},
    {"waterAnimate", 53, 2024, 524, 301, 196, "01", "53"},
    {"watermelonJuice", 54, 1134, 914, 143, 150, "Watermelon0000", "Watermelon0053"},
    {"winCloth", 2, 426, 780, 421, 395, "CloseCloth", "OpenCloth"},
    {"windowAnim", 3, 912, 350, 299, 346, "Window01", "Window03"},
};

// Frames (numbers from 1) that share one rectangle, and the blank ones.
const std::map<std::string, std::vector<std::vector<int>>> kShared = {
    {"waterAnimate",
     {{8, 9, 10},
      {11, 12, 13, 20, 21, 22, 29, 30, 31},
      {14, 15, 16, 23, 24, 25},
      {17, 18, 19, 26, 27, 28},
      {32, 33, 34},
      {38, 46}}},
    {"exastSteam", {{1, 2}, {3, 4}, {5, 6}}},
    {"mixer", {{1, 2, 3, 4}}},
    {"fireAnim", {{1, 13}}},
    {"coffeeDropAnim", {{1, 10}}},
    {"ovenLightAnimation", {{1, 20}}},
};
const std::map<std::string, std::vector<int>> kBlank = {
    {"cornFilling", {1}},    {"fillingBowl01", {1}},      {"fillingCup01", {1}},
    {"fillingGlass01", {1}}, {"potatoFilling", {1}},      {"sauceDropAnim", {1}},
    {"waterAnimate", {1}},   {"coffeeDropAnim", {1, 10}}, {"ovenLightAnimation", {1, 20}},
    {"glass01Anim", {1}},    {"glass02Anim", {1}},        {"glass03Anim", {1}},
    {"glass04Anim", {1}},    {"glass05Anim", {1}},        {"glass06Anim", {1}},
};

using Rect = std::tuple<int, int, int, int>;
Rect rectOf(const json& f) {
  return {f["x"], f["y"], f["width"], f["height"]};
}

}  // namespace

TEST(KitchenSheets, EverySheetHoldsItsFramesAsPacked) {
  std::set<std::string> names;
  for (const Expect& e : kSheets) names.insert(e.name);
  EXPECT_EQ(names,
            std::set<std::string>(app::kitchen::sheetNames().begin(), app::kitchen::sheetNames().end()));
  int total = 0;
  for (const Expect& e : kSheets) {
    SCOPED_TRACE(e.name);
    const json j = table(e.name);
    const SpriteSheetData data = SpriteSheetData::fromJson(j);
    const auto& frames = j["sheet"]["frames"];
    ASSERT_EQ(static_cast<int>(frames.size()), e.frames);
    ASSERT_EQ(static_cast<int>(data.frameIndex().size()), e.frames);
    total += e.frames;
    EXPECT_EQ(data.getSheet().sheetContentWidth, e.sheetW);
    EXPECT_EQ(data.getSheet().sheetContentHeight, e.sheetH);
    EXPECT_EQ(frames[0]["sourceWidth"], e.sourceW);
    EXPECT_EQ(frames[0]["sourceHeight"], e.sourceH);
    // Positions 1..n follow the names in character-code order.
    int n = 0;
    for (const auto& [name, index] : data.frameIndex()) EXPECT_EQ(index, ++n) << name;
    EXPECT_EQ(data.frameIndex().begin()->first, e.first);
    EXPECT_EQ(data.frameIndex().rbegin()->first, e.last);
    EXPECT_EQ(data.getFrameIndex("NoSuchFrame"), std::nullopt);

    std::set<int> blank;
    if (kBlank.count(e.name)) blank.insert(kBlank.at(e.name).begin(), kBlank.at(e.name).end());
    std::map<int, int> groupOf;
    if (kShared.count(e.name))
      for (size_t g = 0; g < kShared.at(e.name).size(); ++g)
        for (int f : kShared.at(e.name)[g]) groupOf[f] = static_cast<int>(g);
    std::map<Rect, int> seen;  // rectangle -> first frame
    for (int f = 1; f <= e.frames; ++f) {
      const json& fr = frames[f - 1];
      for (const char* key :
           {"x", "y", "width", "height", "sourceX", "sourceY", "sourceWidth", "sourceHeight"})
        ASSERT_TRUE(fr.contains(key)) << f << " " << key;
      // Positions, sizes and offsets are even; the source sizes are the frames' own.
      for (const char* key : {"x", "y", "width", "height", "sourceX", "sourceY"})
        EXPECT_EQ(fr[key].get<int>() % 2, 0) << f << " " << key;
      EXPECT_LE(fr["x"].get<int>() + fr["width"].get<int>(), e.sheetW) << f;
      EXPECT_LE(fr["y"].get<int>() + fr["height"].get<int>(), e.sheetH) << f;
      const Rect r = rectOf(fr);
      const int side = std::string(e.name).rfind("glass", 0) == 0 ? 6 : 2;
      if (blank.count(f)) {
        EXPECT_EQ(r, Rect(0, 0, side, side)) << f;
        EXPECT_EQ(fr["sourceX"], 0);
        continue;
      }
      auto [it, fresh] = seen.try_emplace(r, f);
      if (!fresh) {
        ASSERT_TRUE(groupOf.count(f) && groupOf.count(it->second))
            << "frame " << f << " shares with " << it->second;
        EXPECT_EQ(groupOf[f], groupOf[it->second]) << f;
      } else if (groupOf.count(f)) {
        EXPECT_EQ(kShared.at(e.name)[static_cast<size_t>(groupOf[f])].front(), f)
            << "frame " << f << " should share";
      }
    }
  }
  EXPECT_EQ(total, 897);
}

TEST(KitchenSheets, TheJuicesShareOneLayoutAndFourGlassesAnother) {
  auto rects = [](const std::string& name) {
    std::vector<Rect> out;
    const json t = table(name);  // held: a loop over a temporary's member would outlive it
    for (const json& f : t["sheet"]["frames"]) out.push_back(rectOf(f));
    return out;
  };
  const auto apple = rects("appleJuice");
  for (const char* j :
       {"bananaJuice", "grapeJuice", "lemonJuice", "mangoJuice", "peeJuice", "pomoJuice", "watermelonJuice"})
    EXPECT_EQ(rects(j), apple) << j;
  const auto glass = rects("glass01Anim");
  for (const char* g : {"glass04Anim", "glass05Anim", "glass06Anim"}) EXPECT_EQ(rects(g), glass) << g;
  // A rectangle may reach one unit past an odd source frame.
  EXPECT_EQ(table("coffeeMug")["sheet"]["frames"][0]["width"], 128);
}

TEST(KitchenSheets, TheEggChangesSizeFromItsWholeFramesToItsCrackedOnes) {
  engine::Runtime rt;
  const SpriteSheetData data = SpriteSheetData::fromJson(table("eggAnim"));
  engine::Sprite sprite(rt, data.imageSheet("assets/kitchen_game/sprites/eggAnim.png"),
                        {engine::SpriteSequence{"dropping", 1, 34, {}, 1000, 1}});
  sprite.setFrame(4);
  EXPECT_EQ(sprite.width(), 134);
  EXPECT_EQ(sprite.height(), 131);
  sprite.setFrame(5);
  EXPECT_EQ(sprite.width(), 98);
  EXPECT_EQ(sprite.height(), 56);
}

TEST(KitchenSheets, TheShakersRestOnAFrameWithoutGrainsAndShakeThemOutAfter) {
  for (const auto& [name, prefix] : std::vector<std::pair<std::string, std::string>>{
           {"saltDropAnim", "Salt"}, {"pepperDropAnim", "Pepper"}}) {
    SCOPED_TRACE(name);
    const json t = table(name);
    const SpriteSheetData data = SpriteSheetData::fromJson(t);
    const auto& frames = t["sheet"]["frames"];
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(data.frameIndex().begin()->first, prefix + "01");
    EXPECT_EQ(data.frameIndex().rbegin()->first, prefix + "08");
    std::set<Rect> rects;
    for (const json& f : frames) {
      EXPECT_EQ(f["sourceWidth"], 60);
      EXPECT_EQ(f["sourceHeight"], 120);
      rects.insert(rectOf(f));
    }
    EXPECT_EQ(rects.size(), 8u);  // every frame its own picture
    // At rest only the shaker shows; shaking, the grains reach far below it.
    EXPECT_LT(frames[0]["height"].get<int>(), 60);
    for (size_t f = 1; f < 8; ++f) EXPECT_GT(frames[f]["height"].get<int>(), 90) << f + 1;
  }
}

// The egg drawn as the kitchen draws it, whole (frame 4, 134 x 131) and cracked (frames 5 and 34,
// 98 x 56): each trimmed rectangle lands at its offset inside its own frame size, centred on the
// same point, so the picture shrinks around the egg's place rather than stretching or jumping.
TEST(KitchenSheets, TheEggDrawsWholeAndCrackedAtItsPlace) {
  testsupport::TempDir tmp;
  engine::EngineOptions o;
  o.headless = true;
  o.width = 480;
  o.height = 320;  // content 960 x 640, half a pixel per unit
  o.background = {0.5f, 0.5f, 0.5f, 1};
  engine::Files files{{PIMBOLO_GENERATED_RESOURCES}, tmp.path()};
  engine::Engine e(o, files);
  const SpriteSheetData data = SpriteSheetData::fromJson(table("eggAnim"));
  auto sheet = data.imageSheet("assets/kitchen_game/sprites/eggAnim.png");
  const int frames[] = {4, 5, 34};
  const float xs[] = {200, 480, 760};
  for (int i = 0; i < 3; ++i) {
    auto s =
        engine::make<engine::Sprite>(&e.stage(), e.runtime(), sheet,
                                     std::vector<engine::SpriteSequence>{{"dropping", 1, 34, {}, 1500, 1}});
    s->setFrame(frames[i]);
    s->setPosition(xs[i], 320);
  }
  const std::string out = (tmp.path() / "egg.png").string();
  ASSERT_TRUE(e.screenshot(out));
  auto diff = testsupport::checkGolden(out, PIMBOLO_TEST_DATA "/golden/kitchen_egg.png");
  ASSERT_TRUE(diff.comparable);
  EXPECT_LT(diff.meanAbs, 3.0);
  EXPECT_LT(diff.farFraction, 0.01);

  // Checks that hold without the golden (pixels at half a unit each).
  auto px = [&](float x, float y) { return testsupport::pixelAt(out, int(x / 2), int(y / 2)); };
  const auto whole = px(200, 320);  // the whole egg's shell at its centre
  EXPECT_GT(whole.r, 240);
  EXPECT_GT(whole.b, 200);
  const auto yolk = px(480, 313);  // the cracked egg's yolk, a little above the centre
  EXPECT_GT(yolk.r, 240);
  EXPECT_LT(yolk.b, 60);
  // 20 below the centre the whole egg still shows; the cracked frame, half as tall, ends above.
  EXPECT_GT(px(200, 340).r, 240);
  EXPECT_NEAR(px(480, 345).r, 128, 3);
  // The last frame has spread wider than the first cracked one, about the same centre.
  EXPECT_NEAR(px(480 - 30, 323).r, 128, 3);
  EXPECT_GT(px(760 - 30, 323).r, 240);
}
