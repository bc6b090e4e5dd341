/*
 * Draws and edits pictures in memory as rows of float RGBA pixels whose colour is premultiplied by
 * alpha. Shapes come in as signed distance functions, negative inside, which fillSdf turns into
 * coverage, colours through Paint and lays down with blend. Other canvases are resampled by draw,
 * and the remaining edits work on the pixels in place, except outline, which returns a new canvas.
 * Bytes with straight alpha are converted only on the way in and out. An edit that changes alpha
 * must scale the colour channels with it, or the premultiplied form breaks.
 */
#include "tools/assetgen/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265358979f;

float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

RGBA lerp(const RGBA& a, const RGBA& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Premultiplied bilinear sample at a position in source pixels (centres at +0.5).
std::array<float, 4> sample(const Canvas& s, float u, float v) {
  // Shifting by half a pixel puts pixel centres on whole numbers: u = 3.0 becomes 2.5, an equal
  // mix of columns 2 and 3. Neighbours outside the source add nothing, so its borders fade to
  // transparent.
  u -= 0.5f;
  v -= 0.5f;
  int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
  float fx = u - x0, fy = v - y0;
  std::array<float, 4> out{0, 0, 0, 0};
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      int x = x0 + i, y = y0 + j;
      if (x < 0 || y < 0 || x >= s.width() || y >= s.height()) continue;
      float wgt = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
      const float* p = s.at(x, y);
      for (int k = 0; k < 4; ++k) out[k] += p[k] * wgt;
    }
  }
  return out;
}

}  // namespace

// Takes a position as fractions of the shape's box and returns a straight, not premultiplied,
// colour. Stops must be in ascending order; positions before the first or after the last take that
// stop's colour. A solid paint that has stops uses the first of them instead of its own colour.
RGBA Paint::at(float fx, float fy) const {
  if (kind == Kind::Solid || stops.empty()) return stops.empty() ? color : stops.front().second;
  float t = 0;
  if (kind == Kind::Linear) {
    float a = angle * kPi / 180.0f;
    float dx = std::cos(a), dy = std::sin(a);
    // Project onto the direction, normalised so that the box's corners span 0..1.
    float span = std::abs(dx) + std::abs(dy);
    // Angle 0 runs left to right (t = fx) and 90 top to bottom (t = fy). At 45 degrees the top
    // left corner gives 0 and the bottom right 1.
    t = ((fx - 0.5f) * dx + (fy - 0.5f) * dy) / span + 0.5f;
  } else {
    float d = std::hypot(fx - cx, fy - cy);
    t = radius > 0 ? d / radius : 0;
  }
  t = clamp01(t);
  if (t <= stops.front().first) return stops.front().second;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].first) {
      float span = stops[i].first - stops[i - 1].first;
      return lerp(stops[i - 1].second, stops[i].second, span > 0 ? (t - stops[i - 1].first) / span : 1);
    }
  }
  return stops.back().second;
}

// Source-over for one pixel: the straight colour is premultiplied here by its alpha times the
// coverage. Positions off the canvas are ignored, so callers need not clip.
void Canvas::blend(int x, int y, const RGBA& c, float coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float a = clamp01(c.a * coverage);
  if (a <= 0) return;
  float* p = at(x, y);
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

void Canvas::fillSdf(const std::function<float(float, float)>& sdf, float bx, float by, float bw, float bh,
                     const Paint& paint, float strokeWidth) {
  // The padding leaves room for the soft edge just outside the box.
  float pad = strokeWidth + 2;
  int x0 = std::max(0, static_cast<int>(std::floor(bx - pad)));
  int y0 = std::max(0, static_cast<int>(std::floor(by - pad)));
  int x1 = std::min(w_, static_cast<int>(std::ceil(bx + bw + pad)));
  int y1 = std::min(h_, static_cast<int>(std::ceil(by + bh + pad)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float d = sdf(px, py);
      // Turns the filled shape into a band lying inside its edge. With a width of 4, distances
      // from -4 to 0 become zero or less, and -2, the middle of the band, becomes -2.
      if (strokeWidth > 0) d = std::abs(d + strokeWidth * 0.5f) - strokeWidth * 0.5f;
      // The edge is one pixel wide: half covered at distance 0, full at -0.5, none at 0.5.
      float cov = clamp01(0.5f - d);
      if (cov <= 0) continue;
      RGBA c = paint.at(bw > 0 ? (px - bx) / bw : 0, bh > 0 ? (py - by) / bh : 0);
      blend(x, y, c, cov);
    }
  }
}

void Canvas::eraseSdf(const std::function<float(float, float)>& sdf, float bx, float by, float bw, float bh) {
  int x0 = std::max(0, static_cast<int>(std::floor(bx - 2))),
      y0 = std::max(0, static_cast<int>(std::floor(by - 2)));
  int x1 = std::min(w_, static_cast<int>(std::ceil(bx + bw + 2))),
      y1 = std::min(h_, static_cast<int>(std::ceil(by + bh + 2)));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // The coverage fillSdf would give is removed here instead. All four channels shrink
      // together, which keeps the pixel premultiplied.
      float keep = 1 - clamp01(0.5f - sdf(x + 0.5f, y + 0.5f));
      float* p = at(x, y);
      for (int k = 0; k < 4; ++k) p[k] *= keep;
    }
}

