// The stroke geometry the two traces share, and the content check of the tracing tables: the
// stroke tool writes the committed tables byte for byte, every offered level has strokes to draw,
// the fixed rows hold, and each character's two forms start at nearly the same place.

#include <gtest/gtest.h>

#include <cmath>

#include "app/Tracing/Data/StrokeTable.hpp"
#include "app/Tracing/StrokeGeometry.hpp"
#include "app/game/GamePlayPrmsTable.hpp"
#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

using app::tracing::StrokePoint;
using app::tracing::StrokeTable;

namespace {

// Parsing without the no-exceptions flag means malformed text throws, so the calling test fails
// there instead of going on with a discarded value.
nlohmann::json readJson(const std::filesystem::path& p) {
  return nlohmann::json::parse(testsupport::readText(p));
}

// The name does double duty: it is the path below resources and also the label handed to the
// table, as "test table" is further down.
StrokeTable committed(const char* name) {
  return StrokeTable(readJson(std::filesystem::path(PIMBOLO_SOURCE_DIR) / "resources" / name), name);
}

}  // namespace

TEST(StrokeGeometry, DigitOneDotsDashesMarkersAndSampleCounts) {
  // The stroke is 296 units long, and 50 dots split it into steps of 296 / 50 = 5.92. The first
  // dot sits on the start and the last at 34 + 49 * 5.92 = 324.08, one step short of the end at
  // 330.
  const std::vector<StrokePoint> one{{300, 34}, {300, 330}};
  auto dots = app::tracing::thoroughDots(one);
  ASSERT_EQ(dots.size(), 50u);
  EXPECT_DOUBLE_EQ(dots.front().y, 34);
  EXPECT_NEAR(dots.back().y, 324.08, 1e-9);
  EXPECT_NEAR(dots[1].y - dots[0].y, 5.92, 1e-9);

  // As shares of the 296 units, the dashes begin at 0.03 (8.88, so y = 42.88) and follow every
  // 0.05 (14.8). The 19th is at 0.03 + 18 * 0.05 = 0.93, which gives y = 309.28.
  auto dashes = app::tracing::thoroughDashes(one);
  ASSERT_EQ(dashes.size(), 19u);
  EXPECT_NEAR(dashes.front().at.y, 42.88, 1e-9);  // the start marker's place
  EXPECT_NEAR(dashes.back().at.y, 309.28, 1e-9);  // the arrowhead's
  EXPECT_NEAR(dashes[1].at.y - dashes[0].at.y, 14.8, 1e-9);
  EXPECT_NEAR(dashes.back().angle, 90, 1e-9);  // pointing down
  for (const auto& d : dashes) EXPECT_DOUBLE_EQ(d.at.x, 300);

  struct Case {
    double step;
    size_t samples;
    double lastT;
  };
  for (Case c :
       {Case{0.01, 100, 0.99}, {0.02, 50, 0.98}, {0.03, 34, 0.99}, {0.038, 27, 0.988}, {0.04, 25, 0.96}}) {
    auto s = app::tracing::roughSamples({{0, 0}, {1000, 0}}, c.step);
    EXPECT_EQ(s.size(), c.samples) << c.step;
    EXPECT_NEAR(s.back().x, 1000 * c.lastT, 1e-6) << c.step;
  }

  auto free = app::tracing::roughSamples({{260, 74}, {260, 350}}, 0.02);
  ASSERT_EQ(free.size(), 50u);
  EXPECT_NEAR(free.back().y, 344.48, 1e-9);
  // Markers are sample numbers counted from 1: the first, each multiple of the spacing, and the
  // last. Here 50 is both a multiple and the last, and must appear only once.
  EXPECT_EQ(app::tracing::roughMarkers(50, 10), (std::vector<int>{1, 10, 20, 30, 40, 50}));
  // Thinning: 96 stands only 4 samples before the last, less than half of 12.
  auto thinned = app::tracing::roughMarkers(100, 12);
  EXPECT_EQ(thinned, (std::vector<int>{1, 12, 24, 36, 48, 60, 72, 84, 100}));
  // No multiple of 10 fits in 3 samples. The first marker stays although the last is only 2 away,
  // less than half the spacing, so thinning must not remove it.
  EXPECT_EQ(app::tracing::roughMarkers(3, 10), (std::vector<int>{1, 3}));  // too few to thin
}

