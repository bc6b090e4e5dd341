// The generated assets: every manifest entry is in the build's resource folder, every sound key
// has a file, the font table resolves, and the generator rebuilds only what changed.
//
// The test that opens every screen headless belongs in tests/app/ once the screens exist; it wraps
// what it opens in testsupport::NoMissingAssets (tests/support/MissingAssets.hpp), as the picture
// test below does, so that any "missing asset:" report fails it.

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/render/Fonts.hpp"
#include "support/Images.hpp"
#include "support/MissingAssets.hpp"
#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

using namespace engine;
namespace fs = std::filesystem;
using testsupport::loadPixels;
using testsupport::PixelImage;
using json = nlohmann::json;

namespace {

const fs::path kGenerated = PIMBOLO_GENERATED_RESOURCES;
const fs::path kSource = PIMBOLO_SOURCE_RESOURCES;

json readJson(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in, nullptr, false);
}

std::vector<json> manifestEntries() {
  std::vector<json> out;
  for (const auto& f : fs::directory_iterator(PIMBOLO_ASSET_MANIFESTS)) {
    if (f.path().extension() != ".json") continue;
    json doc = readJson(f.path());
    EXPECT_FALSE(doc.is_discarded()) << f.path();
    for (const auto& e : doc.value("assets", json::array())) out.push_back(e);
  }
  return out;
}

std::string at2x(const std::string& path) {
  fs::path p(path);
  return (p.parent_path() / (p.stem().string() + "@2x" + p.extension().string())).string();
}

bool isPicture(const std::string& path) {
  auto ext = fs::path(path).extension();
  return ext == ".png" || ext == ".jpg";
}

// An MP3 starts with an ID3 tag or an MPEG frame sync.
bool looksLikeMp3(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  unsigned char b[3] = {0, 0, 0};
  in.read(reinterpret_cast<char*>(b), 3);
  return (b[0] == 'I' && b[1] == 'D' && b[2] == '3') || (b[0] == 0xFF && (b[1] & 0xE0) == 0xE0);
}

EngineOptions headless() {
  EngineOptions o;
  o.headless = true;
  o.width = 1136;
  o.height = 640;
  return o;
}

// Runs the generator from `manifest` into `out`; returns its exit code and puts what it printed in
// `printed`.
int runGenerator(const fs::path& manifest, const fs::path& out, std::string& printed,
                 const fs::path& tables = {}) {
  std::vector<std::string> args{PIMBOLO_ASSETGEN, "--manifest", manifest.string(), "--out", out.string()};
  if (!tables.empty()) args.insert(args.end(), {"--tables", tables.string()});
  testsupport::ProgramRun run = testsupport::runProgram(args, /*mergeErrors=*/true);
  printed = run.output;
  return run.status;
}

}  // namespace

TEST(GeneratedAssets, EveryManifestEntryIsInTheResourceFolderAtItsSize) {
  auto entries = manifestEntries();
  ASSERT_GT(entries.size(), 300u);
  for (const auto& e : entries) {
    std::string path = e.value("path", "");
    SCOPED_TRACE(path);
    ASSERT_TRUE(fs::is_regular_file(kGenerated / path));
    EXPECT_GT(fs::file_size(kGenerated / path), 0u);
    if (!isPicture(path)) continue;
    if (e.value("recipe", "") == "pieces") {
      // Pieces take the size they need; the first stands for the level here (every piece of every
      // level is checked against its picture by the jigsaw's own tests).
      SDL_Surface* one = IMG_Load((kGenerated / path).string().c_str());
      SDL_Surface* two = IMG_Load((kGenerated / at2x(path)).string().c_str());
      ASSERT_TRUE(one && two);
      EXPECT_EQ(two->w, 2 * one->w);
      EXPECT_EQ(two->h, 2 * one->h);
      SDL_FreeSurface(one);
      SDL_FreeSurface(two);
      continue;
    }
    std::vector<std::pair<std::string, int>> files{{path, 1}};
    if (e.value("hidpi", true)) files.push_back({at2x(path), 2});
    for (const auto& [file, scale] : files) {
      SDL_Surface* s = IMG_Load((kGenerated / file).string().c_str());
      ASSERT_NE(s, nullptr) << file;
      EXPECT_EQ(s->w, std::lround(e["size"][0].get<double>() * scale)) << file;
      EXPECT_EQ(s->h, std::lround(e["size"][1].get<double>() * scale)) << file;
      SDL_FreeSurface(s);
    }
  }
}

