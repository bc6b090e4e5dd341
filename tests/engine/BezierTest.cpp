#include <gtest/gtest.h>

#include "engine/math/Bezier.hpp"

using namespace engine;

namespace {
struct Case {
  const char* what;
  std::vector<double> xs, ys;
  double t;
  double x, y;  // worked out by hand from the Bernstein form
};
}  // namespace

TEST(Bezier, PointsAgainstHandComputedValues) {
  // The digit 2's first stroke: twelve control points, a curve of degree 11.
  const std::vector<double> xs12 = {214, 245, 297, 344, 435, 352, 320, 240, 220, 223, 196, 231};
  const std::vector<double> ys12 = {108, 30, 32, 44, 107, 165, 194, 213, 251, 277, 305, 310};
  const Case cases[] = {
      {"line, start", {0, 10}, {0, 20}, 0, 0, 0},
      {"line, middle", {0, 10}, {0, 20}, 0.5, 5, 10},
      {"line, quarter", {0, 10}, {0, 20}, 0.25, 2.5, 5},
      {"line, end", {0, 10}, {0, 20}, 1, 10, 20},
      {"quadratic, middle", {0, 10, 20}, {0, 20, 0}, 0.5, 10, 10},
      {"quadratic, quarter", {0, 10, 20}, {0, 20, 0}, 0.25, 5, 7.5},
      {"cubic, start", {0, 0, 30, 30}, {0, 30, 30, 0}, 0, 0, 0},
      {"cubic, middle", {0, 0, 30, 30}, {0, 30, 30, 0}, 0.5, 15, 22.5},
      {"cubic, end", {0, 0, 30, 30}, {0, 30, 30, 0}, 1, 30, 0},
      {"12 points, start", xs12, ys12, 0, 214, 108},
      {"12 points, middle", xs12, ys12, 0.5, 330085.0 / 1024, 341231.0 / 2048},
      {"12 points, quarter", xs12, ys12, 0.25, 42715779.0 / 131072, 282426415.0 / 4194304},
      {"12 points, end", xs12, ys12, 1, 231, 310},
  };
  for (const auto& c : cases) {
    auto curve = bezierCurve(c.xs, c.ys);
    BezierPoint p = curve(c.t);
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.what;
    EXPECT_NEAR(p.y, c.y, 1e-9) << c.what;
  }
}

TEST(Bezier, OddInput) {
  // One point: the curve stays there.
  EXPECT_DOUBLE_EQ(Bezier({7}, {9}).at(0.3).x, 7);
  // No points: the origin, and no crash.
  EXPECT_DOUBLE_EQ(Bezier({}, {}).at(0.5).y, 0);
  // Lists of different lengths use the points both give.
  Bezier uneven({0, 10, 99}, {0, 20});
  EXPECT_EQ(uneven.size(), 2u);
  EXPECT_DOUBLE_EQ(uneven.at(0.5).x, 5);
  // t outside 0..1 is held at the ends rather than extrapolated.
  Bezier line({0, 10}, {0, 20});
  EXPECT_DOUBLE_EQ(line.at(1.04).x, 10);
  EXPECT_DOUBLE_EQ(line.at(-0.5).y, 0);
  // More than twelve points still evaluate: twenty points on a line stay on it.
  std::vector<double> xs, ys;
  for (int i = 0; i < 20; ++i) {
    xs.push_back(i);
    ys.push_back(2 * i);
  }
  BezierPoint p = Bezier(xs, ys).at(0.5);
  EXPECT_NEAR(p.x, 9.5, 1e-9);
  EXPECT_NEAR(p.y, 19, 1e-9);
}
