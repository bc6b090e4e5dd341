// pimbolo_strokes: writes the tracing stroke tables from one single-stroke font and the stroke
// plan, and shows what it wrote.
//
//   pimbolo_strokes --plan FILE --out DIR [--font FILE]       the two tables; the deviations to stdout
//   pimbolo_strokes --plan FILE --view DIR                    a PNG per form and contact.png
//   pimbolo_strokes --plan FILE --script ACTIVITY LEVEL [--centre X Y]
//                                                             driver lines that trace the level
//
// Each stroke of the plan is a path along the glyph's polylines, mapped into the dotted-line
// frame (one scale for digits and capitals, one for small letters, a shared base line, the glyph
// centred on x = centreX). The path is resampled by arc length and a Bezier curve fitted to it by
// least squares with its end points fixed, the chord-length parameters refined by nearest-point
// reparameterisation. The free-hand stroke is the same path moved by the rows' offset, fitted with
// its own count. Values the plan leaves out follow fixed rules (see fillFree).

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Tracing/StrokeGeometry.hpp"
#include "tools/assetgen/Canvas.hpp"

using app::tracing::StrokePoint;
using nlohmann::json;
using Path = std::vector<StrokePoint>;

namespace {

// Listed largest first, because build takes the first value that keeps the average gap between
// free-hand samples to 6 units. A stroke 180 units long gives 7.2 and 6.84 for the first two, then
// 5.4, so it gets 0.03.
constexpr double kSteps[] = {0.04, 0.038, 0.03, 0.02, 0.01};

// Reads Hershey text records: five columns of glyph number, three of pair count, then the
// coordinate pairs, which may run over several lines. Glyphs are returned in file order. A file
// that cannot be opened gives an empty list, which main turns away by its size.
std::vector<std::vector<Path>> readFont(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::vector<Path>> glyphs;
  std::string line, data;
  // Characters the current record should hold, two per pair; zero until the first record has been
  // read.
  size_t want = 0;
  auto flush = [&] {
    std::vector<Path> polys(1);
    // Starts at 2 because the first pair holds the glyph's left and right bounds, not a point.
    for (size_t i = 2; i + 1 < data.size(); i += 2) {
      // A space followed by R lifts the pen, so the points after it start a new polyline.
      if (data[i] == ' ' && data[i + 1] == 'R') {
        polys.emplace_back();
        continue;
      }
      // Coordinates are letters counted from R: M is -5, R is 0 and W is 5.
      polys.back().push_back({static_cast<double>(data[i] - 'R'), static_cast<double>(data[i + 1] - 'R')});
    }
    glyphs.push_back(polys);
  };
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // A line is a new record only once the previous one has all its characters; until then it is a
    // continuation, even if it begins with digits or spaces.
    if (want == 0 || data.size() >= want) {
      if (want) flush();
      want = static_cast<size_t>(std::atoi(line.substr(5, 3).c_str())) * 2;
      data = line.size() > 8 ? line.substr(8) : "";
    } else {
      data += line;
    }
  }
  // Records are stored when the next one starts, so the last needs its own flush.
  if (want) flush();
  return glyphs;
}

double dist(StrokePoint a, StrokePoint b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Distance from p to the nearest place on the polyline, inside segments as well as at corners. An
// empty polyline gives 1e18.
double pointToPolyline(StrokePoint p, const Path& poly) {
  double best = 1e18;
  for (size_t i = 0; i + 1 < poly.size(); ++i) {
    StrokePoint a = poly[i], b = poly[i + 1];
    double vx = b.x - a.x, vy = b.y - a.y, l2 = vx * vx + vy * vy;
    // Position of p's projection along the segment, 0 at a and 1 at b. Clamping it keeps the
    // nearest place on the segment; a segment of no length falls back to a.
    double t = l2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, dist(p, {a.x + vx * t, a.y + vy * t}));
  }
  if (poly.size() == 1) best = dist(p, poly[0]);
  return best;
}

