// The character pictures lie above the fill dots, so their window must be exactly the character:
// every fill dot's centre is transparent, and every pixel farther than the stroke's radius plus
// 6 units from all of the form's curves is opaque.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/Tracing/Data/StrokeTable.hpp"
#include "support/TempDir.hpp"

using app::tracing::StrokeTable;

// Each picture is tested from two sides: the dots' centres prove the window is open where the
// child traces, and the count of non-opaque pixels far from the curves proves it opens nowhere
// else.
TEST(TracingContent, EachPictureShowsExactlyItsCharacterThroughItsWindow) {
  const std::filesystem::path src(PIMBOLO_SOURCE_DIR), out(PIMBOLO_GENERATED_RESOURCES);
  struct Form {
    const char* table;
    int levels;
    const char* id;
    const char* folder;
  };
  const Form forms[] = {
      {StrokeTable::kTrace123Points, 10, "numberThorough", "assets/123_game/"},
      {StrokeTable::kTraceABCPoints, 26, "capitalLetterThorough", "assets/abc_game/capital_letters/"},
      {StrokeTable::kTraceABCPoints, 26, "smallLetterThorough", "assets/abc_game/small_letters/"}};
  int checked = 0;
  for (const Form& f : forms) {
    StrokeTable table(nlohmann::json::parse(testsupport::readText(src / "resources" / f.table)), f.table);
    for (int k = 1; k <= f.levels; ++k) {
      const std::string level = "level_" + std::to_string(k),
                        file = (out / f.folder / (level + ".png")).string();
      SCOPED_TRACE(file);
      SDL_Surface* raw = IMG_Load(file.c_str());
      ASSERT_NE(raw, nullptr) << "not generated";
      // One fixed format lets the alpha lambda read byte 3 of each four-byte pixel (on a
      // little-endian machine), whatever format the PNG loaded as.
      SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
      SDL_FreeSurface(raw);
      ASSERT_EQ(s->w, 300);
      ASSERT_EQ(s->h, 360);
      auto alpha = [&](int x, int y) { return static_cast<Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3]; };
      // Shared by all strokes of the form, so a pixel close to any one of them is exempt from the
      // opaque check.
      std::vector<bool> near(300 * 360, false);
      for (const auto& stroke : table.thorough(level, f.id)) {
        for (const auto& d : app::tracing::thoroughDots(stroke.points)) {
          // Stroke x runs 135 ahead of the picture's columns, so a dot at x 285.4 falls in column
          // 150. Flooring turns 134.5 into -1, which the range check drops; a plain cast would
          // give column 0.
          int x = static_cast<int>(std::floor(d.x - 135)), y = static_cast<int>(std::floor(d.y));
          if (x >= 0 && y >= 0 && x < 300 && y < 360) {
            EXPECT_EQ(alpha(x, y), 0) << "a dot's centre at " << x << "," << y;
          }
        }
        const double reach = stroke.radius + 6;
        app::tracing::StrokePoint prev = app::tracing::curveAt(stroke.points, 0);
        for (int i = 1; i <= 400; ++i) {
          app::tracing::StrokePoint cur = app::tracing::curveAt(stroke.points, i / 400.0);
          // Only the segment's bounding box, widened by the reach and clipped to the picture, is
          // scanned; the spare pixels cover the rounding of the casts.
          for (int y = std::max(0, int(std::min(prev.y, cur.y) - reach) - 1);
               y < std::min(360, int(std::max(prev.y, cur.y) + reach) + 2); ++y)
            for (int x = std::max(0, int(std::min(prev.x, cur.x) - 135 - reach) - 1);
                 x < std::min(300, int(std::max(prev.x, cur.x) - 135 + reach) + 2); ++x) {
              double px = x + 0.5 + 135, py = y + 0.5, vx = cur.x - prev.x, vy = cur.y - prev.y,
                     l2 = vx * vx + vy * vy;
              // The nearest point of the segment to the pixel's centre, as a fraction of its
              // length. From (200,100) to (204,100), column 70 of row 109 has its centre at
              // (205.5,109.5): 22/16 clamps to 1, and the distance is about 9.6. Coinciding points
              // give 0 instead of a division by zero.
              double t = l2 > 0 ? std::clamp(((px - prev.x) * vx + (py - prev.y) * vy) / l2, 0.0, 1.0) : 0;
              if (std::hypot(px - prev.x - vx * t, py - prev.y - vy * t) <= reach) near[y * 300 + x] = true;
            }
          prev = cur;
        }
      }
      // Pixels within reach are not judged here, so the window's edge may have any alpha.
      int notOpaque = 0;
      for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 300; ++x)
          if (!near[y * 300 + x] && alpha(x, y) != 255) ++notOpaque;
      EXPECT_EQ(notOpaque, 0) << "pixels far from the character that are not opaque";
      SDL_FreeSurface(s);
      ++checked;
    }
  }
  // 10 digits and two sets of 26 letters.
  EXPECT_EQ(checked, 62);
}