// Walks the target pixels and maps each back into the source, so scaling and turning leave no
// holes. The box is stretched to fit, and rotation is in degrees about its centre, clockwise on
// screen as y grows downwards.
void Canvas::draw(const Canvas& src, float bx, float by, float bw, float bh, float alpha, float rotation) {
  if (src.empty() || bw <= 0 || bh <= 0) return;
  float cx = bx + bw / 2, cy = by + bh / 2;
  float a = rotation * kPi / 180.0f, ca = std::cos(a), sa = std::sin(a);
  // Half the diagonal reaches as far as the box can at any angle.
  float ext = rotation == 0 ? 0 : std::hypot(bw, bh) / 2;
  float hx = rotation == 0 ? bw / 2 : ext, hy = rotation == 0 ? bh / 2 : ext;
  int x0 = std::max(0, static_cast<int>(std::floor(cx - hx)));
  int y0 = std::max(0, static_cast<int>(std::floor(cy - hy)));
  int x1 = std::min(w_, static_cast<int>(std::ceil(cx + hx)));
  int y1 = std::min(h_, static_cast<int>(std::ceil(cy + hy)));
  float sx = src.width() / bw, sy = src.height() / bh;
  // Shrinking takes more samples per pixel so that no source detail is skipped: 400 source pixels
  // across a box of 100 give n = 4, or 16 samples. The cap of 8 limits the cost at 64.
  int n = std::clamp(static_cast<int>(std::ceil(std::max(sx, sy))), 1, 8);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      std::array<float, 4> acc{0, 0, 0, 0};
      for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
          float px = x + (i + 0.5f) / n - cx, py = y + (j + 0.5f) / n - cy;
          // Undo the rotation to find the point in the unrotated box.
          float ux = px * ca + py * sa, uy = -px * sa + py * ca;
          float u = (ux + bw / 2) * sx, v = (uy + bh / 2) * sy;
          // Samples outside the box add nothing but still count in the division by n * n below,
          // which softens edges that cut through a pixel.
          if (u < 0 || v < 0 || u > src.width() || v > src.height()) continue;
          auto s = sample(src, u, v);
          for (int k = 0; k < 4; ++k) acc[k] += s[k];
        }
      }
      float inv = alpha / (n * n);
      float sa4 = acc[3] * inv;
      if (sa4 <= 0) continue;
      float* p = at(x, y);
      for (int k = 0; k < 3; ++k) p[k] = acc[k] * inv + p[k] * (1 - sa4);
      p[3] = sa4 + p[3] * (1 - sa4);
    }
  }
}

// Keeps only the shape: the old colour is thrown away and the new one is premultiplied by the
// resulting alpha.
void Canvas::tint(const RGBA& c) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    float a = px_[i + 3] * c.a;
    px_[i] = c.r * a;
    px_[i + 1] = c.g * a;
    px_[i + 2] = c.b * a;
    px_[i + 3] = a;
  }
}

// Each colour channel takes the alpha factor as well, because the stored values are premultiplied.
void Canvas::multiply(const RGBA& c) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] *= c.r * c.a;
    px_[i + 1] *= c.g * c.a;
    px_[i + 2] *= c.b * c.a;
    px_[i + 3] *= c.a;
  }
}

