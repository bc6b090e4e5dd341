// The whole kitchen through the built binary on one driver script: from the menu thumbnail it
// picks things up and lets them fall, breaks a bowl, uses the dustbin, the juicer, the drinks, a
// shaker, the plates, the pot and its lid, the pan, a paper on the wall and a pencil, and goes
// home. The display tree written after each step shows what a child would have seen.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "support/RunCommand.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

// One tree the script wrote, read in the kitchen's own coordinates: a point of the kitchen is the
// screen point less the ground picture's corner, however far the kitchen is scrolled.
struct Tree {
  explicit Tree(const std::filesystem::path& file)
      : root(nlohmann::json::parse(testsupport::readText(file))) {
    const nlohmann::json* g = find("ground");
    if (g) corner = {(*g)["bounds"][0].get<float>(), (*g)["bounds"][1].get<float>()};
  }
  const nlohmann::json* find(const std::string& id) const { return findUnder(root, id, true).first; }
  // Shown: itself and every group above it visible, none of them transparent.
  bool shown(const std::string& id) const {
    auto [n, seen] = findUnder(root, id, true);
    return n && seen;
  }
  struct Box {
    float x, y, w, h;
  };
  Box box(const std::string& id) const {
    const nlohmann::json* n = find(id);
    if (!n || !n->contains("bounds")) return {NAN, NAN, NAN, NAN};
    const auto& b = (*n)["bounds"];
    const float w = b[2].get<float>(), h = b[3].get<float>();
    return {b[0].get<float>() - corner.x + w / 2, b[1].get<float>() - corner.y + h / 2, w, h};
  }
  // The sprite an object draws with, the first one under it.
  const nlohmann::json* sprite(const std::string& id) const {
    std::function<const nlohmann::json*(const nlohmann::json&)> first =
        [&](const nlohmann::json& n) -> const nlohmann::json* {
      if (n.contains("sequence")) return &n;
      if (auto it = n.find("children"); it != n.end())
        for (const auto& c : *it)
          if (auto* s = first(c)) return s;
      return nullptr;
    };
    const nlohmann::json* n = find(id);
    return n ? first(*n) : nullptr;
  }
  bool playing(const std::string& id) const {
    const nlohmann::json* s = sprite(id);
    return s && s->value("playing", false);
  }
  bool tinted(const std::string& id, int r, int g, int b) const {
    const nlohmann::json* s = sprite(id);
    if (!s || !s->contains("tint")) return false;
    const auto& t = (*s)["tint"];
    return std::abs(t[0].get<float>() - r / 255.0f) < 1e-3f &&
           std::abs(t[1].get<float>() - g / 255.0f) < 1e-3f &&
           std::abs(t[2].get<float>() - b / 255.0f) < 1e-3f;
  }

  nlohmann::json root;
  struct {
    float x = 0, y = 0;
  } corner;

 private:
  static std::pair<const nlohmann::json*, bool> findUnder(const nlohmann::json& n, const std::string& id,
                                                          bool seen) {
    seen = seen && n.value("visible", true) && n.value("alpha", 1.0f) > 0;
    if (n.value("id", "") == id) return {&n, seen};
    if (auto it = n.find("children"); it != n.end())
      for (const auto& c : *it)
        if (auto hit = findUnder(c, id, seen); hit.first) return hit;
    return {nullptr, false};
  }
};

}  // namespace

