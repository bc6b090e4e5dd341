// The "pieces" recipe: cuts a finished picture into jigsaw pieces.
//
// Every opaque pixel goes to the piece whose offset (from the picture's centre, content units)
// is nearest; where two pieces meet along enough of the picture, a round knob of one reaches
// into the other, so that the cut reads as a jigsaw. Ownership is one function of the point in
// content units, so the picture and its @2x file are cut alike. Each piece's canvas is the
// smallest box centred on its offset (to the nearest pixel) that holds its pixels at both scales;
// the @2x piece is exactly twice the size. Pixels are copied unchanged, so pieces drawn with
// their centres at the picture's centre plus their offsets rebuild the picture.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "tools/assetgen/Generator.hpp"

namespace assetgen {
namespace {

struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // straight RGBA, rows top to bottom, no padding
  uint8_t alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; }
};

bool loadPixels(const fs::path& file, Pixels& out) {
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  if (!raw) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return false;
  out.w = s->w;
  out.h = s->h;
  out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * s->w * 4],
                static_cast<const uint8_t*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return true;
}

bool savePixels(const Pixels& p, const fs::path& file) {
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.w, p.h, 32,
                                                         p.w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surf) return false;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  fs::path tmp = file;
  tmp += ".part";
  int rc = IMG_SavePNG(surf, tmp.string().c_str());
  SDL_FreeSurface(surf);
  if (rc != 0) {
    fs::remove(tmp, ec);
    return false;
  }
  fs::rename(tmp, file, ec);
  return !ec;
}

struct Point {
  double x = 0, y = 0;
};

struct Knob {
  int tab, other;  // the piece whose knob it is, and the piece it reaches into
  Point centre;
  double radius;
};

class Cut {
 public:
  Cut(std::vector<Point> offsets) : offsets_(std::move(offsets)) {}

  // The piece of a point, relative to the picture's centre in content units.
  int owner(Point p) const {
    int b = nearest(p);
    for (const auto& k : knobs_)
      if ((b == k.tab || b == k.other) && std::hypot(p.x - k.centre.x, p.y - k.centre.y) < k.radius)
        return k.tab;
    return b;
  }

  // Knobs where pieces meet on the opaque part of the 1x picture.
  void placeKnobs(const Pixels& pic) {
    const size_t n = offsets_.size();
    std::vector<std::vector<std::vector<Point>>> edge(n, std::vector<std::vector<Point>>(n));
    auto at = [&](int x, int y) { return Point{x + 0.5 - pic.w / 2.0, y + 0.5 - pic.h / 2.0}; };
    for (int y = 0; y < pic.h; ++y)
      for (int x = 0; x < pic.w; ++x) {
        if (!pic.alpha(x, y)) continue;
        const int a = nearest(at(x, y));
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
          if (x + dx >= pic.w || y + dy >= pic.h || !pic.alpha(x + dx, y + dy)) continue;
          const int b = nearest(at(x + dx, y + dy));
          if (a == b) continue;
          Point m = at(x, y);
          m.x += dx / 2.0;
          m.y += dy / 2.0;
          edge[std::min(a, b)][std::max(a, b)].push_back(m);
        }
      }
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) {
        const auto& pts = edge[i][j];
        const double dist = std::hypot(offsets_[j].x - offsets_[i].x, offsets_[j].y - offsets_[i].y);
        const double r = std::min({16.0, 0.2 * dist, 0.2 * static_cast<double>(pts.size())});
        if (r < 5) continue;
        Point mean;
        for (const auto& p : pts) mean.x += p.x / pts.size(), mean.y += p.y / pts.size();
        // The point of the meeting line nearest its middle, so the knob sits on the picture.
        Point anchor = *std::min_element(pts.begin(), pts.end(), [&](const Point& a, const Point& b) {
          return std::hypot(a.x - mean.x, a.y - mean.y) < std::hypot(b.x - mean.x, b.y - mean.y);
        });
        const int tab = (i + j) % 2 ? static_cast<int>(i) : static_cast<int>(j);
        const int other = tab == static_cast<int>(i) ? static_cast<int>(j) : static_cast<int>(i);
        const double ux = (offsets_[other].x - offsets_[tab].x) / dist;
        const double uy = (offsets_[other].y - offsets_[tab].y) / dist;
        knobs_.push_back({tab, other, {anchor.x + ux * 0.6 * r, anchor.y + uy * 0.6 * r}, r});
      }
  }

 private:
  int nearest(Point p) const {
    int best = 0;
    double bestD = INFINITY;
    for (size_t i = 0; i < offsets_.size(); ++i) {
      const double d = std::hypot(p.x - offsets_[i].x, p.y - offsets_[i].y);
      if (d < bestD) bestD = d, best = static_cast<int>(i);
    }
    return best;
  }
  std::vector<Point> offsets_;
  std::vector<Knob> knobs_;
};

