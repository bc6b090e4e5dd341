// The kitchen's records as shipped, and the reading rules for bad ones: the given rows stand,
// every id a record needs names a record, paired lists match, polygons make hulls, sprites name
// sheets, every picture has a manifest entry; malformed rows are left out with a line naming them.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "app/sceneWidgets/Kitchen/KitchenParameters.hpp"
#include "app/utilities/DinoUtility.hpp"

using namespace app::kitchen;
using nlohmann::json;

namespace {

// Parsed afresh on every call, so a test may change its copy without touching another's.
json shipped() {
  std::ifstream in(std::string(PIMBOLO_SOURCE_DIR) + "/resources/" + KitchenParameters::kFile);
  return json::parse(in);
}

// Pictures are looked up by the paths the manifest lists, not on disk, so these tests do not need
// the picture files themselves.
std::set<std::string> manifestPictures() {
  std::ifstream in(std::string(PIMBOLO_SOURCE_DIR) + "/assets/manifest/Kitchen.json");
  const json manifest = json::parse(in);
  std::set<std::string> out;
  for (const json& a : manifest["assets"]) out.insert(a["path"].get<std::string>());
  return out;
}

// Captures stderr around the read, both to keep the reader's complaints out of the test output and
// to let a test look at them. With no console given the text is dropped. Googletest allows one
// stderr capture at a time, so a caller must not have its own open.
KitchenLists readQuietly(const json& doc, bool iPad, std::string* console = nullptr) {
  testing::internal::CaptureStderr();
  KitchenLists l = readKitchenParameters(doc, iPad);
  std::string err = testing::internal::GetCapturedStderr();
  if (console) *console = err;
  return l;
}

// Gives the first record with that id, or null. The pointer goes into the caller's list and holds
// only while that list lives and is not resized.
const KitchenRecord* find(const std::vector<KitchenRecord>& list, const std::string& id) {
  for (const auto& r : list)
    if (r.id == id) return &r;
  return nullptr;
}

}  // namespace

TEST(KitchenData, TheGivenRowsStandAndNothingIsLeftOut) {
  std::string console;
  KitchenLists l = readQuietly(shipped(), false, &console);
  // The reader writes a line for a row it leaves out, so an empty console is what shows that every
  // shipped row was accepted.
  EXPECT_EQ(console, "");
  ASSERT_EQ(l.staticImages.size(), 49u);
  size_t bodies = 0, polygons = 0;
  // shapes is optional: a record without it is scenery with no body and counts towards neither
  // total. The comma keeps both sums under the one condition.
  for (const auto& r : l.staticImages)
    if (r.shapes) ++bodies, polygons += r.shapes->size();
  EXPECT_EQ(bodies, 12u);
  EXPECT_EQ(polygons, 38u);
  EXPECT_EQ(l.onOffImages.size(), 15u);
  EXPECT_EQ(l.wallPaintings.size(), 5u);
  // A lower bound, unlike the exact counts above: more objects may follow, but the given ones must
  // keep their places at the front, which the indexes below pin down.
  EXPECT_GE(l.interactiveImages.size(), 6u);
  EXPECT_EQ(l.interactiveImages[0].id, "knife");
  EXPECT_EQ(l.interactiveImages[5].id, "bowlePink");
  ASSERT_GE(l.sprites.size(), 3u);
  EXPECT_EQ(l.sprites[0].id, "waterAnimate");
  EXPECT_EQ(l.sprites[2].id, "appleJuice");
  // Defaults per kind, and the single touch form made a list.
  EXPECT_EQ(find(l.staticImages, "dustbin")->zIndex, 1);
  EXPECT_EQ(find(l.staticImages, "fan")->zIndex, 5);
  EXPECT_EQ(find(l.onOffImages, "switch")->zIndex, 2);
  EXPECT_EQ(find(l.interactiveImages, "knife")->zIndex, 3);
  EXPECT_EQ(find(l.interactiveImages, "knife")->touchEndParentIds, std::vector<std::string>{"hanger"});
  EXPECT_EQ(find(l.wallPaintings, "wall_painted1")->zIndex, 5);
  EXPECT_EQ(find(l.interactiveImages, "bowleBlue")->attachedWith.size(), 5u);
  EXPECT_EQ(find(l.interactiveImages, "bowleBlue")->disabledElements.size(), 5u);
}