double length(const Path& p) {
  double l = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) l += dist(p[i], p[i + 1]);
  return l;
}

// Returns m points evenly spaced by arc length, both ends included. Needs at least two points in p
// and an m of at least 2.
Path resample(const Path& p, int m) {
  Path out;
  double total = length(p);
  size_t seg = 0;
  double segStart = 0;
  for (int j = 0; j < m; ++j) {
    double s = total * j / (m - 1);
    // Moves on to the segment that holds distance s. It stops at the last segment, so p[seg + 1]
    // stays in range even when rounding puts s slightly past the total.
    while (seg + 2 < p.size() && segStart + dist(p[seg], p[seg + 1]) < s)
      segStart += dist(p[seg], p[seg + 1]), ++seg;
    double l = dist(p[seg], p[seg + 1]);
    double f = l > 0 ? std::clamp((s - segStart) / l, 0.0, 1.0) : 0;
    out.push_back({p[seg].x + (p[seg + 1].x - p[seg].x) * f, p[seg].y + (p[seg + 1].y - p[seg].y) * f});
  }
  return out;
}

// Weight of control point i in a curve of degree n. The binomial factor is built by alternate
// multiplying and dividing: for n = 4 and i = 2 it goes 1, 4, 6.
double bernstein(int n, int i, double t) {
  double c = 1;
  for (int k = 1; k <= i; ++k) c = c * (n - k + 1) / k;
  return c * std::pow(t, i) * std::pow(1 - t, n - i);
}

// Gaussian elimination with partial pivoting; a holds n rows of n + 2 (two right-hand sides).
void solve(std::vector<std::vector<double>>& a) {
  // The two right-hand sides are x and y, which share one matrix and so are solved in a single
  // pass.
  size_t n = a.size();
  for (size_t c = 0; c < n; ++c) {
    size_t piv = c;
    for (size_t r = c + 1; r < n; ++r)
      if (std::abs(a[r][c]) > std::abs(a[piv][c])) piv = r;
    std::swap(a[c], a[piv]);
    // A column with no usable pivot is skipped, and its unknown comes out as 0 below instead of
    // dividing by almost nothing.
    if (std::abs(a[c][c]) < 1e-15) continue;
    // Clears the column above the pivot as well as below, so no back substitution is needed and
    // each unknown is its right-hand side over its pivot.
    for (size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      double f = a[r][c] / a[c][c];
      for (size_t k = c; k < n + 2; ++k) a[r][k] -= f * a[c][k];
    }
  }
  for (size_t r = 0; r < n; ++r)
    for (size_t k = n; k < n + 2; ++k) a[r][k] = std::abs(a[r][r]) < 1e-15 ? 0 : a[r][k] / a[r][r];
}

// The tables hold whole units and pointsJson cuts off fractions, so fitted points must be rounded
// first: 2.99 would otherwise be written as 2.
Path rounded(Path c) {
  for (auto& p : c) p = {std::round(p.x), std::round(p.y)};
  return c;
}

// The largest distance between the curve and the path, either way.
double deviation(const Path& control, const Path& path) {
  // 601 points stand in for the curve, so the result is a close estimate and not an exact maximum.
  Path dense;
  for (int k = 0; k <= 600; ++k) dense.push_back(app::tracing::curveAt(control, k / 600.0));
  double worst = 0;
  for (const auto& p : dense) worst = std::max(worst, pointToPolyline(p, path));
  // The first pass finds where the curve strays from the path; this one finds parts of the path
  // that the curve skips, such as a corner it cuts.
  for (const auto& q : resample(path, 200)) worst = std::max(worst, pointToPolyline(q, dense));
  return worst;
}

