// The "colouring" recipe: one colouring picture described once, as regions (polygons, ellipses,
// rounded rectangles in the picture's frame, later ones over earlier ones), from which every file
// of the picture is drawn, so the outline, the parts and the masks cannot drift apart:
//   - the outline (the entry's path): dark lines of lineWidth units on transparent, along the
//     visible edge of every region, so every seam between two parts lies under a line;
//   - originals/part_k.png: white over region k's visible area (what no later region covers);
//   - masks/part_k.png: white there and black elsewhere, opaque, at exactly the frame's size in
//     units, with no @2x file.
// The part numbers count from 1 in the folder; the app adds the background board before them.
// A region whose visible area holds no square of minSide units is refused: a child's finger must
// be able to hit every part.

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Generator.hpp"

namespace assetgen {

namespace {

using Sdf = std::function<float(float, float)>;

// The signed distance of a region, in pixels at `scale`.
std::string regionSdf(const json& r, float scale, Sdf& out) {
  const std::string shape = r.value("shape", "");
  if (shape == "polygon") {
    std::vector<std::array<float, 2>> pts;
    for (const auto& p : r.value("points", json::array()))
      if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
        pts.push_back({p[0].get<float>() * scale, p[1].get<float>() * scale});
    if (pts.size() < 3) return "a polygon needs three points or more";
    out = [pts](float x, float y) { return sdPolygon(x, y, pts); };
    return "";
  }
  const json& b = r.value("box", json());
  if (!b.is_array() || b.size() != 4) return "a " + shape + " needs a box [x, y, width, height]";
  const float bx = b[0].get<float>() * scale, by = b[1].get<float>() * scale, bw = b[2].get<float>() * scale,
              bh = b[3].get<float>() * scale;
  const float cx = bx + bw / 2, cy = by + bh / 2;
  if (shape == "ellipse") {
    out = [=](float x, float y) { return sdEllipse(x, y, cx, cy, bw / 2, bh / 2); };
    return "";
  }
  if (shape == "rect") {
    const float rad = r.value("radius", 0.0f) * scale;
    out = [=](float x, float y) { return sdRoundRect(x, y, cx, cy, bw / 2, bh / 2, rad); };
    return "";
  }
  return "unknown region shape '" + shape + "'";
}

std::string regionsAt(const json& spec, float scale, std::vector<Sdf>& out) {
  for (const auto& r : spec.value("regions", json::array())) {
    Sdf f;
    if (std::string why = regionSdf(r, scale, f); !why.empty()) return why;
    out.push_back(std::move(f));
  }
  return "";
}

std::string partFile(const std::string& folder, const char* kind, size_t k) {
  return folder + kind + "/part_" + std::to_string(k) + ".png";
}

// The side of the largest all-true square in a w x h grid.
int largestSquare(const std::vector<uint8_t>& on, int w, int h) {
  std::vector<int> prev(static_cast<size_t>(w) + 1, 0), cur(static_cast<size_t>(w) + 1, 0);
  int best = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      cur[x + 1] = on[i] ? 1 + std::min({prev[x], prev[x + 1], cur[x]}) : 0;
      best = std::max(best, cur[x + 1]);
    }
    std::swap(prev, cur);
  }
  return best;
}

}  // namespace

std::vector<std::string> colouringOutputs(const json& spec) {
  std::vector<std::string> out;
  const std::string folder = spec.value("folder", "");
  const size_t n = spec.value("regions", json::array()).size();
  for (size_t k = 1; k <= n; ++k) {
    out.push_back(partFile(folder, "originals", k));
    out.push_back(partFile(folder, "masks", k));
  }
  return out;
}

std::string validateColouring(const json& spec) {
  const std::string folder = spec.value("folder", "");
  if (folder.empty() || folder.back() != '/') return "a colouring picture needs its folder, ending in '/'";
  if (!spec.contains("regions") || !spec["regions"].is_array() || spec["regions"].empty())
    return "a colouring picture needs regions";
  std::vector<Sdf> sdfs;
  return regionsAt(spec, 1, sdfs);
}

std::string makeColouring(const Entry& e, const Settings& s) {
  const json& spec = e.spec;
  const int W = static_cast<int>(std::lround(spec["size"][0].get<float>()));
  const int H = static_cast<int>(std::lround(spec["size"][1].get<float>()));
  const std::string folder = spec.value("folder", "");
  const float minSide = spec.value("minSide", 40.0f);

  // Parts and masks: one owner per unit pixel, the topmost region whose inside holds its centre.
  std::vector<Sdf> unit;
  if (std::string why = regionsAt(spec, 1, unit); !why.empty()) return why;
  const size_t n = unit.size();
  std::vector<int> owner(static_cast<size_t>(W) * H, -1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      for (size_t k = n; k-- > 0;)
        if (unit[k](x + 0.5f, y + 0.5f) < 0) {
          owner[static_cast<size_t>(y) * W + x] = static_cast<int>(k);
          break;
        }
  for (size_t k = 0; k < n; ++k) {
    std::vector<uint8_t> on(owner.size());
    for (size_t i = 0; i < owner.size(); ++i) on[i] = owner[i] == static_cast<int>(k);
    const int side = largestSquare(on, W, H);
    if (side < minSide)
      return "region " + std::to_string(k + 1) + " shows no " + std::to_string(static_cast<int>(minSide)) +
             "-unit square (largest " + std::to_string(side) + ")";
    Canvas part(W, H), mask(W, H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const bool in = on[static_cast<size_t>(y) * W + x];
        if (in) part.blend(x, y, {1, 1, 1, 1}, 1);
        mask.blend(x, y, in ? RGBA{1, 1, 1, 1} : RGBA{0, 0, 0, 1}, 1);
      }
    if (!savePicture(part, s.out / partFile(folder, "originals", k + 1)) ||
        !savePicture(mask, s.out / partFile(folder, "masks", k + 1)))
      return "cannot write part " + std::to_string(k + 1);
  }

  // The outline, at each scale: a region's edge shows where no later region covers it deeper
  // than half a line.
  RGBA ink{0.17f, 0.17f, 0.2f, 1};
  if (spec.contains("line") && spec["line"].is_string()) parseColor(spec["line"].get<std::string>(), ink);
  for (float scale : {1.0f, 2.0f}) {
    if (scale > 1 && !spec.value("hidpi", true)) break;
    std::vector<Sdf> sdfs;
    regionsAt(spec, scale, sdfs);
    const float half = spec.value("lineWidth", 6.0f) * scale / 2;
    const int w = static_cast<int>(std::lround(W * scale)), h = static_cast<int>(std::lround(H * scale));
    Canvas c(w, h);
    std::vector<float> d(n);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        for (size_t k = 0; k < n; ++k) d[k] = sdfs[k](x + 0.5f, y + 0.5f);
        float cover = 0;
        for (size_t k = 0; k < n; ++k) {
          float line = std::clamp(half + 0.5f - std::fabs(d[k]), 0.0f, 1.0f);
          for (size_t j = k + 1; j < n && line > 0; ++j) line *= std::clamp(d[j] + half + 0.5f, 0.0f, 1.0f);
          cover = std::max(cover, line);
        }
        if (cover > 0) c.blend(x, y, ink, cover);
      }
    std::string file = e.path();
    if (scale > 1) {
      fs::path p(file);
      file = (p.parent_path() / (p.stem().string() + "@2x" + p.extension().string())).generic_string();
    }
    if (!savePicture(c, s.out / file)) return "cannot write " + file;
  }
  return "";
}

}  // namespace assetgen
