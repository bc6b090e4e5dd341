// A polyline is stroked without the steps too short to show and with joins only where a turn
// leaves a gap. What it shows must stay what a segment per step with a disc at every point
// showed, to within the odd pixel along the edge.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "engine/files/Files.hpp"
#include "engine/render/Fonts.hpp"
#include "engine/render/Renderer.hpp"

using namespace engine;

namespace {

constexpr int kW = 480, kH = 320;

// The stroke as it was drawn before: a segment per pair of points and a disc at every inner
// point (and at the ends with round joins), in pixels.
void referenceStroke(Renderer& r, const std::vector<Point>& pts, bool closed, float width, const Affine& m,
                     Color c, bool roundJoins) {
  Affine p = r.viewport().toPixels() * m;
  float k = std::sqrt(std::fabs(p.a * p.d - p.b * p.c));
  float half = std::max(0.5f, width * k * 0.5f);
  std::vector<Point> q;
  for (auto& pt : pts) q.push_back(p.apply(pt.x, pt.y));
  if (closed) q.push_back(q.front());
  Affine none = r.viewport().toPixels().inverse();
  auto tri = [&](Point a, Point b, Point d) { r.fillConvex({a, b, d}, none, c, 1, BlendMode::Normal); };
  for (size_t i = 0; i + 1 < q.size(); ++i) {
    Point a = q[i], b = q[i + 1];
    float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-4f) continue;
    float nx = -dy / len * half, ny = dx / len * half;
    Point a1{a.x + nx, a.y + ny}, a2{a.x - nx, a.y - ny}, b1{b.x + nx, b.y + ny}, b2{b.x - nx, b.y - ny};
    tri(a1, b1, b2);
    tri(a1, b2, a2);
  }
  if (roundJoins || half > 1.5f) {
    int segs = std::clamp(static_cast<int>(half), 6, 24);
    for (size_t i = roundJoins ? 0 : 1; i < (roundJoins ? q.size() : q.size() - 1); ++i) {
      Point o = q[i];
      for (int s = 0; s < segs; ++s) {
        float t0 = 6.2831853f * s / segs, t1 = 6.2831853f * (s + 1) / segs;
        tri(o, {o.x + std::cos(t0) * half, o.y + std::sin(t0) * half},
            {o.x + std::cos(t1) * half, o.y + std::sin(t1) * half});
      }
    }
  }
}

struct Target {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ~Target() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  bool painted(int x, int y) const {
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    return (row[x] & 0xffffff) != 0xffffff;
  }
};

// A finger's line: a point and another a hundredth of a unit beyond it on every move.
std::vector<Point> withHundredths(const std::vector<Point>& moves) {
  std::vector<Point> out;
  for (Point p : moves) {
    out.push_back(p);
    out.push_back({p.x + 0.01f, p.y + 0.01f});
  }
  return out;
}

}  // namespace

TEST(Polyline, StrokesLookAsASegmentPerStepWithADiscAtEveryPoint) {
  Files files{{}, {}};
  Fonts fonts(files);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> jitter(-1, 1), stride(0.05f, 3);

  std::vector<Point> zigzag, spiral, drag, reversal, square;
  for (int i = 0; i < 60; ++i)
    zigzag.push_back({20 + std::fmod(i * 7.0f, 160.0f), 150 + (i % 2 ? 12.f : -12.f)});
  for (int i = 0; i < 900; ++i) {
    float t = i * 0.02f;
    spiral.push_back({240 + std::cos(t) * (20 + 5 * t), 160 + std::sin(t) * (20 + 5 * t)});
  }
  Point at{40, 60};
  for (int i = 0; i < 400; ++i) {
    at = {at.x + stride(rng), at.y + jitter(rng) * 2};
    drag.push_back(at);
  }
  reversal = {{100, 100}, {300, 100}, {120, 101}, {300, 240}, {300, 240.3f}, {60, 240}};
  square = {{80, 60}, {400, 60}, {400, 260}, {80, 260}};

  struct Case {
    const char* what;
    std::vector<Point> points;
    bool closed;
    float width;
    float scale;  // pixels per unit
    bool roundJoins;
  };
  const Case cases[] = {
      {"a line drawn between two answers", withHundredths(zigzag), false, 8, 1.125f, false},
      {"a slow spiral of sub-pixel steps", spiral, false, 10, 1, false},
      {"a finger's uneven drag", withHundredths(drag), false, 16, 1, false},
      {"reversals and a repeated point", reversal, false, 12, 1, false},
      {"a closed outline", square, true, 6, 1, false},
      {"a thin line, which has no joins", withHundredths(zigzag), false, 2, 1, false},
      {"round joins and ends", withHundredths(zigzag), false, 20, 1.5f, true},
      {"a drag at half a pixel per unit", withHundredths(drag), false, 24, 0.5f, true},
  };
  for (const Case& c : cases) {
    Target now, before;
    for (Target* t : {&now, &before}) {
      Renderer r(t->sdl, files, fonts);
      r.setViewport(Viewport{c.scale, 0, 0});
      r.beginFrame(Color{1, 1, 1, 1});
      if (t == &now)
        r.strokePolyline(c.points, c.closed, c.width, Affine{}, Color{0.1f, 0.2f, 0.6f, 1}, 1,
                         BlendMode::Normal, c.roundJoins);
      else
        referenceStroke(r, c.points, c.closed, c.width, Affine{}, Color{0.1f, 0.2f, 0.6f, 1}, c.roundJoins);
      r.endFrame();
    }
    long paintedPixels = 0, differ = 0, inside = 0;
    for (int y = 2; y + 2 < kH; ++y)
      for (int x = 2; x + 2 < kW; ++x) {
        const bool was = before.painted(x, y);
        paintedPixels += was;
        if (was == now.painted(x, y)) continue;
        ++differ;
        // A pixel that differs must lie on the old stroke's edge, within a pixel of it: a hole
        // or a blob would not.
        bool edge = false;
        for (int dy = -2; dy <= 2 && !edge; ++dy)
          for (int dx = -2; dx <= 2 && !edge; ++dx) edge = before.painted(x + dx, y + dy) != was;
        inside += !edge;
      }
    ASSERT_GT(paintedPixels, 200) << c.what;
    EXPECT_EQ(inside, 0) << c.what;
    EXPECT_LE(double(differ) / paintedPixels, 0.01) << c.what << ": " << differ << " of " << paintedPixels;
  }
}