TEST(GeneratedAssets, EverySoundKeyHasAFile) {
  json table = readJson(kSource / "utilities/SoundLoader.json");
  ASSERT_TRUE(table.contains("sounds"));
  // The rows that the sound table must hold with exactly these files.
  const std::vector<std::pair<std::string, std::string>> given = {
      {"correct", "assets/sounds/effect/correct.mp3"},
      {"wrong", "assets/sounds/effect/wrong.mp3"},
      {"sparkle", "assets/sounds/effect/sparkle_effect.mp3"},
      {"pop_1", "assets/sounds/effect/pop_effect_1.mp3"},
      {"pop_2", "assets/sounds/effect/pop_effect_2.mp3"},
      {"zova_yay", "assets/sounds/effect/zova_yay_effect.mp3"},
      {"eye_blink", "assets/sounds/effect/eye_blink.mp3"},
      {"swish", "assets/sounds/effect/swish_effect.mp3"},
      {"swish_2", "assets/sounds/effect/swish_2.mp3"},
      {"explosion", "assets/sounds/effect/explosion_effect.mp3"},
      {"bubble_pop", "assets/sounds/effect/bubble_pop.mp3"},
      {"pimbolo_quillet", "assets/sounds/pimbolo_quillet.mp3"},
      {"lets_play_and_learn", "assets/sounds/lets_play_and_learn.mp3"},
      {"numbers", "assets/sounds/numbers.mp3"},
      {"alphabets", "assets/sounds/alphabets.mp3"},
      {"birds", "assets/sounds/birds.mp3"},
      {"colours", "assets/sounds/colours.mp3"},
      {"fruits", "assets/sounds/fruits.mp3"},
      {"my_first_word", "assets/sounds/my_first_word.mp3"},
      {"parts_of_body", "assets/sounds/parts_of_body.mp3"},
      {"shapes", "assets/sounds/shapes.mp3"},
      {"transport", "assets/sounds/transport.mp3"},
      {"vegetables", "assets/sounds/vegetables.mp3"},
      {"follow_dotted_line_trace_letter", "assets/sounds/instructions/follow_dotted_line_trace_letter.mp3"},
      {"follow_dotted_line_trace_number", "assets/sounds/instructions/follow_dotted_line_trace_number.mp3"},
      {"follow_the_dots_to_trace_the_letter",
       "assets/sounds/instructions/follow_the_dots_to_trace_the_letter.mp3"},
      {"follow_the_dots_to_trace_the_number",
       "assets/sounds/instructions/follow_the_dots_to_trace_the_number.mp3"},
      {"spelling_instruction", "assets/sounds/instructions/spelling_instruction.mp3"},
      {"jigsaw_instruction", "assets/sounds/instructions/jigsaw_instruction.mp3"},
      {"match_pair_instruction_object", "assets/sounds/instructions/match_pair_instruction_object.mp3"},
      {"match_pair_instruction_letter", "assets/sounds/instructions/match_pair_instruction_letter.mp3"},
      {"match_pair_instruction_number", "assets/sounds/instructions/match_pair_instruction_number.mp3"},
  };
  for (const auto& [key, path] : given) EXPECT_EQ(table["sounds"].value(key, ""), path) << key;
  for (const char* key : {"open_door", "close_door", "van_on_screen", "try_again", "well_done", "great_job",
                          "nice", "blower_tool", "brush_tool", "shower_tool", "tap_on_the", "keep_going",
                          "alphabet_a", "alphabet_z", "number_0", "number_10"})
    EXPECT_TRUE(table["sounds"].contains(key)) << key;

  Files files{{kGenerated, kSource}, {}};
  for (const auto& [key, path] : table["sounds"].items()) {
    auto file = files.findResourceFile(path.get<std::string>());
    ASSERT_TRUE(file.has_value()) << key << " -> " << path;
    EXPECT_TRUE(looksLikeMp3(*file)) << key << " -> " << *file;
  }
  auto music = files.findResourceFile("assets/sounds/background.mp3");
  ASSERT_TRUE(music.has_value());
  EXPECT_TRUE(looksLikeMp3(*music));
  EXPECT_TRUE(files.findResourceFile("alarm.caf").has_value());
}

