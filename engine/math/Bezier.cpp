/*
 * Evaluates a Bezier curve of any degree by repeated interpolation between neighbouring points, on
 * copies of the control points, so a curve can be evaluated any number of times.
 */
#include "engine/math/Bezier.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

Bezier::Bezier(std::vector<double> xs, std::vector<double> ys) : xs_(std::move(xs)), ys_(std::move(ys)) {
  if (xs_.size() != ys_.size()) {
    std::fprintf(stderr, "bezier: %zu x values but %zu y values; using the first %zu points\n", xs_.size(),
                 ys_.size(), std::min(xs_.size(), ys_.size()));
    size_t n = std::min(xs_.size(), ys_.size());
    xs_.resize(n);
    ys_.resize(n);
  }
}

BezierPoint Bezier::at(double t) const {
  const size_t n = xs_.size();
  if (n == 0) return {};
  // Tested first, since clamp would let NaN through.
  if (std::isnan(t)) t = 0;
  t = std::clamp(t, 0.0, 1.0);
  // The curve passes through its end points exactly; no rounding at the ends.
  if (t == 0.0) return {xs_.front(), ys_.front()};
  if (t == 1.0) return {xs_.back(), ys_.back()};
  std::vector<double> x = xs_, y = ys_;
  const double u = 1.0 - t;
  for (size_t level = n - 1; level > 0; --level) {
    for (size_t i = 0; i < level; ++i) {
      // Overwriting in place works because i rises: point i + 1 still holds the previous level's
      // value. For x values 0, 10, 20 at t = 0.5, the first level gives 5 and 15, the second 10.
      x[i] = u * x[i] + t * x[i + 1];
      y[i] = u * y[i] + t * y[i + 1];
    }
  }
  return {x[0], y[0]};
}

std::function<BezierPoint(double)> bezierCurve(std::vector<double> xs, std::vector<double> ys) {
  Bezier b(std::move(xs), std::move(ys));
  return [b = std::move(b)](double t) { return b.at(t); };
}

}  // namespace engine