// The extent of a piece's pixels on one axis, in 1x pixels: [lo, hi).
struct Span {
  int lo = INT_MAX, hi = INT_MIN;
  void add(int a, int b) { lo = std::min(lo, a), hi = std::max(hi, b); }
  bool empty() const { return lo > hi; }
};

// The smallest length centred on `centre` (1x pixels, to the nearest pixel) that covers s; and
// where it starts.
std::pair<int, int> centredCover(double centre, const Span& s) {
  const double half = std::max(centre - s.lo, s.hi - centre);
  for (int len = std::max(1, static_cast<int>(std::floor(2 * half)) - 1);; ++len) {
    const int start = static_cast<int>(std::floor(centre - len / 2.0 + 0.5));
    if (start <= s.lo && start + len >= s.hi) return {start, len};
  }
}

}  // namespace

std::vector<std::string> pieceFiles(const json& spec) {
  std::vector<std::string> out;
  const fs::path dir = fs::path(spec.value("path", "")).parent_path();
  const size_t n = spec.contains("pos") && spec["pos"].is_array() ? spec["pos"].size() : 0;
  for (size_t i = 1; i <= n; ++i)
    out.push_back((dir / ("piece_" + std::to_string(i) + ".png")).generic_string());
  return out;
}

std::string cutPieces(const Entry& e, const Settings& s) {
  const json& spec = e.spec;
  std::vector<Point> offsets;
  for (const auto& p : spec["pos"]) offsets.push_back({p.value("x", 0.0), p.value("y", 0.0)});
  const std::string source = spec.value("source", "");
  Pixels pic1, pic2;
  if (!loadPixels(s.out / source, pic1)) return "cannot read its picture " + source;
  const bool hidpi = spec.value("hidpi", true);
  fs::path source2 = fs::path(source).parent_path() / (fs::path(source).stem().string() + "@2x.png");
  if (hidpi) {
    if (!loadPixels(s.out / source2, pic2)) return "cannot read its picture " + source2.generic_string();
    if (pic2.w != 2 * pic1.w || pic2.h != 2 * pic1.h)
      return source2.generic_string() + " is not twice the size";
  }
  Cut cut(offsets);
  cut.placeKnobs(pic1);

  // Who owns each pixel, and each piece's extent, at both scales.
  const size_t n = offsets.size();
  std::vector<Span> xs(n), ys(n);
  auto own = [&](const Pixels& pic, int scale, std::vector<int>& owners) {
    owners.assign(static_cast<size_t>(pic.w) * pic.h, -1);
    for (int y = 0; y < pic.h; ++y)
      for (int x = 0; x < pic.w; ++x) {
        if (!pic.alpha(x, y)) continue;
        const int o = cut.owner({(x + 0.5) / scale - pic1.w / 2.0, (y + 0.5) / scale - pic1.h / 2.0});
        owners[static_cast<size_t>(y) * pic.w + x] = o;
        xs[o].add(x / scale, (x + scale) / scale);
        ys[o].add(y / scale, (y + scale) / scale);
      }
  };
  std::vector<int> owners1, owners2;
  own(pic1, 1, owners1);
  if (hidpi) own(pic2, 2, owners2);

  std::vector<std::string> files = pieceFiles(spec);
  for (size_t i = 0; i < n; ++i) {
    if (xs[i].empty()) return "piece " + std::to_string(i + 1) + " holds no pixel of the picture";
    auto [L, w] = centredCover(pic1.w / 2.0 + offsets[i].x, xs[i]);
    auto [T, h] = centredCover(pic1.h / 2.0 + offsets[i].y, ys[i]);
    for (int scale : {1, 2}) {
      if (scale == 2 && !hidpi) break;
      const Pixels& pic = scale == 1 ? pic1 : pic2;
      const std::vector<int>& owners = scale == 1 ? owners1 : owners2;
      Pixels piece{w * scale, h * scale,
                   std::vector<uint8_t>(static_cast<size_t>(w) * h * scale * scale * 4, 0)};
      for (int v = 0; v < piece.h; ++v)
        for (int u = 0; u < piece.w; ++u) {
          const int x = L * scale + u, y = T * scale + v;
          if (x < 0 || y < 0 || x >= pic.w || y >= pic.h) continue;
          if (owners[static_cast<size_t>(y) * pic.w + x] != static_cast<int>(i)) continue;
          std::memcpy(&piece.rgba[(static_cast<size_t>(v) * piece.w + u) * 4],
                      &pic.rgba[(static_cast<size_t>(y) * pic.w + x) * 4], 4);
        }
      fs::path file = s.out / files[i];
      if (scale == 2) file = file.parent_path() / (file.stem().string() + "@2x.png");
      if (!savePixels(piece, file)) return "cannot write " + file.string();
    }
  }
  return "";
}

}  // namespace assetgen