TEST(KitchenData, TheLampsHangLowerOffAnIPad) {
  // The same file is read twice and only the flag differs, so the reader itself must choose the
  // height: y is 40 on an iPad and 70 elsewhere.
  for (bool iPad : {true, false}) {
    KitchenLists l = readQuietly(shipped(), iPad);
    for (const char* lamp : {"light1", "light2", "light3", "light4", "light5"})
      EXPECT_EQ(find(l.onOffImages, lamp)->y.value(), iPad ? 40 : 70) << lamp;
  }
}

TEST(KitchenData, EveryReferenceSheetAndPictureResolves) {
  const json doc = shipped();
  KitchenLists l = readQuietly(doc, false);
  std::set<std::string> ids;
  std::vector<const KitchenRecord*> all;
  // The ids of all five lists go into one set because a record may refer to one in another list.
  // The pointers in all lead into l, which must stay unchanged for the rest of the test.
  for (auto* list : {&l.staticImages, &l.interactiveImages, &l.onOffImages, &l.wallPaintings, &l.sprites})
    for (const auto& r : *list) ids.insert(r.id), all.push_back(&r);
  // The set would swallow a repeated name, so the count of 45 also shows that the sheet names are
  // distinct.
  const std::set<std::string> sheets(sheetNames().begin(), sheetNames().end());
  EXPECT_EQ(sheets.size(), 45u);
  for (const KitchenRecord* r : all) {
    // The reader leaves out a row with a dangling reference, so this checks what survived; the
    // empty console in the first test shows that nothing was dropped.
    for (const auto& [key, id] : requiredReferences(*r))
      EXPECT_TRUE(ids.count(id)) << r->id << " " << key << " " << id;
    for (const auto& f : r->attachedWith) EXPECT_TRUE(ids.count(f.id)) << r->id << " follower " << f.id;
    if (r->kind == Kind::Sprite) {
      // A sprite's name is a sheet, not a picture file, and may come from either of two lists: the
      // ordinary sheets or the shakers'.
      const auto& shakers = shakerSheetNames();
      EXPECT_TRUE(sheets.count(r->name) || std::count(shakers.begin(), shakers.end(), r->name)) << r->id;
    }
  }
  // The rows as written: a follower entry dropped on reading would hide here.
  size_t followers = 0;
  // A row without attachedWith counts as an empty list. If the file held five followers and the
  // reader dropped one, the sums would be 5 and 4.
  for (const json& r : doc["interactiveImages"]) followers += r.value("attachedWith", json::array()).size();
  size_t read = 0;
  for (const auto& r : l.interactiveImages) read += r.attachedWith.size();
  EXPECT_EQ(read, followers);

  const std::set<std::string> pictures = manifestPictures();
  // Records hold bare file names while the manifest holds whole paths, so the folder is put in
  // front before looking.
  auto has = [&](const std::string& name) { return pictures.count("assets/kitchen_game/" + name) > 0; };
  for (const char* name : {"background.jpg", "arrowRight.png", "Paper_Selection.png"})
    EXPECT_TRUE(has(name)) << name;
  for (const KitchenRecord* r : all) {
    // For these kinds the name is itself a picture file. Buttons are checked by their on and off
    // pictures below, and sprites were checked against the sheets above.
    if (r->kind == Kind::Static || r->kind == Kind::Dynamic || r->kind == Kind::PaintPapers) {
      EXPECT_TRUE(has(r->name)) << r->id << " " << r->name;
    }
    if (r->kind == Kind::Button) {
      EXPECT_TRUE(has(r->row["on"].get<std::string>())) << r->id;
      EXPECT_TRUE(has(r->row["off"].get<std::string>())) << r->id;
    }
    // Any kind may carry a broken picture, so this stands outside the checks by kind. The record
    // keeps its JSON row, which is where such extra keys are read.
    if (r->row.contains("brokenImage")) {
      EXPECT_TRUE(has(r->row["brokenImage"].get<std::string>())) << r->id;
    }
  }
}

