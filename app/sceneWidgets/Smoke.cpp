/*
 * Builds the puff sprite from a frame table in the resources. makeSprite() loads the table, counts
 * its frames and then pairs the sheet with the one sequence; playing and removing the sprite is
 * left to the caller.
 */
#include "app/sceneWidgets/Smoke.hpp"

#include <nlohmann/json.hpp>

#include "engine/files/Files.hpp"
#include "engine/platform/Console.hpp"

namespace app {

SpriteSheetData Smoke::load(const engine::Files& files) {
  auto table = files.loadJson(kTable, engine::Folder::Resource);
  if (!table) engine::consoleLine(std::string("smoke: the frame table ") + kTable + " cannot be read");
  // An unreadable table goes on as a null JSON value, so the frame count in makeSprite() decides
  // the outcome.
  return SpriteSheetData::fromJson(table ? *table : nlohmann::json());
}

engine::SpriteSequence Smoke::sequence() {
  engine::SpriteSequence s;
  s.name = kSequence;
  s.start = 1;
  s.count = kFrames;
  s.time = kPass;
  s.loopCount = 0;
  return s;
}

engine::SpritePtr Smoke::makeSprite(engine::Group* parent, engine::Runtime& rt, const engine::Files& files) {
  const SpriteSheetData data = load(files);
  // The sequence names frames 1 to kFrames, so a shorter sheet could not supply them.
  if (static_cast<int>(data.getSheet().frames.size()) < kFrames) {
    engine::consoleLine("smoke: the puff's sheet has too few frames; no puff is shown");
    return nullptr;
  }
  auto sprite = std::make_shared<engine::Sprite>(rt, data.imageSheet(kTexture),
                                                 std::vector<engine::SpriteSequence>{sequence()});
  sprite->id = "smoke";
  if (parent) parent->insert(sprite);
  return sprite;
}

}  // namespace app