// n counts all control points, the two ends included, so n - 2 are free to move. The path needs at
// least two points.
Path fit(const Path& path, int n) {
  Path q = resample(path, 160);
  const int m = static_cast<int>(q.size());
  // Two points leave nothing to solve: the result is the straight line between the path's ends.
  if (n <= 2) return rounded({q.front(), q.back()});
  std::vector<double> t(m);
  // The samples are evenly spaced along the path, so an even spread from 0 to 1 is already the
  // chord-length parameter.
  for (int j = 0; j < m; ++j) t[j] = static_cast<double>(j) / (m - 1);
  Path c(n);
  c.front() = q.front();
  c.back() = q.back();
  const int deg = n - 1;
  for (int iter = 0; iter < 12; ++iter) {
    // Normal equations for the inner points, rebuilt in each round because the parameters have
    // moved. For n = 5 this is three rows of five: a 3 by 3 matrix, then the x and y sides.
    std::vector<std::vector<double>> a(n - 2, std::vector<double>(n, 0.0));
    for (int j = 0; j < m; ++j) {
      std::vector<double> b(n);
      for (int i = 0; i < n; ++i) b[i] = bernstein(deg, i, t[j]);
      // The end points are fixed, so their share is taken off the target before the inner points
      // are solved for.
      double rx = q[j].x - b[0] * c.front().x - b[deg] * c.back().x;
      double ry = q[j].y - b[0] * c.front().y - b[deg] * c.back().y;
      for (int r = 1; r < deg; ++r) {
        for (int k = 1; k < deg; ++k) a[r - 1][k - 1] += b[r] * b[k];
        a[r - 1][n - 2] += b[r] * rx;
        a[r - 1][n - 1] += b[r] * ry;
      }
    }
    solve(a);
    for (int r = 1; r < deg; ++r) c[r] = {a[r - 1][n - 2], a[r - 1][n - 1]};
    // Nearest point on the curve, searched near each parameter so a closed path keeps its order.
    for (int j = 1; j + 1 < m; ++j) {
      // Looks at 49 places within 0.06 either side and moves only to a strictly nearer one. The
      // first and last samples are left out of the loop and keep parameters 0 and 1.
      double lo = std::max(0.0, t[j] - 0.06), hi = std::min(1.0, t[j] + 0.06), best = t[j];
      double bestD = dist(app::tracing::curveAt(c, best), q[j]);
      for (int k = 0; k <= 48; ++k) {
        double tt = lo + (hi - lo) * k / 48;
        double d = dist(app::tracing::curveAt(c, tt), q[j]);
        if (d < bestD) bestD = d, best = tt;
      }
      t[j] = best;
    }
  }
  return rounded(c);
}

// Maps glyph units to frame units. The glyph's y of 9 is its base line: with scale 10 and baseline
// 300, a glyph y of -12 lands at 300 - 210 = 90. cx is the glyph's own middle, which lands on
// centreX.
struct Mapping {
  double scale, cx, centreX, baseline;
  StrokePoint operator()(StrokePoint g) const {
    return {centreX + (g.x - cx) * scale, baseline + (g.y - 9) * scale};
  }
};

// Builds a stroke's ideal path in frame units. Both forms of input, \"points\" and \"path\", are
// given in glyph units and go through map.
Path pathOf(const json& stroke, const std::vector<Path>& polys, const Mapping& map) {
  Path out;
  if (stroke.contains("points")) {
    for (const auto& p : stroke["points"]) out.push_back(map({p[0].get<double>(), p[1].get<double>()}));
    return out;
  }
  for (const auto& r : stroke["path"]) {
    // Each entry is polyline, first index, last index, both ends included. A last index below the
    // first walks backwards, so [0, 5, 2] takes points 5, 4, 3, 2. A bad index makes at() throw,
    // which main reports.
    const Path& poly = polys.at(r[0].get<size_t>());
    int from = r[1].get<int>(), to = r[2].get<int>(), dir = to >= from ? 1 : -1;
    for (int i = from;; i += dir) {
      StrokePoint p = map(poly.at(static_cast<size_t>(i)));
      // Two pieces that meet at the same point would repeat it; the repeat is dropped so the path
      // has no segment of zero length there.
      if (out.empty() || dist(out.back(), p) > 1e-9) out.push_back(p);
      if (i == to) break;
    }
  }
  return out;
}