TEST(KitchenData, OneStartingObjectPerBurner) {
  KitchenLists l = readQuietly(shipped(), false);
  int pan = 0, kettle = 0;
  for (const auto& r : l.interactiveImages) {
    // A row without the flag counts as false, and a true one adds 1, so the sums are the numbers
    // of objects that start on a burner.
    pan += r.row.value("placedOnPanBurner", false);
    kettle += r.row.value("placedOnKattleBurner", false);
  }
  EXPECT_LE(pan, 1);
  EXPECT_LE(kettle, 1);
}

TEST(KitchenData, MalformedRowsAreLeftOutWithALineNamingThem) {
  // A valid row to stand beside each bad one, showing that one fault does not cost its neighbours.
  // A polygon is a flat list of x and y in turn: here the corners (-10,-5), (10,-5), (10,5) and
  // (-10,5).
  const json good = {{"id", "ok"}, {"name", "Table.png"}, {"shapes", {{-10, -5, 10, -5, 10, 5, -10, 5}}}};
  // Each case puts one faulty row in the named list and expects its line on the console. The line
  // is a fragment, so the rest of the wording may change freely.
  struct Case {
    const char* what;
    json row;
    const char* list;
    std::string line;  // part of the console line
  } cases[] = {
      {"no name", {{"id", "nameless"}}, "staticImages", "'nameless' is left out: 'name' is not defined"},
      {"collinear polygon",
       {{"id", "flat"}, {"name", "a.png"}, {"shapes", {{0, 0, 10, 0, 20, 0, 30, 0}}}},
       "staticImages",
       "'flat' is left out: polygon 1"},
      {"odd coordinates",
       {{"id", "odd"}, {"name", "a.png"}, {"shapes", {{0, 0, 10}}}},
       "staticImages",
       "'odd'"},
      {"unknown sheet",
       {{"id", "ghost"}, {"name", "noSuchSheet"}},
       "sprites",
       "'ghost' is left out: no sprite sheet"},
      {"dangling parent",
       {{"id", "orphan"}, {"name", "a.png"}, {"parentId", "nobody"}},
       "staticImages",
       "'orphan' is left out: parentId names 'nobody'"},
      {"unequal lists",
       {{"id", "lists"}, {"name", "a.png"}, {"parentIds", {"ok"}}, {"actions", json::array()}},
       "staticImages",
       "'lists' is left out"},
      {"button without pictures", {{"id", "mute"}, {"on", "a.png"}}, "onOffImages", "'mute' is left out"},
  };
  for (const Case& c : cases) {
    json doc = {{"staticImages", {good}}};
    // For staticImages the bad row joins the good one; for another list, the key is created here
    // and holds the bad row alone.
    doc[c.list].push_back(c.row);
    std::string console;
    KitchenLists l = readQuietly(doc, false, &console);
    EXPECT_NE(console.find(c.line), std::string::npos) << c.what << ": " << console;
    // One static record must remain in every case: two would mean the bad row got in, none that
    // the good one was lost with it.
    EXPECT_EQ(l.staticImages.size(), 1u) << c.what;
    EXPECT_TRUE(l.sprites.empty() && l.onOffImages.empty()) << c.what;
  }
  // A follower naming no object is dropped from its leader, which stays.
  std::string console;
  // The leader has one follower that exists and one that does not, so a correct read leaves
  // exactly one of the two.
  json doc = {
      {"staticImages",
       {good, {{"id", "leader"}, {"name", "a.png"}, {"attachedWith", {{{"id", "ok"}}, {{"id", "gone"}}}}}}}};
  KitchenLists l = readQuietly(doc, false, &console);
  ASSERT_EQ(l.staticImages.size(), 2u);
  ASSERT_EQ(l.staticImages[1].attachedWith.size(), 1u);
  EXPECT_NE(console.find("'gone'"), std::string::npos);
  // A file that holds no lists opens an empty kitchen.
  EXPECT_TRUE(readQuietly(json::array(), false).staticImages.empty());
}