TEST(GeneratedAssets, LoadingSheetCarriesItsFrameTable) {
  json t = readJson(kGenerated / "assets/loading_anim.json");
  ASSERT_FALSE(t.is_discarded());
  EXPECT_EQ(t["sheet"]["sheetContentWidth"], 456);
  EXPECT_EQ(t["sheet"]["sheetContentHeight"], 456);
  const int places[8][2] = {{1, 1},   {1, 153},   {1, 305},   {153, 1},
                            {305, 1}, {153, 153}, {153, 305}, {305, 153}};
  ASSERT_EQ(t["sheet"]["frames"].size(), 8u);
  for (int i = 0; i < 8; ++i) {
    const json& f = t["sheet"]["frames"][i];
    EXPECT_EQ(f, (json{{"x", places[i][0]}, {"y", places[i][1]}, {"width", 150}, {"height", 150}})) << i;
    EXPECT_EQ(t["frameIndex"]["loading_" + std::to_string(i + 1)], i + 1);
  }
}

TEST(GeneratedAssets, EveryManifestPictureDrawsWithoutAMissingReport) {
  Files files{{kGenerated, kSource}, {}};
  Engine e(headless(), files);
  testsupport::NoMissingAssets guard(files);
  for (const auto& entry : manifestEntries()) {
    std::string path = entry.value("path", "");
    if (!isPicture(path)) continue;
    auto size = entry.contains("size")
                    ? std::pair<int, int>{entry["size"][0].get<int>(), entry["size"][1].get<int>()}
                    : imageFileSize(files, path).value_or(std::pair<int, int>{1, 1});
    auto img = make<Image>(&e.stage(), path, float(size.first), float(size.second));
    img->setPosition(300, 300);
  }
  e.render();
}

TEST(FontTable, AppFontsResolveToInstalledFontsAndAPackFontWins) {
  json table = readJson(kSource / "fonts/fonttable.json");
  ASSERT_TRUE(table.contains("fonts"));
  {
    Files files{{kGenerated, kSource}, {}};
    Engine e(headless(), files);
    for (const auto& [name, candidates] : table["fonts"].items()) {
      std::string file = e.fonts().resolve(name);
      EXPECT_EQ(file, candidates[0].get<std::string>()) << name;
      EXPECT_NE(e.fonts().get(name, 20), nullptr) << name;
    }
    EXPECT_NE(e.fonts().resolve("fonts/Chewy.ttf").find("Andika"), std::string::npos);
  }
  // A real font of the same name in a resource folder given first takes precedence.
  testsupport::TempDir pack;
  fs::create_directories(pack / "fonts");
  fs::copy_file(table["fonts"]["Courier"][0].get<std::string>(), pack / "fonts/Chewy.ttf");
  {
    Files files{{pack.path(), kGenerated, kSource}, {}};
    Engine e(headless(), files);
    EXPECT_EQ(fs::path(e.fonts().resolve("fonts/Chewy.ttf")), pack / "fonts/Chewy.ttf");
    EXPECT_NE(e.fonts().resolve("fonts/KnicknackRegular.otf").find("Quicksand"), std::string::npos);
  }
  // Resource folders without a table leave only the engine's own defaults.
  {
    Files files{{pack.path()}, {}};
    Engine e(headless(), files);
    EXPECT_EQ(e.fonts().mapping("fonts/KnicknackRegular.otf"), std::nullopt);
    EXPECT_NE(e.fonts().resolve(Fonts::kSystemFont).find("DejaVuSans"), std::string::npos);
  }
}