// Reads points that are already in frame or board units, so unlike pathOf it applies no mapping.
Path pointsOf(const json& j) {
  Path p;
  for (const auto& v : j) p.push_back({v[0].get<double>(), v[1].get<double>()});
  return p;
}

json pointsJson(const Path& p) {
  json a = json::array();
  for (const auto& v : p) a.push_back({static_cast<int>(v.x), static_cast<int>(v.y)});
  return a;
}

// The smallest count of 2 to 12 whose curve keeps within 3 units of the path (12 when none does).
Path fitAuto(const Path& path, int& count) {
  Path best;
  for (int n = 2; n <= 12; ++n) {
    best = fit(path, n);
    count = n;
    // fit has already rounded its points, so the limit is tested on the values that will be
    // written.
    if (deviation(best, path) < 3) break;
  }
  return best;
}

// The results for one glyph. thorough, rough and thoroughPaths get one entry per stroke in the
// same order, and view relies on their indexes matching.
struct Form {
  std::string key;         // level name
  std::string field;       // thorough field of the row
  std::string roughField;  // free-hand field
  json thorough = json::array();
  json rough = json::array();
  int lineWidth = 30;
  std::vector<Path> thoroughPaths;  // the ideal paths, for the view
};

// plan and font must be filled in before buildAll, which fills digits and letters and gathers the
// report as it goes.
struct Tool {
  json plan;
  std::vector<std::vector<Path>> font;
  std::ostringstream report;

