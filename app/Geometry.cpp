#include "app/Geometry.hpp"

#include <cmath>

namespace app {

Geometry Geometry::fromContent(float contentWidth, float contentHeight) {
  Geometry g;
  g._W = contentWidth;
  g._H = contentHeight;
  g._w = g._W * 0.5f;
  g._h = g._H * 0.5f;
  return g;
}

float androidExtraSidesWidth(std::optional<int> pixelWidth, std::optional<int> pixelHeight, float W,
                             float H) {
  if (!pixelWidth || !pixelHeight || *pixelWidth <= 0 || *pixelHeight <= 0 || H <= 0) return 0;
  // pixelWidth / (pixelHeight / H), written so that an exact whole width is not pushed up by
  // rounding.
  double fullWidth = std::ceil(static_cast<double>(*pixelWidth) * H / *pixelHeight - 1e-9);
  double extra = fullWidth - W;
  return extra > 0 ? static_cast<float>(extra) : 0.0f;
}

}  // namespace app