TEST(StrokeTables, BadStrokesAreLeftOutAndMissingKeysGiveEmptyLists) {
  StrokeTable t(nlohmann::json::parse(R"({"level_1": {"thoroughFillPoints": [
      {"points": [[1, 2]]}, {"points": [[1, "x"], [2, 3]]}, {"points": [[0, 0], [10, 0]], "radius": 40}],
      "roughFillPoints": {"bezierPrms": [{"points": [[0, 0], [5, 5]], "increament": 0}], "lineWidth": 21}}})"),
                "test table");
  auto th = t.thorough("level_1", "numberThorough");
  // The single-point stroke and the one with a text coordinate are dropped. The radius of 40 below
  // shows that the survivor is the third, so one bad stroke does not cost the level its good ones.
  ASSERT_EQ(th.size(), 1u);
  EXPECT_EQ(th[0].radius, 40);
  auto r = t.rough("level_1", "numberRough");
  ASSERT_EQ(r.bezierPrms.size(), 1u);
  EXPECT_EQ(r.bezierPrms[0].increament, 0.01);  // a step of 0 would never reach the end
  EXPECT_EQ(r.lineWidth, 21);
  EXPECT_TRUE(t.thorough("level_9", "numberThorough").empty());
  // level_1 does hold thorough strokes, but under the key the number form reads. The form id must
  // select the key, with no fallback to another form's list.
  EXPECT_TRUE(t.thorough("level_1", "capitalLetterThorough").empty());
  // A root that is not an object must also give empty lists rather than throw.
  EXPECT_TRUE(StrokeTable(nlohmann::json::array()).rough("level_1", "numberRough").bezierPrms.empty());
}

TEST(TracingContent, TheToolWritesTheCommittedTables) {
  testsupport::TempDir out;
  auto run = testsupport::runProgram({PIMBOLO_STROKES, "--plan",
                                      std::string(PIMBOLO_SOURCE_DIR) + "/tools/strokes/plan.json", "--out",
                                      out.path()});
  // Stops here on failure, with the tool's own error text, because the comparisons below need the
  // files it writes.
  ASSERT_EQ(run.status, 0) << run.errors;
  for (const char* name : {"Trace123Points.json", "TraceABCPoints.json"}) {
    // The texts are compared, not the parsed JSON, so key order, spacing and number format count
    // too. A change to the plan or the tool has to come with regenerated tables.
    EXPECT_EQ(
        testsupport::readText(out / name),
        testsupport::readText(std::filesystem::path(PIMBOLO_SOURCE_DIR) / "resources/Tracing/Data" / name))
        << name << " is not what tools/strokes writes from its plan";
  }
}