  Form build(const json& f, bool small, const std::string& key, const std::string& field,
             const std::string& roughField) {
    Form out;
    out.key = key, out.field = field, out.roughField = roughField;
    std::string ch = f["glyph"];
    // The font's first glyph is the space, character 32, so 'A' (65) is glyph 33.
    const std::vector<Path>& polys = font.at(static_cast<size_t>(ch[0] - 32));
    // Centring uses the extent of the points drawn, across all the glyph's polylines, not the
    // bounds stored in the font.
    double minX = 1e9, maxX = -1e9;
    for (const auto& p : polys)
      for (const auto& v : p) minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    Mapping map{small ? plan["scaleSmall"].get<double>() : plan["scaleLarge"].get<double>(),
                (minX + maxX) / 2, plan["centreX"].get<double>(), plan["baseline"].get<double>()};
    StrokePoint off{plan["roughOffset"][0].get<double>(), plan["roughOffset"][1].get<double>()};
    out.lineWidth =
        f.value("lineWidth", small ? plan["smallLineWidth"].get<int>() : plan["capitalLineWidth"].get<int>());
    int defaultRadius = small ? plan["smallRadius"].get<int>() : plan["capitalRadius"].get<int>();
    int k = 0;
    for (const auto& s : f["strokes"]) {
      ++k;
      Path tc, rc, path, roughPath;
      // Zero means the plan gives no count, and fitAuto then chooses one and stores it here for
      // the report.
      int count = s.value("count", 0), roughCount = s.value("roughCount", 0);
      if (s.contains("thoroughPoints")) {
        tc = pointsOf(s["thoroughPoints"]);
        // Given control points also stand in for the path, so a free-hand stroke without points of
        // its own is fitted to these, shifted.
        path = tc;
        count = static_cast<int>(tc.size());
      } else {
        path = pathOf(s, polys, map);
        tc = count ? fit(path, count) : fitAuto(path, count);
      }
      if (s.contains("roughPoints")) {
        rc = pointsOf(s["roughPoints"]);
        roughPath = rc;
        roughCount = static_cast<int>(rc.size());
      } else {
        StrokePoint shift = off;
        // roughStart places only the first stroke, by moving it so that it begins exactly there;
        // later strokes keep the common offset.
        if (f.contains("roughStart") && k == 1)
          shift = {f["roughStart"][0].get<double>() - path[0].x,
                   f["roughStart"][1].get<double>() - path[0].y};
        for (const auto& p : path) roughPath.push_back({p.x + shift.x, p.y + shift.y});
        rc = roughCount ? fit(roughPath, roughCount) : fitAuto(roughPath, roughCount);
      }
      // The length is taken from the final free-hand curve, not from the path, since the samples
      // will lie on that curve.
      double len = 0;
      {
        Path dense;
        for (int i = 0; i <= 400; ++i) dense.push_back(app::tracing::curveAt(rc, i / 400.0));
        len = length(dense);
      }
      double step = s.value("step", 0.0);
      if (step == 0) {
        step = 0.01;
        for (double c : kSteps)
          if (len * c <= 6) {
            step = c;
            break;
          }
      }
      int spacing = s.value("spacing", 0);
      // Puts markers about 55 units apart, counted in samples. At length 180 and step 0.03 the
      // samples are 5.4 apart, so 55 / 5.4 rounds to 10. The count is held between 7 and 18.
      if (spacing == 0) spacing = std::clamp(static_cast<int>(std::lround(55 / (len * step))), 7, 18);
      int radius = s.value("radius", defaultRadius);
      out.thorough.push_back({{"points", pointsJson(tc)}, {"radius", radius}});
      // view and script read these keys back by the same spelling, so a change to one must be made
      // in all of them.
      out.rough.push_back(
          {{"points", pointsJson(rc)}, {"increament", step}, {"indicationDifference", spacing}});
      out.thoroughPaths.push_back(path);
      // Given control points have no glyph path to be measured against.
      auto dev = [](const json& st, const char* given, const Path& c, const Path& p) {
        char d[16];
        if (st.contains(given)) return std::string("given");
        std::snprintf(d, sizeof d, "%.2f", deviation(c, p));
        return std::string(d);
      };
      char line[256];
      std::snprintf(
          line, sizeof line,
          "%-8s %-30s stroke %d: %2d points, deviation %5s; free-hand %2d points, %5s, step %g, spacing %d\n",
          ch.c_str(), (key + " " + field).c_str(), k, count, dev(s, "thoroughPoints", tc, path).c_str(),
          roughCount, dev(s, "roughPoints", rc, roughPath).c_str(), step, spacing);
      report << line;
    }
    return out;
  }

  // Rows in level order, one stroke a line, so a change reads as a change of one stroke.
  static std::string write(const std::vector<std::vector<Form>>& rows) {
    // The outer layers are put together by hand and only the strokes are dumped by the library,
    // which gives the one-line layout. In a row, the thorough fields of all its forms come before
    // the free-hand ones. Each row needs at least one form, as its key comes from the first.
    std::string s = "{\n";
    for (size_t r = 0; r < rows.size(); ++r) {
      s += " \"" + rows[r][0].key + "\": {\n";
      std::vector<std::string> fields;
      for (const Form& f : rows[r]) {
        std::string t = "  \"" + f.field + "\": [\n";
        for (size_t i = 0; i < f.thorough.size(); ++i)
          t += "   " + f.thorough[i].dump() + (i + 1 < f.thorough.size() ? ",\n" : "\n");
        t += "  ]";
        fields.push_back(t);
      }
      for (const Form& f : rows[r]) {
        std::string t = "  \"" + f.roughField + "\": {\n   \"bezierPrms\": [\n";
        for (size_t i = 0; i < f.rough.size(); ++i)
          t += "    " + f.rough[i].dump() + (i + 1 < f.rough.size() ? ",\n" : "\n");
        t += "   ],\n   \"lineWidth\": " + std::to_string(f.lineWidth) + "\n  }";
        fields.push_back(t);
      }
      for (size_t i = 0; i < fields.size(); ++i) s += fields[i] + (i + 1 < fields.size() ? ",\n" : "\n");
      s += std::string(" }") + (r + 1 < rows.size() ? ",\n" : "\n");
    }
    return s + "}\n";
  }

