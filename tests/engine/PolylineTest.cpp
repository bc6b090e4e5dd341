// A polyline is stroked without the steps too short to show and with joins only where a turn
// leaves a gap. What it shows must stay what a segment per step with a disc at every point
// showed, to within the odd pixel along the edge. A line that grows frame after frame is drawn
// from a layer that keeps what is already drawn: its frames must show what drawing the whole
// line each time shows.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"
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
  Uint32 at(int x, int y) const {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                           y * surface->pitch)[x];
  }
};

// The pixels of two targets that differ.
long differing(const Target& a, const Target& b) {
  long n = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) n += a.at(x, y) != b.at(x, y);
  return n;
}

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

namespace {

// The lines a finger draws, as the tests below grow them.
struct GrowingCase {
  const char* what;
  std::vector<Point> points;
  float width;
  float scale;
  bool roundJoins;
  size_t perFrame;  // points added each frame
  Color colour;
  size_t recolourEvery = 0;  // frames between changes of colour (red and white), 0: none
  size_t moveAt = 0;         // the frame from which the line is drawn elsewhere, 0: never
};

std::vector<GrowingCase> growingCases() {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> jitter(-1, 1), stride(0.05f, 3);
  std::vector<Point> zigzag, drag, spiral, loops, still, reversals;
  for (int i = 0; i < 240; ++i)
    zigzag.push_back({20 + std::fmod(i * 7.0f, 160.0f), 150 + (i % 2 ? 12.f : -12.f)});
  Point at{40, 60};
  for (int i = 0; i < 300; ++i) {
    at = {at.x + stride(rng), at.y + jitter(rng) * 2};
    drag.push_back(at);
  }
  for (int i = 0; i < 600; ++i) {
    float t = i * 0.02f;
    spiral.push_back({240 + std::cos(t) * (20 + 5 * t), 160 + std::sin(t) * (20 + 5 * t)});
  }
  // Round and round the same circle: the end keeps passing the points drawn before.
  for (int i = 0; i < 400; ++i) {
    float t = i * 0.05f;
    loops.push_back({240 + std::cos(t) * 40, 160 + std::sin(t) * 40});
  }
  // A finger held still, trembling within a radius, then moving off and back to where it was.
  for (int i = 0; i < 150; ++i) still.push_back({200 + jitter(rng) * 3, 120 + jitter(rng) * 3});
  for (int i = 0; i < 60; ++i) still.push_back({200 + i * 2.f, 120 + i * 1.f});
  for (int i = 0; i < 60; ++i) still.push_back({320 - i * 2.f, 180 - i * 1.f});
  for (int i = 0; i < 200; ++i) {
    float x = (i / 20) % 2 ? 400 - (i % 20) * 15.f : 100 + (i % 20) * 15.f;
    reversals.push_back({x, 80 + i * 0.8f});
  }
  const Color red{1, 0, 0, 1}, blue{0.1f, 0.2f, 0.6f, 1};
  return {
      {"the line drawn between two answers, red and white by turns", withHundredths(zigzag), 8, 1.125f, false,
       2, red, 40},
      {"a finger's uneven drag", withHundredths(drag), 16, 1, false, 2, blue},
      {"a slow spiral of sub-pixel steps", spiral, 10, 1, false, 5, blue},
      {"round and round one circle", loops, 12, 1, false, 1, blue},
      {"a finger held still, then moved away and back", withHundredths(still), 12, 1, false, 2, blue},
      {"back and forth across the screen", reversals, 6, 1, false, 3, blue},
      {"round joins and ends", withHundredths(zigzag), 20, 1.5f, true, 6, blue},
      {"a thin line, which has no joins", drag, 2, 1, false, 1, blue},
      {"a line that moves while it grows", withHundredths(zigzag), 8, 1, false, 4, blue, 0, 30},
      {"a translucent line, drawn whole each time", withHundredths(drag), 12, 1, false, 4,
       Color{0.1f, 0.2f, 0.6f, 0.5f}},
  };
}

}  // namespace

