/*
 * Builds the quiz tables on first use and hands out references to them. Each of the four list
 * functions keeps its result in a function-local static const vector, so later calls return the
 * same object and callers share data they cannot change. Small helpers turn bare paths and ball
 * offsets into Picture records while a table is being filled. The one pair of matching areas is
 * cheap enough to be made afresh and returned by value.
 */
#include "app/sceneWidgets/Quizzes/QuizContent.hpp"

namespace app::QuizContent {

namespace {
// Only the path is set, so size, scale and offset keep Picture's defaults: 100 by 100, scale 1, at
// 0, 0.
Picture picture(const std::string& path) {
  return {.path = path};
}
// Makes one ball picture for each offset, in the order given. Balls are 50 across, so neighbours
// in a row need offsets more than 50 apart to stay separate: 64 leaves a gap of 14.
std::vector<Picture> balls(std::initializer_list<engine::Point> at) {
  std::vector<Picture> out;
  for (const auto& p : at)
    out.push_back({.path = kBall, .width = kBallSize, .height = kBallSize, .x = p.x, .y = p.y});
  return out;
}
}  // namespace

const std::vector<Colour>& colours() {
  static const std::vector<Colour> list = [] {
    struct Row {
      const char* id;
      engine::Color code;
      // Bare file stems; the folder and extension are added when the row is converted, so
      // "black_level_icon" becomes "assets/colours_game/black_level_icon.png".
      std::vector<const char*> names;
    };
    const Row rows[] = {
        {"black", {0, 0, 0, 1}, {"black_level_icon", "black_umbrella_icon", "black_umbrella_small"}},
        {"blue", {0, 0, 1, 1}, {"blue_bucket_icon", "blue_bucket_small", "blue_level_icon"}},
        {"brown",
         {86 / 255.f, 55 / 255.f, 41 / 255.f, 1},
         {"brown_choclate_icon", "brown_choclate_small", "brown_level_icon"}},
        {"green", {0, 1, 0, 1}, {"green_leaves_icon", "green_leaves_small", "green_level_icon"}},
        {"orange", {1, 130 / 255.f, 0, 1}, {"orange_icon", "orange_level_icon", "orange_small"}},
        {"pink",
         {1, 115 / 255.f, 186 / 255.f, 1},
         {"pink_level_icon", "pink_shirt_icon", "pink_shirt_small"}},
        {"purple",
         {75 / 255.f, 0, 130 / 255.f, 1},
         {"purple_balloon_icon", "purple_balloon_small", "purple_level_icon"}},
        {"red",
         {235 / 255.f, 39 / 255.f, 27 / 255.f, 1},
         {"red_level_icon", "red_rose_icon", "red_rose_small"}},
        {"yellow", {1, 234 / 255.f, 0, 1}, {"yellow_level_icon", "yellow_star_icon", "yellow_star_small"}},
    };
    std::vector<Colour> out;
    // The rows are converted in order and callers count levels by position, so moving a row
    // changes which level its colour belongs to.
    for (const Row& r : rows) {
      Colour c{.colorId = r.id, .soundId = std::string("color_") + r.id, .colorCode = r.code, .objs = {}};
      for (const char* n : r.names)
        c.objs.push_back(picture(std::string("assets/colours_game/") + n + ".png"));
      out.push_back(std::move(c));
    }
    return out;
  }();
  return list;
}

const std::vector<Letter>& letters() {
  static const std::vector<Letter> list = [] {
    // The stems as the pictures are named; "que" and "y" are spelled so.
    const char* stems[] = {"apple",  "ball",     "cat",  "duck", "egg",   "flower", "grapes",
                           "hat",    "icecream", "jug",  "kite", "lion",  "monkey", "nest",
                           "orange", "pencil",   "que",  "rat",  "shirt", "tomato", "umbrella",
                           "vase",   "wall",     "xray", "y",    "zip"};
    std::vector<Letter> out;
    // The bound must match the number of stems, and the stems must stay in alphabetical order
    // because the id comes from the index alone. With i = 2 the id is "c", the stem "cat", the
    // sound "alphabet_c" and the first picture "assets/abc_game/cat_icon.png".
    for (int i = 0; i < 26; ++i) {
      const std::string id(1, static_cast<char>('a' + i)), stem = stems[i];
      out.push_back({.letterId = id,
                     .soundId = "alphabet_" + id,
                     .objName = stem,
                     .objs = {picture("assets/abc_game/" + stem + "_icon.png"),
                              picture("assets/abc_game/" + stem + "_small.png")}});
    }
    return out;
  }();
  return list;
}

// Nothing derives the answer from the picture list, so answerId and the number of offsets have to
// be changed together.
const std::vector<CountQuestion>& countQuestions() {
  static const std::vector<CountQuestion> list = {
      {1, balls({{0, 0}})},
      {2, balls({{-40, 0}, {40, 0}})},
      {3, balls({{-80, 0}, {0, 0}, {80, 0}})},
  };
  return list;
}

const std::vector<Batch>& batches() {
  static const std::vector<Batch> list = [] {
    // The first rectangle is the playable one, the second the red zone, both about the same
    // centre. Here the red zone is 40 wider and 70 taller, so it reaches 20 past each side and 35
    // past the top and bottom.
    const Areas wide{{320, 410, -37, 55}, {360, 480, -37, 55}};
    // Keeps the left edge of wide, since -57 - 140 and -37 - 160 are both -197, but brings the
    // right edge in from 123 to 83.
    const Areas narrow{{280, 410, -57, 55}, {320, 480, -57, 55}};
    // As wide as the first pair but 40 higher in the playable part, which gains 20 at the top and
    // 20 at the bottom.
    const Areas tall{{320, 450, -37, 55}, {360, 510, -37, 55}};
    // The default objsDot suits rows of up to four balls: the leftmost ball at -96 ends at -121,
    // short of -140. In a row of five it sits at -128 and ends at -153, past the default dot, so
    // such entries must pass their own. As above, count has to agree with the offsets by hand.
    auto entry = [](int count, std::vector<Picture> b, engine::Point objsDot = {-140, 16}) {
      return BatchEntry{
          .questionSection = std::move(b), .answerId = count, .numberDot = {46, 16}, .objsDot = objsDot};
    };
    // Up to five balls a row, 64 apart; the group's dot lies further left to stay clear of five.
    const engine::Point far{-170, 16};
    // Up to four balls a row, 64 apart, for the two batches of four rows.
    return std::vector<Batch>{
        {"batch_1",
         {entry(1, balls({{0, 0}})), entry(2, balls({{-32, 0}, {32, 0}})),
          entry(3, balls({{-64, 0}, {0, 0}, {64, 0}})),
          entry(4, balls({{-32, -32}, {32, -32}, {-32, 32}, {32, 32}}))},
         wide},
        {"batch_2",
         {entry(5, balls({{-64, -32}, {0, -32}, {64, -32}, {-32, 22}, {32, 22}})),
          entry(6, balls({{-64, -32}, {0, -32}, {64, -32}, {-64, 32}, {0, 32}, {64, 32}})),
          entry(7, balls({{-96, -32}, {-32, -32}, {32, -32}, {96, -32}, {-64, 22}, {0, 22}, {64, 22}}))},
         wide},
        {"batch_3",
         {entry(
              8,
              balls({{-128, -32}, {-64, -32}, {0, -32}, {64, -32}, {128, -32}, {-64, 32}, {0, 32}, {64, 32}}),
              far),
          entry(9,
                balls({{-128, -32},
                       {-64, -32},
                       {0, -32},
                       {64, -32},
                       {128, -32},
                       {-96, 32},
                       {-32, 32},
                       {32, 32},
                       {96, 32}}),
                far),
          entry(10,
                balls({{-128, -32},
                       {-64, -32},
                       {0, -32},
                       {64, -32},
                       {128, -32},
                       {-128, 32},
                       {-64, 32},
                       {0, 32},
                       {64, 32},
                       {128, 32}}),
                far)},
         narrow},
        {"batch_4",
         {entry(2, balls({{-32, 0}, {32, 0}})), entry(4, balls({{-96, 0}, {-32, 0}, {32, 0}, {96, 0}})),
          entry(6, balls({{-96, -32}, {-32, -32}, {32, -32}, {96, -32}, {-32, 32}, {32, 32}})),
          entry(
              8,
              balls(
                  {{-96, -32}, {-32, -32}, {32, -32}, {96, -32}, {-96, 32}, {-32, 32}, {32, 32}, {96, 32}}))},
         tall},
        {"batch_5",
         {entry(1, balls({{0, 0}})), entry(3, balls({{-64, 0}, {0, 0}, {64, 0}})),
          entry(5, balls({{-96, -32}, {-32, -32}, {32, -32}, {96, -32}, {0, 32}})),
          entry(7, balls({{-96, -32}, {-32, -32}, {32, -32}, {96, -32}, {-64, 32}, {0, 32}, {64, 32}}))},
         tall},
    };
  }();
  return list;
}

// The red zone reaches 20 past the playable area at each side and 30 at the top and bottom. With
// dx 0, both are centred horizontally.
Areas matchingAreas() {
  return {{340, 450, 0, 55}, {380, 510, 0, 55}};
}

}  // namespace app::QuizContent
