#pragma once
// A Bezier curve from its control points, given as a list of x and a list of y values: a single
// curve of degree one less than the number of points (two points give a straight line). It is
// evaluated by de Casteljau's construction in double precision, which stays exact to rounding
// for the twelve points the stroke tables use and for more: any number of points is accepted,
// at a cost that grows with the square of their number.
//
// Usage: auto curve = bezierCurve(xs, ys); BezierPoint p = curve(0.5);

#include <functional>
#include <vector>

namespace engine {

struct BezierPoint {
  double x = 0, y = 0;
};

class Bezier {
 public:
  // Lists of different lengths use the points both give (reported on the console); no points
  // give a curve that stays at (0, 0).
  Bezier(std::vector<double> xs, std::vector<double> ys);
  // The point at t; t is held within 0..1, where the curve runs from the first point to the last.
  BezierPoint at(double t) const;
  BezierPoint operator()(double t) const { return at(t); }
  size_t size() const { return xs_.size(); }

 private:
  std::vector<double> xs_, ys_;
};

// The function from t to the curve's point.
std::function<BezierPoint(double)> bezierCurve(std::vector<double> xs, std::vector<double> ys);

}  // namespace engine
