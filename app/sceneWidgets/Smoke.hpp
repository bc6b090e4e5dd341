#pragma once
// The smoke puff that marks a thing that vanishes: nine trimmed frames of one 500 x 500 puff that
// bursts and thins, on the texture "assets/smoke.png". The asset pipeline writes the frame table
// beside the texture ("assets/smoke.json") from the same manifest entry that draws the frames, so
// the two always agree. Each user makes its own sprite, places and scales it, plays it and
// removes it when its time is up:
//
//   auto puff = Smoke::makeSprite(this, runtime(), files);  // frames 1 to 9 every 500 ms
//   if (puff) { puff->scale = 0.6f; puff->play(); }

#include <string>

#include "app/assets/SpriteSheetData.hpp"
#include "engine/display/Sprite.hpp"

namespace engine {
class Files;
class Group;
class Runtime;
}  // namespace engine

namespace app {

class Smoke {
 public:
  static constexpr const char* kTexture = "assets/smoke.png";
  static constexpr const char* kTable = "assets/smoke.json";
  static constexpr const char* kSequence = "puff";
  static constexpr int kFrames = 9;
  static constexpr engine::Ms kPass = 500;  // one whole pass of the nine frames
  static constexpr int kSourceSize = 500;   // every frame's source picture is 500 x 500

  // The sheet as the pipeline wrote it; empty, with a console line, when the table is missing.
  static SpriteSheetData load(const engine::Files& files);
  // The one sequence of the puff: frames 1 to 9 in order, a pass in 500 ms, repeating.
  static engine::SpriteSequence sequence();
  // A new puff in `parent` (when given), on its first frame and not yet playing; null, with a
  // console line, when the sheet cannot be read.
  static engine::SpritePtr makeSprite(engine::Group* parent, engine::Runtime& rt, const engine::Files& files);
};

}  // namespace app