TEST(AssetGenerator, RebuildsOnlyWhatChangedAndDropsWhatLeft) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "manifest");
  auto write = [&](const json& assets) {
    std::ofstream(dir / "manifest/test.json") << json{{"assets", assets}}.dump();
  };
  json assets = json::array({
      {{"path", "a/star.png"},
       {"size", {40, 38}},
       {"recipe", "shape"},
       {"shape", "star"},
       {"fill", "#ffcc00"}},
      {{"path", "a/apple.png"}, {"size", {50, 50}}, {"recipe", "emoji"}, {"emoji", "\xF0\x9F\x8D\x8E"}},
      {{"path", "s/pop.mp3"}, {"recipe", "synth"}, {"sox", {"synth", "0.05", "sine", "800"}}},
  });
  write(assets);
  std::string out;
  ASSERT_EQ(runGenerator(dir / "manifest", dir / "out", out), 0) << out;
  EXPECT_NE(out.find("3 made, 0 up to date"), std::string::npos) << out;
  for (const char* f : {"a/star.png", "a/star@2x.png", "a/apple.png", "a/apple@2x.png", "s/pop.mp3"})
    EXPECT_TRUE(fs::is_regular_file(dir / "out" / f)) << f;

  ASSERT_EQ(runGenerator(dir / "manifest", dir / "out", out), 0) << out;
  EXPECT_NE(out.find("0 made, 3 up to date"), std::string::npos) << out;

  // One entry changes and another's file is deleted: just those two are made again.
  assets[0]["fill"] = "#ff0000";
  write(assets);
  fs::remove(dir / "out/a/apple@2x.png");
  ASSERT_EQ(runGenerator(dir / "manifest", dir / "out", out), 0) << out;
  EXPECT_NE(out.find("2 made, 1 up to date"), std::string::npos) << out;

  // An entry that leaves the manifest takes its files with it; a bad entry fails the run with its
  // reason while the others are still made.
  assets.erase(1);
  assets.push_back({{"path", "../outside.png"}, {"size", {10, 10}}, {"recipe", "shape"}});
  write(assets);
  EXPECT_NE(runGenerator(dir / "manifest", dir / "out", out), 0);
  EXPECT_NE(out.find("../outside.png"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dir / "out/a/apple.png"));
  EXPECT_FALSE(fs::exists(dir / "out/a/apple@2x.png"));
  EXPECT_FALSE(fs::exists(dir / "outside.png"));
  EXPECT_TRUE(fs::is_regular_file(dir / "out/a/star.png"));
}

TEST(AssetGenerator, ReadsEveryManifestOfTheFolderUnderOneVoice) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "manifest");
  auto dot = [](const char* path) {
    return json{
        {"path", path}, {"size", {10, 10}}, {"recipe", "shape"}, {"shape", "circle"}, {"fill", "#3366ff"}};
  };
  std::ofstream(dir / "manifest/Menu.json")
      << json{{"voice", {{"speed", 140}}}, {"assets", {dot("m/dot.png")}}}.dump();
  std::ofstream(dir / "manifest/Splash.json") << json{{"assets", {dot("s/dot.png")}}}.dump();
  std::ofstream(dir / "manifest/notes.txt") << "not a manifest";
  std::string out;
  ASSERT_EQ(runGenerator(dir / "manifest", dir / "out", out), 0) << out;
  EXPECT_NE(out.find("2 entries, 2 made"), std::string::npos) << out;
  EXPECT_TRUE(fs::is_regular_file(dir / "out/m/dot.png"));
  EXPECT_TRUE(fs::is_regular_file(dir / "out/s/dot.png"));

  // A second manifest that gives the voice otherwise fails the run, naming both files.
  std::ofstream(dir / "manifest/Sounds.json")
      << json{{"voice", {{"speed", 120}}}, {"assets", json::array()}}.dump();
  EXPECT_NE(runGenerator(dir / "manifest", dir / "out", out), 0);
  EXPECT_NE(out.find("Sounds.json: voice \"speed\" differs from Menu.json's"), std::string::npos) << out;
}

TEST(AssetGenerator, WritesTheSameBytesOnEveryRun) {
  // Noise, and the dither of a note sequence's encoding, are random unless sox is told otherwise.
  testsupport::TempDir dir;
  fs::create_directories(dir / "manifest");
  json assets = json::array({
      {{"path", "noise.mp3"}, {"recipe", "synth"}, {"sox", {"synth", "0.3", "brownnoise"}}},
      {{"path", "bell.caf"},
       {"recipe", "tones"},
       {"bpm", 300},
       {"tracks", {{{"wave", "bell"}, {"notes", "G5:1 C6:1"}, {"volume", 0.5}, {"decay", 3}}}}},
  });
  std::ofstream(dir / "manifest/test.json") << json{{"assets", assets}}.dump();
  std::string out;
  for (const char* run : {"one", "two"}) ASSERT_EQ(runGenerator(dir / "manifest", dir / run, out), 0) << out;
  for (const char* f : {"noise.mp3", "bell.caf"}) {
    ASSERT_TRUE(fs::is_regular_file(dir / "one" / f)) << f;
    EXPECT_EQ(testsupport::readText(dir / "one" / f), testsupport::readText(dir / "two" / f)) << f;
  }
}