TEST(Polyline, AGrowingLineShowsWhatDrawingItWholeShows) {
  Files files{{}, {}};
  Fonts fonts(files);
  for (const GrowingCase& c : growingCases()) {
    Target grown, whole;
    Renderer rg(grown.sdl, files, fonts), rw(whole.sdl, files, fonts);
    for (Renderer* r : {&rg, &rw}) r->setViewport(Viewport{c.scale, 0, 0});
    std::vector<Point> line(c.points.begin(), c.points.begin() + 2);
    size_t frame = 0, framesWithALayer = 0;
    long worst = 0;
    size_t worstFrame = 0;
    while (true) {
      ++frame;
      Color colour = c.colour;
      if (c.recolourEvery && (frame / c.recolourEvery) % 2) colour = Color{1, 1, 1, 1};
      const Affine m = c.moveAt && frame >= c.moveAt ? Affine::translate(13.5f, 7.25f) : Affine{};
      for (Target* t : {&grown, &whole}) {
        Renderer& r = t == &grown ? rg : rw;
        r.beginFrame(Color{0.3f, 0.7f, 0.4f, 1});
        if (t == &grown)
          r.strokeGrowingPolyline(1, line, c.width, m, colour, 1, BlendMode::Normal, c.roundJoins);
        else
          r.strokePolyline(line, false, c.width, m, colour, 1, BlendMode::Normal, c.roundJoins);
        r.endFrame();
      }
      framesWithALayer += rg.textureBytes() > 0;
      const long d = differing(grown, whole);
      if (d > worst) worst = d, worstFrame = frame;
      if (line.size() == c.points.size()) break;
      line.insert(line.end(), c.points.begin() + long(line.size()),
                  c.points.begin() + long(std::min(c.points.size(), line.size() + c.perFrame)));
    }
    EXPECT_EQ(worst, 0) << c.what << ": " << worst << " pixels differ in frame " << worstFrame;
    if (c.colour.a < 1)
      EXPECT_EQ(framesWithALayer, 0u) << c.what;
    else
      EXPECT_GT(framesWithALayer, frame / 2) << c.what;
    // A frame that does not draw the line lets its layer go.
    rg.beginFrame(Color{1, 1, 1, 1});
    rg.endFrame();
    EXPECT_EQ(rg.textureBytes(), 0u) << c.what;
  }
}

namespace {

// The GL stack keeps allocations of its own past its end, which the leak checker of a sanitizer
// build reports: there the OpenGL frames are left out.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif

// The pixels that a renderer's target shows now, as ARGB.
std::vector<Uint32> readPixels(Renderer& r) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r.sdl(), &w, &h);
  std::vector<Uint32> px(size_t(w) * size_t(h));
  SDL_RenderReadPixels(r.sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
  return px;
}

// A drawing board on the stage with a line grown on it move by move, a frame drawn after each.
struct Board {
  explicit Board(bool gpu, bool compareFrames) {
    o.headless = true;
    o.headlessGpu = gpu;
    o.compareFrames = compareFrames;
    o.width = kW;
    o.height = kH;  // 3:2, content 960 x 640
    engine = std::make_unique<Engine>(o, files);
    auto back = make<Rect>(&engine->stage(), 960, 640);
    back->setAnchor(0, 0);
    back->setFillColor({0.3f, 0.7f, 0.4f, 1});
  }
  EngineOptions o;
  Files files{{}, {}};
  std::unique_ptr<Engine> engine;
};

}  // namespace

// Frames drawn in passes over the areas that changed, as a window in software draws them, and
// frames on the OpenGL path, where the layer is a texture the GPU draws into.
TEST(Polyline, AGrowingLineOnTheStageShowsWhatDrawingItWholeShows) {
  for (const bool gpu : {false, true}) {
    if (gpu && kLeakChecked) {
      std::printf("a sanitizer build: the OpenGL frames are not compared\n");
      continue;
    }
    // The tests' own driver has no OpenGL; the offscreen one draws with it, and opens no window.
    const std::string driver = gpu ? "offscreen" : "dummy";
    SDL_setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    Board grown(gpu, !gpu), whole(gpu, false);
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (gpu && grown.engine->renderer().software()) {
      std::printf("no offscreen OpenGL here: its frames are not compared\n");
      continue;
    }
    auto line = make<Line>(&grown.engine->stage(), 200, 300, 210, 300);
    line->strokeWidth = 14;
    for (int i = 0; i < 400; ++i) {
      const float x = 200 + std::fmod(i * 11.f, 500.f), y = 300 + (i % 2 ? 30.f : -30.f) + i * 0.3f;
      line->append(x, y);
      line->append(x + 0.01f, y + 0.01f);
      line->setStrokeColor(y > 330 ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1});
      grown.engine->renderIfChanged();
    }
    EXPECT_GT(grown.engine->renderer().textureBytes(), 0u) << (gpu ? "OpenGL" : "software");
    const std::vector<Point>& pts = line->points();
    auto copy = make<Line>(&whole.engine->stage(), line->x + pts[0].x, line->y + pts[0].y, line->x + pts[1].x,
                           line->y + pts[1].y);
    for (size_t i = 2; i < pts.size(); ++i) copy->appendLocal(pts[i].x, pts[i].y);
    copy->strokeWidth = line->strokeWidth;
    copy->setStrokeColor(line->strokeColor);
    whole.engine->renderIfChanged();
    const std::vector<Uint32> a = readPixels(grown.engine->renderer()),
                              b = readPixels(whole.engine->renderer());
    ASSERT_EQ(a.size(), b.size());
    long differ = 0, painted = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      differ += a[i] != b[i];
      painted += (b[i] & 0xffffff) == 0xff0000;
    }
    ASSERT_GT(painted, 2000);
    // The GPU may rasterise an edge through a pixel's centre either way in a texture.
    if (gpu)
      EXPECT_LE(double(differ) / double(painted), 0.002) << differ << " of " << painted;
    else
      EXPECT_EQ(differ, 0);
  }
}