  // A digit row holds one form. A letter row holds two, the capital at 0 and the small letter at
  // 1; script and main index them that way.
  std::vector<std::vector<Form>> digits, letters;

  // Appends to the rows, so it is meant to run once per Tool. Level names count from 1.
  void buildAll() {
    int i = 0;
    for (const auto& f : plan["digits"]) {
      std::string key = "level_" + std::to_string(++i);
      digits.push_back({build(f, false, key, "thoroughFillPoints", "roughFillPoints")});
    }
    for (size_t l = 0; l < 26; ++l) {
      std::string key = "level_" + std::to_string(l + 1);
      letters.push_back(
          {build(plan["capitals"][l], false, key, "capitalLetterFillPoints", "capitalLetterRoughFillPoints"),
           build(plan["small"][l], true, key, "smallLetterFillPoints", "smallLetterRoughFillPoints")});
    }
  }
};

bool writeFile(const std::string& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// One form's picture: the ideal path, the curve's dots and dashes in black and brown, the
// free-hand samples and markers in purple, 300 by 360 units at 1 pixel a unit (plus the
// free-hand board's margin).
assetgen::Canvas view(const Form& f) {
  using namespace assetgen;
  Canvas c(500, 420);
  Paint white;
  c.fillSdf([](float px, float py) { return sdRoundRect(px, py, 250, 210, 250, 210, 0); }, 0, 0, 500, 420,
            white);
  // Thorough frame point (x, y) sits at (x - 35, y + 30) of the free-hand board.
  auto disc = [&](double x, double y, float r, RGBA col) {
    Paint p;
    p.color = col;
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    c.fillSdf([=](float px, float py) { return sdEllipse(px, py, fx, fy, r, r); }, fx - r - 1, fy - r - 1,
              2 * r + 2, 2 * r + 2, p);
  };
  Paint frame;
  frame.color = {0.85f, 0.85f, 0.85f, 1};
  c.fillSdf([](float px, float py) { return sdRoundRect(px, py, 250, 210, 150, 180, 0); }, 100, 30, 300, 360,
            frame, 1);
  // The wide discs of all strokes are drawn before any of the fine marks, so that a later stroke's
  // discs do not cover an earlier stroke's marks.
  for (size_t s = 0; s < f.thorough.size(); ++s) {
    Path tc = pointsOf(f.thorough[s]["points"]);
    float radius = f.thorough[s]["radius"].get<float>();
    for (const auto& d : app::tracing::thoroughDots(tc))
      disc(d.x - 35, d.y + 30, radius, {0.93f, 0.88f, 0.8f, 1});
  }
  for (size_t s = 0; s < f.thorough.size(); ++s) {
    Path tc = pointsOf(f.thorough[s]["points"]);
    for (const auto& d : app::tracing::thoroughDots(tc))
      disc(d.x - 35, d.y + 30, 2.5f, {0.376f, 0.271f, 0.102f, 1});
    for (const auto& d : app::tracing::thoroughDashes(tc)) disc(d.at.x - 35, d.at.y + 30, 1.5f, {0, 0, 0, 1});
    for (const auto& p : f.thoroughPaths[s]) disc(p.x - 35, p.y + 30, 1.2f, {0, 0.6f, 0, 1});
  }
  for (size_t s = 0; s < f.rough.size(); ++s) {
    // Free-hand points are already in the board's units, so they are drawn without the shift used
    // above.
    Path rc = pointsOf(f.rough[s]["points"]);
    auto samples = app::tracing::roughSamples(rc, f.rough[s]["increament"].get<double>());
    for (const auto& p : samples) disc(p.x, p.y, 1.5f, {1, 0, 0, 1});
    // Markers count samples from 1, hence the k - 1 below.
    for (int k : app::tracing::roughMarkers(static_cast<int>(samples.size()),
                                            f.rough[s]["indicationDifference"].get<int>()))
      disc(samples[k - 1].x, samples[k - 1].y, 6, {0.451f, 0.376f, 0.769f, 0.8f});
  }
  return c;
}

bool savePng(const assetgen::Canvas& c, const std::string& file) {
  // The surface uses this buffer in place without copying it, so px must outlive the surface.
  std::vector<uint8_t> px = c.toRGBA8();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), c.width(), c.height(), 32, c.width() * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  int rc = IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  return rc == 0;
}

