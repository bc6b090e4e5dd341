/*
 * Turns a stroke's control points into the points, dashes and marker numbers that a trace works
 * with. The samplers step t and call curveAt for each value, while roughMarkers deals in sample
 * numbers alone and does not see the curve.
 */
#include "app/Tracing/StrokeGeometry.hpp"

#include <cmath>

namespace app::tracing {

StrokePoint curveAt(const std::vector<StrokePoint>& control, double t) {
  if (control.empty()) return {};
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  std::vector<StrokePoint> p = control;
  // Each pass blends p[i] with the still unchanged p[i + 1], so i has to rise for the folding to
  // work in place.
  for (size_t n = p.size(); n > 1; --n)
    for (size_t i = 0; i + 1 < n; ++i)
      p[i] = {p[i].x + (p[i + 1].x - p[i].x) * t, p[i].y + (p[i + 1].y - p[i].y) * t};
  return p[0];
}

std::vector<StrokePoint> thoroughDots(const std::vector<StrokePoint>& control) {
  std::vector<StrokePoint> dots;
  for (double t = 0; t <= 1; t += 0.02) dots.push_back(curveAt(control, t));
  return dots;
}

std::vector<Dash> thoroughDashes(const std::vector<StrokePoint>& control) {
  std::vector<Dash> dashes;
  StrokePoint q{0, 0};
  for (double t = 0.03; t <= 0.95; t += 0.01) {
    StrokePoint p = curveAt(control, t);
    double dx = p.x - q.x, dy = p.y - q.y;
    // A rejected candidate leaves q as it is, so the distance grows from the last dash kept.
    if (std::hypot(dx, dy) <= 12) continue;
    dashes.push_back({p, std::atan2(dy, dx) * 180.0 / 3.14159265358979323846});
    q = p;
  }
  return dashes;
}

std::vector<StrokePoint> roughSamples(const std::vector<StrokePoint>& control, double step) {
  std::vector<StrokePoint> samples;
  // Written as a negation so that NaN is caught too; a step of zero or less would never carry t
  // past 1.
  if (!(step > 0)) step = 0.01;
  for (double t = 0; t <= 1; t += step) samples.push_back(curveAt(control, t));
  return samples;
}

std::vector<int> roughMarkers(int sampleCount, int spacing) {
  std::vector<int> markers;
  if (spacing <= 0) spacing = 10;
  for (int k = 1; k <= sampleCount; ++k)
    if (k == 1 || k % spacing == 0 || k == sampleCount) markers.push_back(k);
  // With 42 samples and a spacing of 10 the list is 1, 10, 20, 30, 40, 42; 2 * (42 - 40) = 4 is
  // below 10, so 40 goes and 42 stays.
  if (markers.size() > 3 && 2 * (markers[markers.size() - 1] - markers[markers.size() - 2]) < spacing)
    markers.erase(markers.end() - 2);
  return markers;
}

}  // namespace app::tracing