void Canvas::hueRotate(float degrees) {
  // The standard luminance-preserving hue rotation matrix.
  float a = degrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
  float m[9] = {
      0.213f + c * 0.787f - s * 0.213f, 0.715f - c * 0.715f - s * 0.715f, 0.072f - c * 0.072f + s * 0.928f,
      0.213f - c * 0.213f + s * 0.143f, 0.715f + c * 0.285f + s * 0.140f, 0.072f - c * 0.072f - s * 0.283f,
      0.213f - c * 0.213f - s * 0.787f, 0.715f - c * 0.715f + s * 0.715f, 0.072f + c * 0.928f + s * 0.072f};
  for (size_t i = 0; i < px_.size(); i += 4) {
    float r = px_[i], g = px_[i + 1], b = px_[i + 2], al = px_[i + 3];
    // The matrix can push a channel out of range; a premultiplied channel may not exceed its
    // pixel's alpha, so that is the upper limit.
    px_[i] = std::clamp(m[0] * r + m[1] * g + m[2] * b, 0.0f, al);
    px_[i + 1] = std::clamp(m[3] * r + m[4] * g + m[5] * b, 0.0f, al);
    px_[i + 2] = std::clamp(m[6] * r + m[7] * g + m[8] * b, 0.0f, al);
  }
}

void Canvas::greyscale() {
  for (size_t i = 0; i < px_.size(); i += 4) {
    // The weights add up to 1, so the grey stays within alpha and needs no clamp.
    float l = 0.2126f * px_[i] + 0.7152f * px_[i + 1] + 0.0722f * px_[i + 2];
    px_[i] = px_[i + 1] = px_[i + 2] = l;
  }
}

// Two passes: the first finds the picture's mean brightness, the second shades the new colour by
// each pixel's brightness relative to that mean. Alpha is left as it was.
void Canvas::recolor(const RGBA& c) {
  // Brightness of the straight colour, averaged over what is covered, weighted by coverage.
  double sum = 0, weight = 0;
  for (size_t i = 0; i < px_.size(); i += 4) {
    float a = px_[i + 3];
    if (a <= 0.001f) continue;
    float l = (0.2126f * px_[i] + 0.7152f * px_[i + 1] + 0.0722f * px_[i + 2]) / a;
    sum += l * a;
    weight += a;
  }
  float mean = weight > 0 ? static_cast<float>(sum / weight) : 0.5f;
  // An almost black picture would make the division below blow up, so it is measured against
  // middle grey instead.
  if (mean <= 0.01f) mean = 0.5f;
  for (size_t i = 0; i < px_.size(); i += 4) {
    float a = px_[i + 3];
    if (a <= 0.0f) continue;
    float l = (0.2126f * px_[i] + 0.7152f * px_[i + 1] + 0.0722f * px_[i + 2]) / a;
    // The mean maps to the colour itself; darker towards black, lighter towards white.
    float t = std::clamp(0.5f * l / mean, 0.0f, 1.0f);
    float k[3] = {c.r, c.g, c.b};
    for (int j = 0; j < 3; ++j) {
      // Both branches meet at the colour itself when t is 0.5. Black keeps 35% of the colour, and
      // the brightest pixels go 60% of the way to white. With a mean of 0.4, a brightness of 0.2
      // gives t = 0.25 and a factor of 0.675.
      float v = t < 0.5f ? k[j] * (0.35f + 1.3f * t) : k[j] + (1 - k[j]) * (t - 0.5f) * 1.2f;
      px_[i + j] = std::clamp(v, 0.0f, 1.0f) * a;
    }
  }
}

// Swaps columns from the outside in. In an odd width the middle column stays: at 5 wide, 0 trades
// with 4 and 1 with 3.
void Canvas::mirror() {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_ / 2; ++x) {
      float* l = at(x, y);
      float* r = at(w_ - 1 - x, y);
      for (int j = 0; j < 4; ++j) std::swap(l[j], r[j]);
    }
}

void Canvas::keepOnly(int x0, int y0, int w, int h) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (x < x0 || y < y0 || x >= x0 + w || y >= y0 + h) {
        float* p = at(x, y);
        p[0] = p[1] = p[2] = p[3] = 0;
      }
}

// Uses the premultiplied values as they are, so transparency darkens the grey as if over black,
// and then makes every pixel opaque.
void Canvas::flattenMask() {
  for (size_t i = 0; i < px_.size(); i += 4) {
    float l = 0.2126f * px_[i] + 0.7152f * px_[i + 1] + 0.0722f * px_[i + 2];
    px_[i] = px_[i + 1] = px_[i + 2] = l;
    px_[i + 3] = 1;
  }
}