TEST(TracingContent, EveryLevelHasStrokesAndTheFixedRowsHold) {
  StrokeTable digits = committed(StrokeTable::kTrace123Points),
              letters = committed(StrokeTable::kTraceABCPoints);
  app::GamePlayPrmsTable prms(readJson(std::filesystem::path(PIMBOLO_SOURCE_DIR) /
                                       "resources/sceneWidgets/TracingGamePlayPrms.json"));
  struct Activity {
    const char* id;
    int levels;
    // Points at the local tables above, which outlive the list of activities.
    const StrokeTable* table;
    std::vector<std::pair<const char*, const char*>> forms;  // thorough id, free-hand id
  };
  const Activity activities[] = {
      {"123_trace_game", 10, &digits, {{"numberThorough", "numberRough"}}},
      {"abc_trace_game",
       26,
       &letters,
       {{"capitalLetterThorough", "capitalLetterRough"}, {"smallLetterThorough", "smallLetterRough"}}}};
  for (const Activity& a : activities) {
    for (int k = 1; k <= a.levels; ++k) {
      const std::string level = "level_" + std::to_string(k);
      EXPECT_FALSE(prms.row(a.id, level).empty()) << a.id << " " << level;
      EXPECT_FALSE(app::GamePlayPrmsTable::text(prms.row(a.id, level), "soundId").empty());
      for (auto [tid, rid] : a.forms) {
        auto th = a.table->thorough(level, tid);
        auto ro = a.table->rough(level, rid);
        ASSERT_FALSE(th.empty()) << a.id << " " << level << " " << tid;
        // Fatal on purpose: the loop below is bounded by the thorough strokes but indexes the
        // free-hand ones with the same number.
        ASSERT_EQ(th.size(), ro.bezierPrms.size()) << a.id << " " << level << " " << tid;
        for (size_t s = 0; s < th.size(); ++s) {
          EXPECT_GE(th[s].points.size(), 2u);
          EXPECT_GE(ro.bezierPrms[s].points.size(), 2u);
          // Board positions: thorough (x - 285, y - 180), free-hand (x - 250, y - 210).
          StrokePoint t0 = th[s].points.front(), r0 = ro.bezierPrms[s].points.front();
          // Both starts are moved into board coordinates before they are compared. For the digit
          // 1, (300, 34) becomes (15, -146) and (260, 74) becomes (10, -136), about 11.2 apart and
          // within the limit of 20.
          double d = std::hypot((t0.x - 285) - (r0.x - 250), (t0.y - 180) - (r0.y - 210));
          EXPECT_LE(d, 20) << a.id << " " << level << " " << tid << " stroke " << s + 1;
          // The limits here and for the spacing are reached by the fixed rows below: radius 23 in
          // the letter a and 55 in the digit 1, spacing 7 in the digit 6 and 18 in the digit 4.
          EXPECT_GE(th[s].radius, 23);
          EXPECT_LE(th[s].radius, 55);
          EXPECT_GE(ro.bezierPrms[s].indicationDifference, 7);
          EXPECT_LE(ro.bezierPrms[s].indicationDifference, 18);
        }
      }
    }
  }

  // The digit rows: points and radius per thorough stroke; points, step and spacing per free-hand stroke.
  struct Th {
    size_t points;
    double radius;
  };
  struct Ro {
    size_t points;
    double step;
    int spacing;
  };
  // Row 0 is the digit 0, which is level_1. The two forms of a stroke may differ in point count,
  // as in the digit 3 with 5 and 7 against 8 and 8, but each row needs equally many strokes on
  // both sides.
  const std::vector<std::pair<std::vector<Th>, std::vector<Ro>>> digitRows = {
      {{{11, 40}}, {{11, 0.01, 8}}},
      {{{2, 55}}, {{2, 0.02, 10}}},
      {{{12, 35}, {2, 35}}, {{12, 0.01, 10}, {2, 0.038, 10}}},
      {{{5, 32}, {7, 32}}, {{8, 0.01, 12}, {8, 0.01, 12}}},
      {{{2, 27}, {2, 27}, {2, 34}}, {{2, 0.02, 18}, {2, 0.03, 12}, {2, 0.02, 18}}},
      {{{2, 26}, {7, 32}, {2, 26}}, {{2, 0.03, 18}, {8, 0.02, 8}, {2, 0.04, 18}}},
      {{{9, 35}}, {{10, 0.01, 7}}},
      {{{2, 28}, {2, 28}}, {{2, 0.03, 14}, {2, 0.02, 18}}},
      {{{9, 30}, {10, 32}}, {{10, 0.01, 12}, {10, 0.01, 12}}},
      {{{8, 30}, {2, 34}}, {{8, 0.01, 12}, {2, 0.02, 14}}},
  };
  for (size_t d = 0; d < digitRows.size(); ++d) {
    const std::string level = "level_" + std::to_string(d + 1);
    auto th = digits.thorough(level, "numberThorough");
    auto ro = digits.rough(level, "numberRough");
    ASSERT_EQ(th.size(), digitRows[d].first.size()) << level;
    ASSERT_EQ(ro.bezierPrms.size(), digitRows[d].second.size()) << level;
    EXPECT_EQ(ro.lineWidth, 30);
    for (size_t s = 0; s < th.size(); ++s) {
      EXPECT_EQ(th[s].points.size(), digitRows[d].first[s].points) << level << " stroke " << s + 1;
      EXPECT_EQ(th[s].radius, digitRows[d].first[s].radius) << level << " stroke " << s + 1;
      EXPECT_EQ(ro.bezierPrms[s].points.size(), digitRows[d].second[s].points)
          << level << " stroke " << s + 1;
      // Exact equality works because a decimal such as 0.038 becomes the same double when read
      // from the table and when compiled here. A step obtained by arithmetic would need a
      // tolerance.
      EXPECT_EQ(ro.bezierPrms[s].increament, digitRows[d].second[s].step) << level << " stroke " << s + 1;
      EXPECT_EQ(ro.bezierPrms[s].indicationDifference, digitRows[d].second[s].spacing) << level;
    }
  }
  // The digit 1 and 2 exactly, the digit 0's free-hand ends.
  auto one = digits.thorough("level_2", "numberThorough");
  EXPECT_EQ(one[0].points.front().x, 300);
  EXPECT_EQ(one[0].points.front().y, 34);
  EXPECT_EQ(one[0].points.back().y, 330);
  auto oneFree = digits.rough("level_2", "numberRough").bezierPrms[0].points;
  EXPECT_EQ(oneFree.front().x, 260);
  EXPECT_EQ(oneFree.front().y, 74);
  EXPECT_EQ(oneFree.back().y, 350);
  auto two = digits.thorough("level_3", "numberThorough");
  // Indexes count from 0, so this is the fifth point of the first stroke.
  EXPECT_EQ(two[0].points[4].x, 435);
  EXPECT_EQ(two[0].points[4].y, 107);
  EXPECT_EQ(two[1].points.back().x, 350);
  auto twoFree = digits.rough("level_3", "numberRough").bezierPrms;
  EXPECT_EQ(twoFree[0].points[11].x, 191);
  EXPECT_EQ(twoFree[1].points.back().x, 310);
  auto zero = digits.rough("level_1", "numberRough").bezierPrms[0].points;
  // The first and last points coincide, so the free-hand 0 is a closed loop.
  EXPECT_EQ(zero.front().x, 250);
  EXPECT_EQ(zero.front().y, 90);
  EXPECT_EQ(zero.back().x, 250);
  EXPECT_EQ(zero.back().y, 90);

  // A, a, B, b.
  struct LetterForm {
    const char* level;
    const char* thoroughId;
    const char* roughId;
    std::vector<Th> th;
    std::vector<Ro> ro;
    // One width serves the whole free-hand form, not each stroke: 30 for both capitals, 20 for a
    // and 21 for b.
    double lineWidth;
  };
  const LetterForm letterRows[] = {
      {"level_1",
       "capitalLetterThorough",
       "capitalLetterRough",
       {{2, 28}, {2, 28}, {2, 28}},
       {{2, 0.02, 10}, {2, 0.02, 10}, {2, 0.04, 10}},
       30},
      {"level_1",
       "smallLetterThorough",
       "smallLetterRough",
       {{6, 23}, {2, 24}},
       {{6, 0.02, 10}, {2, 0.03, 10}},
       20},
      {"level_2",
       "capitalLetterThorough",
       "capitalLetterRough",
       {{2, 28}, {8, 29}, {8, 29}},
       {{2, 0.02, 12}, {8, 0.01, 16}, {9, 0.01, 16}},
       30},
      {"level_2",
       "smallLetterThorough",
       "smallLetterRough",
       {{6, 24}, {2, 24}},
       {{6, 0.02, 10}, {2, 0.03, 10}},
       21},
  };
  for (const LetterForm& f : letterRows) {
    auto th = letters.thorough(f.level, f.thoroughId);
    auto ro = letters.rough(f.level, f.roughId);
    // Only the thorough count is checked here. The free-hand count already matches it, since the
    // loop over the activities ends the test when the two differ.
    ASSERT_EQ(th.size(), f.th.size()) << f.level << " " << f.thoroughId;
    EXPECT_EQ(ro.lineWidth, f.lineWidth) << f.level << " " << f.roughId;
    for (size_t s = 0; s < th.size(); ++s) {
      EXPECT_EQ(th[s].points.size(), f.th[s].points) << f.level << " " << f.thoroughId << " " << s + 1;
      EXPECT_EQ(th[s].radius, f.th[s].radius) << f.level << " " << f.thoroughId << " " << s + 1;
      EXPECT_EQ(ro.bezierPrms[s].points.size(), f.ro[s].points)
          << f.level << " " << f.roughId << " " << s + 1;
      EXPECT_EQ(ro.bezierPrms[s].increament, f.ro[s].step) << f.level << " " << f.roughId << " " << s + 1;
      EXPECT_EQ(ro.bezierPrms[s].indicationDifference, f.ro[s].spacing) << f.level << " " << f.roughId;
    }
  }
}