// Driver lines that trace one level as a child would: each sub-activity waited for by its id,
// its touches held back until they count, each stroke traced from its start along its points.
std::string script(const Tool& tool, const std::string& activity, int level, double cx, double cy) {
  std::ostringstream o;
  auto touch = [&](const char* phase, double x, double y) {
    char line[96];
    std::snprintf(line, sizeof line, "touch %s %.1f %.1f\n", phase, x, y);
    o << line;
  };
  // forms and ids run in step: entry i is the form to trace and the sub-activity to wait for, with
  // t for thorough and r for free-hand. A form appears twice because it is traced both ways.
  std::vector<const Form*> forms;
  std::vector<std::pair<std::string, std::string>> ids;
  if (activity == "123_trace_game") {
    const Form& f = tool.digits.at(static_cast<size_t>(level - 1))[0];
    forms = {&f, &f};
    ids = {{"numberThorough", "t"}, {"numberRough", "r"}};
  } else {
    // Every activity name other than the digits' one is taken as letters; main checks the level by
    // the same rule.
    const auto& row = tool.letters.at(static_cast<size_t>(level - 1));
    forms = {&row[0], &row[0], &row[1], &row[1]};
    ids = {{"capitalLetterThorough", "t"},
           {"capitalLetterRough", "r"},
           {"smallLetterThorough", "t"},
           {"smallLetterRough", "r"}};
  }
  for (size_t i = 0; i < forms.size(); ++i) {
    const bool thorough = ids[i].second == "t";
    o << "until " << ids[i].first << "\n"
      << "wait " << (thorough ? 2300 : 1900) << "\n";
    const json& strokes = thorough ? forms[i]->thorough : forms[i]->rough;
    for (const auto& s : strokes) {
      Path c = pointsOf(s["points"]);
      if (thorough) {
        auto dots = app::tracing::thoroughDots(c);
        for (size_t d = 0; d < dots.size(); d += (d + 1 < dots.size() ? 1 : 1)) {
          // (285, 180) is the thorough-frame point that falls on the centre. It is view's shift of
          // (-35, +30) followed by the board's half size, 250 by 210, so x - 35 - 250 is x - 285.
          touch(d == 0 ? "began" : "moved", cx + dots[d].x - 285, cy + dots[d].y - 180);
          // A short pause after every fifth point spreads the touches over time instead of sending
          // the stroke all at once.
          if (d % 5 == 4) o << "wait 33\n";
        }
        // The touch ends where the last move left it, so lifting adds no movement.
        touch("ended", cx + dots.back().x - 285, cy + dots.back().y - 180);
      } else {
        auto samples = app::tracing::roughSamples(c, s["increament"].get<double>());
        for (size_t d = 0; d < samples.size(); ++d) {
          touch(d == 0 ? "began" : "moved", cx + samples[d].x - 250, cy + samples[d].y - 210);
          if (d % 5 == 4) o << "wait 33\n";
        }
        touch("ended", cx + samples.back().x - 250, cy + samples.back().y - 210);
      }
      o << "wait 100\n";
    }
  }
  return o.str();
}

}  // namespace

