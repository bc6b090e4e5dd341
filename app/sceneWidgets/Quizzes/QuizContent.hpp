#pragma once
// The constant content of the developer tools' six quiz screens: the nine colours and the 26
// letters with their pictures (shared by the tap quizzes and the line-matching quizzes), the tap
// counting quiz's three questions, and the line-matching counting screen's five batches with the
// areas each batch is drawn in.

#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"

namespace app::QuizContent {

constexpr const char* kBall = "assets/123_game/ball.png";
constexpr float kBallSize = 50;

struct Picture {
  std::string path;
  float width = 100, height = 100;  // units
  float scale = 1;
  float x = 0, y = 0;  // offset inside a picture group (the counting balls)
};

struct Colour {
  std::string colorId;  // "black"
  std::string soundId;  // "color_black" (the quizzes play no sound)
  engine::Color colorCode;
  std::vector<Picture> objs;  // three, under "assets/colours_game/"
};

struct Letter {
  std::string letterId;       // "a"
  std::string soundId;        // "alphabet_a" (no sound is played)
  std::string objName;        // the pictures' word: "apple"
  std::vector<Picture> objs;  // "assets/abc_game/<stem>_icon.png" and "..._small.png"
};

// level_1 .. level_9, black first.
const std::vector<Colour>& colours();
// level_1 .. level_26, a to z.
const std::vector<Letter>& letters();

// The tap counting quiz's questions: one, two and three balls in a row, 80 apart around the
// group's centre.
struct CountQuestion {
  int answerId = 0;
  std::vector<Picture> balls;
};
const std::vector<CountQuestion>& countQuestions();

// A rectangle by its size and its centre's offset from the content centre (`_w`, `_h`).
struct Area {
  float width = 0, height = 0, dx = 0, dy = 0;
};
struct Areas {
  Area playableRect, redzoneRect;
};

// One row of a counting batch: the balls (offsets inside their group), the count, and where the
// number's dot and the ball group's dot lie from the number and from the group's centre.
struct BatchEntry {
  std::vector<Picture> questionSection;
  int answerId = 0;
  engine::Point numberDot{46, 16}, objsDot{-140, 16};
};
struct Batch {
  std::string id;  // "batch_1"
  std::vector<BatchEntry> entries;
  Areas areas;
};
// batch_1 .. batch_5, played in that order.
const std::vector<Batch>& batches();
// The letter and colour boards' one pair of areas.
Areas matchingAreas();

}  // namespace app::QuizContent