TEST(AssetGenerator, PacksTrimmedFramesAndRefusesASetThatDoesNotFit) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "manifest");
  auto dot = [](float x, float y, float w, float h) {
    return json::array(
        {{{"recipe", "shape"}, {"shape", "rect"}, {"box", {x, y, w, h}}, {"fill", "#ffffff"}}});
  };
  auto sheet = [&](json size) {
    return json{{"path", "s/pack.png"},
                {"size", size},
                {"recipe", "sheet"},
                {"pack", true},
                {"hidpi", false},
                {"table", "s/pack.json"},
                {"frames", json::array({
                               {{"name", "b"}, {"size", {30, 20}}, {"layers", dot(3, 5, 9, 7)}},
                               {{"name", "a"}, {"size", {30, 20}}, {"layers", json::array()}},
                               {{"name", "c"}, {"size", {30, 20}}, {"layers", dot(3, 5, 9, 7)}},
                               {{"name", "B"}, {"size", {31, 21}}, {"layers", dot(10, 0, 21, 21)}},
                           })}};
  };
  std::ofstream(dir / "manifest/test.json") << json{{"assets", {sheet({40, 40})}}}.dump();
  std::string printed;
  ASSERT_EQ(runGenerator(dir / "manifest", dir / "out", printed), 0) << printed;
  json t;
  std::ifstream(dir / "out/s/pack.json") >> t;
  const json& f = t["sheet"]["frames"];
  ASSERT_EQ(f.size(), 4u);
  // Character-code order: "B" before "a" before "b" before "c".
  EXPECT_EQ(t["frameIndex"], (json{{"B", 1}, {"a", 2}, {"b", 3}, {"c", 4}}));
  // "B": trimmed from x 10 on an odd frame, 22 wide (one past the source's edge).
  EXPECT_EQ(f[0]["sourceX"], 10);
  EXPECT_EQ(f[0]["width"], 22);
  EXPECT_EQ(f[0]["sourceWidth"], 31);
  // "a" is blank: 2 x 2 at the origin.
  EXPECT_EQ(f[1]["x"], 0);
  EXPECT_EQ(f[1]["y"], 0);
  EXPECT_EQ(f[1]["width"], 2);
  // "b" and "c" are alike: one rectangle, trimmed to even bounds (2, 4) of 10 x 8.
  EXPECT_EQ(f[2], f[3]);
  EXPECT_EQ(f[2]["sourceX"], 2);
  EXPECT_EQ(f[2]["sourceY"], 4);
  EXPECT_EQ(f[2]["width"], 10);
  EXPECT_EQ(f[2]["height"], 8);

  std::ofstream(dir / "manifest/test.json") << json{{"assets", {sheet({24, 24})}}}.dump();
  EXPECT_NE(runGenerator(dir / "manifest", dir / "out", printed), 0);
  EXPECT_NE(printed.find("'pack' do not fit in 24 x 24"), std::string::npos) << printed;
}