// Returns the outline alone, on a canvas of the same size, so it is cut off where the shape comes
// near the border. Each pixel takes the strongest alpha found within the radius, weakened over the
// last pixel of distance.
Canvas Canvas::outline(float radius, const RGBA& c) const {
  Canvas out(w_, h_);
  int r = static_cast<int>(std::ceil(radius));
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      float self = at(x, y)[3];
      if (self > 0.5f) continue;
      float best = 0;
      for (int dy = -r; dy <= r && best < 1; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= w_ || yy >= h_) continue;
          float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
          if (d > radius + 0.5f) continue;
          float cov = at(xx, yy)[3] * clamp01(radius + 0.5f - d);
          best = std::max(best, cov);
        }
      }
      // Partly covered edge pixels get the outline only for their uncovered share, so that it
      // meets the shape's soft edge.
      out.blend(x, y, c, best * (1 - self));
    }
  }
  return out;
}

void Canvas::fadeAlpha(float a) {
  for (float& v : px_) v *= a;
}

// Divides alpha back out to give straight colour, in R, G, B, A byte order. Fully transparent
// pixels become all zeros, so their colour does not survive a round trip.
std::vector<uint8_t> Canvas::toRGBA8() const {
  std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 4);
  for (size_t i = 0; i < px_.size(); i += 4) {
    float a = clamp01(px_[i + 3]);
    for (int k = 0; k < 3; ++k) {
      float v = a > 0 ? clamp01(px_[i + k] / a) : 0;
      out[i + k] = static_cast<uint8_t>(std::lround(v * 255));
    }
    out[i + 3] = static_cast<uint8_t>(std::lround(a * 255));
  }
  return out;
}

// The pitch is the number of bytes from one row to the next, which may be more than w * 4.
Canvas Canvas::fromRGBA8(const uint8_t* data, int w, int h, int pitch) {
  Canvas c(w, h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = data + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < w; ++x) {
      float a = row[x * 4 + 3] / 255.0f;
      float* p = c.at(x, y);
      for (int k = 0; k < 3; ++k) p[k] = row[x * 4 + k] / 255.0f * a;
      p[3] = a;
    }
  }
  return c;
}

float sdRoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
  // A radius larger than half a side is cut down: with half sizes 10 and 5, a radius of 8 becomes
  // 5.
  r = std::min({r, hw, hh});
  float qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Divides the scaled distance by its gradient to get back to pixels. With radii 4 and 2, a point 6
// to the right of the centre has k = 1.5 and g = 0.375, which gives 2. The centre has no gradient
// and is answered separately.
float sdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
  // A close approximation that keeps the edge at one pixel of softness.
  float dx = (x - cx) / rx, dy = (y - cy) / ry;
  float k = std::hypot(dx, dy);
  if (k == 0) return -std::min(rx, ry);
  float gx = dx / rx, gy = dy / ry;
  float g = std::hypot(gx, gy);
  return (k - 1) * k / std::max(g, 1e-6f);
}

// Takes the distance to the nearest edge, and the sign from counting how many edges a ray to the
// right crosses: odd means inside. Fewer than three points give a huge distance, so nothing is
// filled.
float sdPolygon(float x, float y, const std::vector<std::array<float, 2>>& pts) {
  size_t n = pts.size();
  if (n < 3) return 1e9f;
  float d = 1e30f;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    float ax = pts[j][0], ay = pts[j][1], bx = pts[i][0], by = pts[i][1];
    float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
    float len2 = ex * ex + ey * ey;
    float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0;
    float qx = wx - ex * t, qy = wy - ey * t;
    d = std::min(d, qx * qx + qy * qy);
    // The first test is true only when the edge's ends lie on different sides of y, so level edges
    // never reach the division by by - ay.
    if (((ay > y) != (by > y)) && (x < (bx - ax) * (y - ay) / (by - ay) + ax)) inside = !inside;
  }
  d = std::sqrt(d);
  return inside ? -d : d;
}

// Accepts #RRGGBB or #RRGGBBAA, with alpha 1 when left out: "#ff8000" gives 1, about 0.502, 0 and
// 1. On false, out is untouched. The digits are checked first because strtol would quietly stop at
// a bad one.
bool parseColor(const std::string& s, RGBA& out) {
  if (s.empty() || s[0] != '#') return false;
  std::string h = s.substr(1);
  if (h.size() != 6 && h.size() != 8) return false;
  for (char ch : h)
    if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
  auto byte = [&](size_t i) { return std::strtol(h.substr(i, 2).c_str(), nullptr, 16) / 255.0f; };
  out = {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f};
  return true;
}

}  // namespace assetgen
