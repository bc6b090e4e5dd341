#pragma once
// The sampling of a stroke's curve that the two traces and the stroke tool share. Curve
// parameters grow by repeated addition in double precision, exactly as the traces step them, so
// a step of 0.02 gives 50 points (t up to 0.98) and the end point t = 1 is never sampled.

#include <vector>

namespace app::tracing {

struct StrokePoint {
  double x = 0, y = 0;
};

// The Bezier curve of the control points at t (de Casteljau; no points: (0, 0)).
StrokePoint curveAt(const std::vector<StrokePoint>& control, double t);

// A dotted-line stroke's 50 fill dots, at t = 0, 0.02, ..., 0.98.
std::vector<StrokePoint> thoroughDots(const std::vector<StrokePoint>& control);

struct Dash {
  StrokePoint at;
  double angle = 0;  // degrees, of the direction from the previous dash
};
// The guide's dashes: candidates t = 0.03, 0.04, ... while t <= 0.95 (92 of them); a dash stands
// where the curve is more than 12 units from the previous dash (from (0, 0) before the first).
std::vector<Dash> thoroughDashes(const std::vector<StrokePoint>& control);

// A free-hand stroke's samples: t from 0 by `step` while t <= 1.
std::vector<StrokePoint> roughSamples(const std::vector<StrokePoint>& control, double step);

// The sample numbers (from 1) that carry a guide marker: 1, every multiple of `spacing`, and the
// last; the second-to-last is dropped when more than 3 stand and the last two are fewer than
// half a spacing apart.
std::vector<int> roughMarkers(int sampleCount, int spacing);

}  // namespace app::tracing