// A sheet whose frames carry their trim: each frame's layers are drawn in its source picture's
// coordinates and only what falls inside its rectangle reaches the sheet, at the rectangle's
// place; the table carries the four trim keys; a rectangle that does not fit its source picture
// is refused.
TEST(AssetGenerator, DrawsTrimmedSheetFramesInSourceCoordinatesCutToTheirRectangles) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "manifest");
  auto box = [](float x, float y, float w, float h, const char* fill) {
    return json{{"recipe", "shape"}, {"shape", "rect"}, {"box", {x, y, w, h}}, {"fill", fill}};
  };
  auto frame = [](const char* name, json rect, int sx, int sy, json layers) {
    return json{{"name", name},      {"rect", rect},       {"sourceX", sx},   {"sourceY", sy},
                {"sourceWidth", 20}, {"sourceHeight", 20}, {"layers", layers}};
  };
  auto entry = [&](json frames) {
    return json{{"path", "s/trim.png"}, {"size", {20, 10}},       {"recipe", "sheet"},
                {"hidpi", false},       {"table", "s/trim.json"}, {"frames", frames}};
  };
  // "a" fills its whole source picture white, of which its rectangle shows 8 x 8 at (0, 0);
  // "b" has a red square at (12, 12) of its source, which its rectangle from (10, 10) shows at
  // (2, 2) inside itself, so at (12, 2) on the sheet.
  const json frames =
      json::array({frame("a", {0, 0, 8, 8}, 4, 2, json::array({box(0, 0, 20, 20, "#ffffff")})),
                   frame("b", {10, 0, 6, 6}, 10, 10, json::array({box(12, 12, 4, 4, "#ff0000")}))});
  std::ofstream(dir / "manifest/test.json") << json{{"assets", {entry(frames)}}}.dump();
  std::string printed;
  ASSERT_EQ(runGenerator(dir / "manifest", dir / "out", printed), 0) << printed;
  json t;
  std::ifstream(dir / "out/s/trim.json") >> t;
  EXPECT_EQ(t["sheet"]["frames"][1], (json{{"x", 10},
                                           {"y", 0},
                                           {"width", 6},
                                           {"height", 6},
                                           {"sourceX", 10},
                                           {"sourceY", 10},
                                           {"sourceWidth", 20},
                                           {"sourceHeight", 20}}));
  EXPECT_EQ(t["frameIndex"], (json{{"a", 1}, {"b", 2}}));
  const PixelImage png = loadPixels(dir / "out/s/trim.png");
  ASSERT_EQ(png.w, 20);
  struct Px {
    int x, y, r, a;
  };
  const Px expect[] = {{0, 0, 255, 255},  {7, 7, 255, 255},  {8, 0, 0, 0},  {0, 8, 0, 0},  {9, 3, 0, 0},
                       {12, 2, 255, 255}, {15, 5, 255, 255}, {11, 2, 0, 0}, {12, 6, 0, 0}, {16, 2, 0, 0}};
  for (const Px& p : expect) {
    EXPECT_EQ(png.at(p.x, p.y)[3], p.a) << p.x << "," << p.y;
    if (p.a) {
      EXPECT_EQ(png.at(p.x, p.y)[0], p.r) << p.x << "," << p.y;
    }
  }
  EXPECT_EQ(png.at(12, 2)[1], 0);  // red, not white

  const json outside = json::array({frame("a", {0, 0, 8, 8}, 14, 2, json::array())});
  std::ofstream(dir / "manifest/test.json") << json{{"assets", {entry(outside)}}}.dump();
  EXPECT_NE(runGenerator(dir / "manifest", dir / "out", printed), 0);
  EXPECT_NE(printed.find("must lie inside its source picture"), std::string::npos) << printed;
}

