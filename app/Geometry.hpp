#pragma once
// The screen-geometry globals that every screen lays itself out with.

#include <optional>

namespace app {

struct Geometry {
  float _WC = 1460;  // every full-screen background picture
  float _HC = 720;
  float _W = 0;  // the content area: the long side
  float _H = 0;  // 640, or 720 on screens whose pixel ratio is below 1.5
  float _w = 0;  // its centre
  float _h = 0;
  float androidExtraSidesWidth = 0;  // content units of a wide Android screen beyond _W

  // From the content area that the configuration gave the engine.
  static Geometry fromContent(float contentWidth, float contentHeight);
};

// The whole screen's width in content units beyond _W, rounded up to a whole number; 0 when the
// screen is no wider or when a pixel size is missing or not positive.
float androidExtraSidesWidth(std::optional<int> pixelWidth, std::optional<int> pixelHeight, float W, float H);

}  // namespace app