TEST(KitchenData, PolygonsBecomeBodyElementsAndNoShapesNone) {
  // A square and a triangle: different corner counts show that each polygon keeps its own points.
  const std::vector<std::vector<engine::Point>> shapes = {{{-1, 0}, {1, 0}, {1, 1}, {-1, 1}},
                                                          {{0, 0}, {2, 0}, {0, 2}}};
  // The filter's first number is the category and its second the mask, as the checks for 4 and 3
  // below confirm.
  auto elements = app::DinoUtility::createPhysicsBodyPrms(shapes, app::DinoUtility::CollisionFilter{4, 3});
  ASSERT_EQ(elements.size(), 2u);
  ASSERT_EQ(elements[1].polygon.size(), 3u);
  // The triangle's second corner is (2, 0), so this fails if either the polygons or their corners
  // come out in another order.
  EXPECT_EQ(elements[1].polygon[1].x, 2);
  // The shapes carry nothing but points, so density, friction and bounce are values the function
  // supplies itself.
  EXPECT_EQ(elements[0].density, 2);
  EXPECT_EQ(elements[0].friction, 1);
  EXPECT_EQ(elements[0].bounce, 0);
  EXPECT_EQ(elements[0].category, 4);
  EXPECT_EQ(elements[0].mask, 3);
  // Without a filter the mask has all sixteen bits set, so it excludes no category.
  EXPECT_EQ(app::DinoUtility::createPhysicsBodyPrms(shapes)[0].mask, 0xFFFF);
  EXPECT_TRUE(app::DinoUtility::createPhysicsBodyPrms(std::nullopt).empty());
}