// Pieces drawn with their centres at the picture's centre plus their offsets (rounded to the
// pixel, as a renderer places them) rebuild the picture exactly, at 1x and @2x, for bands,
// quadrants and offsets off the pixel grid; each canvas is centred on its offset, the @2x piece
// is twice its size, and where two pieces meet one reaches across the straight cut with a knob.
TEST(AssetGenerator, CutsPiecesThatRebuildTheirPicture) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "manifest");
  fs::create_directories(dir / "resources");
  struct Case {
    const char* level;
    json pos;
  };
  const std::vector<Case> cases = {
      {"two", json::array({{{"x", 0}, {"y", -40}}, {{"x", 0}, {"y", 40}}})},
      {"bands", json::array({{{"x", 0}, {"y", -53}}, {{"x", 0}, {"y", 0}}, {{"x", 0}, {"y", 53}}})},
      {"quadrants", json::array({{{"x", -40}, {"y", -40}},
                                 {{"x", 40}, {"y", -40}},
                                 {{"x", -40}, {"y", 40}},
                                 {{"x", 40}, {"y", 40}}})},
      {"off_grid",
       json::array({{{"x", -31}, {"y", -42.5}}, {{"x", 62.5}, {"y", -34.8}}, {{"x", 7.3}, {"y", 44}}})},
  };
  json table = json::object(), assets = json::array();
  // A round, soft-edged picture with a gradient, so every pixel differs from its neighbours.
  const json picture = {
      {"recipe", "layers"},
      {"size", {160, 160}},
      {"layers",
       {{{"recipe", "shape"},
         {"shape", "circle"},
         {"box", {8, 8, 144, 144}},
         {"fill", {{"linear", {"#ff0000", "#0000ff"}}, {"angle", 30}}}},
        {{"recipe", "shape"}, {"shape", "star"}, {"box", {40, 30, 80, 80}}, {"fill", "#ffee00c0"}}}}};
  for (const auto& c : cases) {
    table["game"][c.level] = {{"pos", c.pos}, {"soundId", "word_x"}};
    json pic = picture;
    pic["path"] = std::string("p/") + c.level + "/puzzle_complete.png";
    assets.push_back(pic);
    assets.push_back({{"path", std::string("p/") + c.level + "/piece_1.png"},
                      {"recipe", "pieces"},
                      {"source", pic["path"]},
                      {"table", "t.json"},
                      {"activity", "game"},
                      {"level", c.level}});
  }
  std::ofstream(dir / "resources/t.json") << table.dump();
  std::ofstream(dir / "manifest/test.json") << json{{"assets", assets}}.dump();
  std::string printed;
  ASSERT_EQ(runGenerator(dir / "manifest", dir / "out", printed, dir / "resources"), 0) << printed;

  for (const auto& c : cases) {
    for (int scale : {1, 2}) {
      SCOPED_TRACE(std::string(c.level) + " at " + std::to_string(scale) + "x");
      const std::string suffix = scale == 2 ? "@2x.png" : ".png";
      const fs::path folder = dir / "out/p" / c.level;
      PixelImage whole = loadPixels(folder / ("puzzle_complete" + suffix));
      ASSERT_EQ(whole.w, 160 * scale);
      PixelImage rebuilt{whole.w, whole.h, std::vector<uint8_t>(whole.px.size(), 0)};
      int knobs = 0;
      for (size_t i = 0; i < c.pos.size(); ++i) {
        PixelImage piece = loadPixels(folder / ("piece_" + std::to_string(i + 1) + suffix));
        PixelImage base = loadPixels(folder / ("piece_" + std::to_string(i + 1) + ".png"));
        ASSERT_GT(piece.w, 0) << "piece " << i + 1;
        EXPECT_EQ(piece.w, base.w * scale);
        EXPECT_EQ(piece.h, base.h * scale);
        const double cx = 80 + c.pos[i]["x"].get<double>(), cy = 80 + c.pos[i]["y"].get<double>();
        const int L = static_cast<int>(std::floor(cx - base.w / 2.0 + 0.5)) * scale;
        const int T = static_cast<int>(std::floor(cy - base.h / 2.0 + 0.5)) * scale;
        EXPECT_LE(std::abs(L / scale + base.w / 2.0 - cx), 0.5);
        EXPECT_LE(std::abs(T / scale + base.h / 2.0 - cy), 0.5);
        int opaque = 0;
        for (int v = 0; v < piece.h; ++v)
          for (int u = 0; u < piece.w; ++u) {
            const uint8_t* p = piece.at(u, v);
            if (!p[3]) continue;
            ++opaque;
            const int x = L + u, y = T + v;
            ASSERT_TRUE(x >= 0 && y >= 0 && x < whole.w && y < whole.h);
            uint8_t* q = &rebuilt.px[(static_cast<size_t>(y) * whole.w + x) * 4];
            EXPECT_EQ(q[3], 0) << "two pieces hold " << x << ", " << y;
            std::copy(p, p + 4, q);
            // Nearer another offset than its own: a knob reaching across the straight cut.
            const double px = (x + 0.5) / scale - 80, py = (y + 0.5) / scale - 80;
            const double own = std::hypot(px - c.pos[i]["x"].get<double>(), py - c.pos[i]["y"].get<double>());
            for (size_t j = 0; j < c.pos.size(); ++j)
              if (j != i &&
                  std::hypot(px - c.pos[j]["x"].get<double>(), py - c.pos[j]["y"].get<double>()) < own - 2) {
                ++knobs;
                break;
              }
          }
        EXPECT_GT(opaque, 0) << "piece " << i + 1;
      }
      EXPECT_GT(knobs, 0);
      int differ = 0;
      for (int y = 0; y < whole.h; ++y)
        for (int x = 0; x < whole.w; ++x) {
          const uint8_t *a = whole.at(x, y), *b = rebuilt.at(x, y);
          if (a[3] != b[3] || (a[3] && !std::equal(a, a + 4, b))) ++differ;
        }
      EXPECT_EQ(differ, 0);
    }
  }

  // New offsets cut the pieces again; a piece that would hold nothing fails the run, named.
  table["game"]["two"]["pos"][1] = {{"x", 0}, {"y", 30}};
  table["game"]["bands"]["pos"][2] = {{"x", 500}, {"y", 500}};
  std::ofstream(dir / "resources/t.json") << table.dump();
  EXPECT_NE(runGenerator(dir / "manifest", dir / "out", printed, dir / "resources"), 0);
  EXPECT_NE(printed.find("p/bands/piece_1.png: piece 3 holds no pixel"), std::string::npos) << printed;
  EXPECT_NE(printed.find("8 entries, 2 made"), std::string::npos) << printed;
}