TEST(KitchenScript, TheWholeVisitFromTheThumbnailBackToTheMenu) {
  testsupport::TempDir docs;
  std::string script = testsupport::readText(std::string(PIMBOLO_TEST_DATA) + "/app/kitchen_whole_visit.txt");
  for (size_t at; (at = script.find("DIR")) != std::string::npos;)
    script.replace(at, 3, docs.path().string());
  testsupport::writeText(docs / "visit.txt", script);
  testsupport::ProgramRun run =
      testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(), "--script",
                               (docs / "visit.txt").string()});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(testsupport::sceneLines(run.output),
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Fun.KitchenScene\n"
            "scene: scene.MainScrollMenu\n");
  EXPECT_EQ(run.output.find("dragid: nothing shown"), std::string::npos) << run.output;
  auto tree = [&](const char* name) { return Tree(docs / name); };
  auto at = [](const Tree::Box& b, float x, float y, float within = 1) {
    return std::abs(b.x - x) <= within && std::abs(b.y - y) <= within;
  };

  {  // Carried, the knife lies across; over its hanger it is home again, upright.
    Tree t = tree("tilted.json");
    EXPECT_GT(t.box("knife").w, 3 * t.box("knife").h);
    Tree h = tree("hung.json");
    EXPECT_TRUE(at(h.box("knife"), 741, 260));
    EXPECT_LT(h.box("knife").w, h.box("knife").h);
  }
  {  // The pink bowl goes along with the finger; the rest of the shelf stays where it stands.
    Tree t = tree("carried.json");
    EXPECT_TRUE(at(t.box("bowlePink"), 500, 315, 2));
    EXPECT_TRUE(at(t.box("bowleBlue"), 342, 129));
    EXPECT_TRUE(at(t.box("mango"), 440, 133));
    EXPECT_TRUE(at(t.box("glass1"), 755, 129));
  }
  {  // Broken where it fell; whole again on its shelf.
    Tree b = tree("broken.json");
    EXPECT_TRUE(b.shown("bowleBlue_broken"));
    EXPECT_FALSE(b.shown("bowleBlue_image"));
    EXPECT_GT(b.box("bowleBlue").y, 500);
    Tree w = tree("whole.json");
    EXPECT_FALSE(w.shown("bowleBlue_broken"));
    EXPECT_TRUE(w.shown("bowleBlue_image"));
    EXPECT_TRUE(at(w.box("bowleBlue"), 342, 129));
  }
  {  // The mango rests on the marble shelf (its top at 211), the spoon on the ledge at 685.
    Tree t = tree("landed.json");
    EXPECT_NEAR(t.box("mango").x, 640, 5);
    EXPECT_GT(t.box("mango").y, 190);
    EXPECT_LT(t.box("mango").y, 212);
    EXPECT_NEAR(t.box("spoon2").x, 1100, 5);
    EXPECT_GT(t.box("spoon2").y, 640);
    EXPECT_LT(t.box("spoon2").y, 685);
  }
  {  // Shrunk into the dustbin, then back on the hanger.
    Tree b = tree("binned.json");
    EXPECT_TRUE(at(b.box("knife"), 269, 424, 6));  // its own centre lies a little off its position
    EXPECT_LT(b.box("knife").h, 1);
    Tree u = tree("unbinned.json");
    EXPECT_TRUE(at(u.box("knife"), 741, 260));
    EXPECT_EQ(u.box("knife").h, 63);
  }
  {  // The first cup takes the apple juice's colour; the glass is home over the juicer after.
    Tree j = tree("juice.json");
    EXPECT_TRUE(j.shown("fillingCup01"));
    EXPECT_TRUE(j.tinted("fillingCup01", 250, 243, 216));
    EXPECT_TRUE(j.tinted("appleDropAnim", 250, 243, 216));
    EXPECT_TRUE(at(tree("juicehome.json").box("appleJuice"), 890, 269, 1));
  }
  {  // Milk fills the table's bowl (white leaves it untinted); the cola tints the shelf's glass.
    EXPECT_TRUE(tree("milk.json").playing("fillingBowl03"));
    Tree t = tree("tin.json");
    EXPECT_TRUE(t.playing("fillingGlass01"));
    EXPECT_TRUE(t.tinted("fillingGlass01", 23, 3, 5));
  }
  {  // Coffee tints the second cup; the mug is home after.
    Tree c = tree("coffee.json");
    EXPECT_TRUE(c.playing("fillingCup02"));
    EXPECT_TRUE(c.tinted("fillingCup02", 94, 57, 67));
    EXPECT_TRUE(c.shown("coffeeMugDrop"));
    Tree h = tree("coffeehome.json");
    EXPECT_TRUE(at(h.box("coffeeMug"), 940, 270));
    EXPECT_FALSE(h.shown("coffeeMugDrop"));
  }
  {  // The salt sprinkles over the pan, and stops at home on its shelf.
    EXPECT_TRUE(tree("salt.json").playing("saltDropAnim"));
    Tree h = tree("salthome.json");
    EXPECT_FALSE(h.playing("saltDropAnim"));
    EXPECT_TRUE(at(h.box("saltDropAnim"), 590, 227));
  }
  {  // A banana on the first plate, grapes gone into the soup, the lid on the pot.
    Tree t = tree("dishes.json");
    EXPECT_TRUE(at(t.box("banana"), 595, 574));
    EXPECT_LT(t.box("grapes").w, 1);
    EXPECT_TRUE(t.shown("pot_soup"));
    EXPECT_TRUE(at(t.box("potLid"), 469, 202));
  }
  {  // The paper hangs large on its wall spot, and the pencil has brought out its drawing.
    Tree t = tree("drawn.json");
    EXPECT_GT(t.corner.x, -1000);
    EXPECT_LT(t.corner.x, -300);  // scrolled towards the far end
    EXPECT_TRUE(at(t.box("drawing_paper1"), 1180, 205));
    EXPECT_TRUE(t.shown("drawing_paper1_zoom"));
    EXPECT_TRUE(t.shown("drawing_paper1_drawing"));
    EXPECT_EQ(t.find("drawing_paper1_drawing")->value("alpha", 0.0f), 1);
  }
  {  // The meat lies in the pan on its burner.
    Tree t = tree("pan.json");
    EXPECT_TRUE(at(t.box("meetAnim"), 599 - 1, 282 - 4, 1));
  }
}