TEST(KitchenData, TheAuthoredObjectsAreThereWithWhatTheirActionsNeed) {
  KitchenLists l = readQuietly(shipped(), false);
  // The ids the scene and the handlers name.
  for (const char* id : {"pan",
                         "kattle",
                         "pot",
                         "potLid",
                         "plate1",
                         "plate2",
                         "drawing_paper1",
                         "drawing_paper5",
                         "pencil1",
                         "pencil4",
                         "cat",
                         "watermelon",
                         "tree",
                         "ship",
                         "camposs",
                         "fingerChips",
                         "potatoFood",
                         "cornFood",
                         "dewTinPack",
                         "stingTinPack",
                         "cokeTinPack",
                         "redBullTinPack",
                         "milkBottle",
                         "milkBottle1",
                         "sauceBottle"})
    EXPECT_NE(find(l.interactiveImages, id), nullptr) << id;
  // Since OneStartingObjectPerBurner allows at most one object for each flag, these two must be
  // the ones that start on the burners.
  EXPECT_TRUE(find(l.interactiveImages, "pan")->row.value("placedOnPanBurner", false));
  EXPECT_TRUE(find(l.interactiveImages, "kattle")->row.value("placedOnKattleBurner", false));

  // Each fruit names a juice glass of the juicer; the eight glasses are all named.
  std::set<std::string> juices;
  // Rows without a juiceId are passed over. The glasses go into a set, so two fruits sharing a
  // glass count once and the total is of different glasses.
  for (const auto& r : l.interactiveImages) {
    if (!r.row.contains("juiceId")) continue;
    const KitchenRecord* glass = find(l.sprites, r.row["juiceId"].get<std::string>());
    ASSERT_NE(glass, nullptr) << r.id;
    EXPECT_TRUE(glass->row.value("isJuice", false)) << r.id;
    juices.insert(glass->id);
  }
  EXPECT_EQ(juices.size(), 8u);

  // Every pourer reaches the thirteen vessels and carries drops; every vessel rides on a vessel.
  const std::vector<std::string> vessels = {
      "fillingCup01",   "fillingCup02",   "fillingCup03",   "fillingBowl01",  "fillingBowl02",
      "fillingBowl03",  "fillingBowl04",  "fillingGlass01", "fillingGlass02", "fillingGlass03",
      "fillingGlass04", "fillingGlass05", "fillingGlass06"};
  // Six are named by id and nine come from the sprites, making fifteen. A named one that is absent
  // goes in as null and still counts, which is why the loop below asserts on each pointer before
  // using it.
  std::vector<const KitchenRecord*> pourers;
  for (const char* id :
       {"dewTinPack", "stingTinPack", "cokeTinPack", "redBullTinPack", "milkBottle", "milkBottle1"})
    pourers.push_back(find(l.interactiveImages, id));
  for (const auto& r : l.sprites)
    if (r.row.value("isJuice", false) || r.id == "coffeeMug") pourers.push_back(&r);
  ASSERT_EQ(pourers.size(), 15u);
  for (const KitchenRecord* p : pourers) {
    ASSERT_NE(p, nullptr);
    // Whole lists are compared, so a pourer must name the vessels in this very order, with none
    // extra.
    EXPECT_EQ(p->touchRotateParentIds, vessels) << p->id;
    for (const auto& a : p->touchRotateActions) EXPECT_EQ(a, "onParentAction") << p->id;
    ASSERT_EQ(p->attachedWith.size(), 1u) << p->id;
    // The single follower must be a sprite that plays the drop sheet; its own id is free to differ
    // from pourer to pourer.
    EXPECT_EQ(find(l.sprites, p->attachedWith[0].id)->name, "coffeeDropAnim") << p->id;
  }
  // Maps a follower to its leader. Should two leaders share one, the later overwrites the earlier,
  // which does no harm here because only the presence of the key is asked.
  std::map<std::string, std::string> leaderOf;
  for (auto* list : {&l.interactiveImages, &l.sprites})
    for (const auto& r : *list)
      for (const auto& f : r.attachedWith) leaderOf[f.id] = r.id;
  for (const auto& v : vessels) EXPECT_TRUE(leaderOf.count(v)) << v;

  // A follower's home is its leader's place at the offset, so nothing jumps at the first frame.
  for (auto* list : {&l.interactiveImages, &l.sprites})
    for (const auto& leader : *list)
      for (const auto& f : leader.attachedWith) {
        // Looked up among the sprites alone, so a follower kept in any other list fails here even
        // though its id resolves.
        const KitchenRecord* follower = find(l.sprites, f.id);
        ASSERT_NE(follower, nullptr) << f.id;
        // A leader at x 100 with a deltaX of 5 needs its follower written at 105. The small
        // tolerance allows for rounding in the sum.
        EXPECT_NEAR(*follower->x, *leader.x + f.deltaX, 0.01) << leader.id << " " << f.id;
        EXPECT_NEAR(*follower->y, *leader.y + f.deltaY, 0.01) << leader.id << " " << f.id;
      }

  // The pictures an object shows besides its main one have manifest entries.
  const std::set<std::string> pictures = manifestPictures();
  // These keys are optional, so an object answers just for those it has. The list of keys is
  // fixed: a new kind of extra picture has to be added here to be checked.
  for (const auto& r : l.interactiveImages)
    for (const char* key : {"zoomImage", "drawingImage", "soupImage", "potBackImage"})
      if (r.row.contains(key)) {
        EXPECT_TRUE(pictures.count("assets/kitchen_game/" + r.row[key].get<std::string>()))
            << r.id << " " << key;
      }
}