// Returns 2 for bad arguments or input and 1 when the tables or the contact sheet cannot be saved.
// If several modes are given, --script wins over --view, and --view over --out.
int main(int argc, char** argv) {
  std::string planFile, out, viewDir, font, activity;
  int level = 0;
  double cx = 568, cy = 300;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A missing value reads as an empty string, so --script without a level gives level 0, which
    // is refused further down.
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--plan")
      planFile = next();
    else if (a == "--out")
      out = next();
    else if (a == "--view")
      viewDir = next();
    else if (a == "--font")
      font = next();
    else if (a == "--script")
      activity = next(), level = std::atoi(next().c_str());
    else if (a == "--centre")
      cx = std::atof(next().c_str()), cy = std::atof(next().c_str());
    else {
      std::fprintf(stderr,
                   "usage: pimbolo_strokes --plan FILE (--out DIR | --view DIR | --script ACTIVITY LEVEL "
                   "[--centre X Y]) [--font FILE]\n");
      return 2;
    }
  }
  Tool tool;
  std::ifstream in(planFile);
  if (!in) {
    std::fprintf(stderr, "strokes: cannot read the plan %s\n", planFile.c_str());
    return 2;
  }
  try {
    tool.plan = json::parse(in);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "strokes: %s is not valid JSON: %s\n", planFile.c_str(), e.what());
    return 2;
  }
  // A font on the command line takes precedence over the one named in the plan.
  if (font.empty()) font = tool.plan.value("font", "");
  tool.font = readFont(font);
  // build looks glyphs up by character code less 32, and the printable characters 32 to 126 make
  // 95.
  if (tool.font.size() < 95) {
    std::fprintf(stderr, "strokes: %s is not a whole single-stroke font (install hershey-fonts-data)\n",
                 font.c_str());
    return 2;
  }
  // Catches indexes that lie outside the font's glyphs or polylines, and plan values of the wrong
  // type.
  try {
    tool.buildAll();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "strokes: the plan does not fit the font: %s\n", e.what());
    return 2;
  }
  if (!activity.empty()) {
    size_t levels = activity == "123_trace_game" ? tool.digits.size() : tool.letters.size();
    if (level < 1 || static_cast<size_t>(level) > levels) {
      std::fprintf(stderr, "strokes: %s has no level %d\n", activity.c_str(), level);
      return 2;
    }
    // Only the driver lines go to stdout in this mode, without the deviation report, so the output
    // can be used as a script directly.
    std::fputs(script(tool, activity, level, cx, cy).c_str(), stdout);
    return 0;
  }
  if (!viewDir.empty()) {
    // 2000 by 1680 pixels: eight columns and eight rows of half-size pictures. Ten digits and 52
    // letters take 62 of the 64 cells.
    assetgen::Canvas sheet(500 * 8 / 2, 420 * 8 / 2);
    int n = 0;
    auto add = [&](const Form& f, const std::string& name) {
      assetgen::Canvas c = view(f);
      savePng(c, viewDir + "/" + name + ".png");
      // Cells fill row by row: picture 9 goes to column 1, row 1, at (250, 210).
      sheet.draw(c, static_cast<float>((n % 8) * 250), static_cast<float>((n / 8) * 210), 250, 210);
      ++n;
    };
    for (size_t i = 0; i < tool.digits.size(); ++i) add(tool.digits[i][0], "digit_" + std::to_string(i));
    for (size_t i = 0; i < tool.letters.size(); ++i)
      add(tool.letters[i][0], std::string("capital_") + char('A' + i));
    for (size_t i = 0; i < tool.letters.size(); ++i)
      add(tool.letters[i][1], std::string("small_") + char('a' + i));
    return savePng(sheet, viewDir + "/contact.png") ? 0 : 1;
  }
  if (out.empty()) {
    std::fprintf(stderr, "strokes: give --out, --view or --script\n");
    return 2;
  }
  // The letters' table is written only if the digits' one succeeded. The report is printed in
  // either case.
  bool ok = writeFile(out + "/Trace123Points.json", Tool::write(tool.digits)) &&
            writeFile(out + "/TraceABCPoints.json", Tool::write(tool.letters));
  std::fputs(tool.report.str().c_str(), stdout);
  return ok ? 0 : 1;
}
