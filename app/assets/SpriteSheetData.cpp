/*
 * Reads a sheet's frames and frame names from JSON and answers lookups in them. fromJson fills the
 * two parts independently, so names survive a missing sheet record and frames survive a missing
 * index. imageSheet builds a new engine sheet on each call.
 */
#include "app/assets/SpriteSheetData.hpp"

#include <nlohmann/json.hpp>

#include "engine/platform/Console.hpp"

namespace app {

std::optional<int> SpriteSheetData::getFrameIndex(const std::string& name) const {
  auto it = frameIndex_.find(name);
  if (it == frameIndex_.end()) return std::nullopt;
  return it->second;
}

engine::ImageSheetPtr SpriteSheetData::imageSheet(const std::string& texture) const {
  return std::make_shared<engine::ImageSheet>(texture, sheet_.frames, sheet_.sheetContentWidth,
                                              sheet_.sheetContentHeight);
}

SpriteSheetData SpriteSheetData::fromJson(const nlohmann::json& j) {
  SheetRecord sheet;
  std::map<std::string, int> index;
  // contains comes first because operator[] on a const JSON object must not be given a missing
  // key.
  const nlohmann::json* s = j.is_object() && j.contains("sheet") ? &j["sheet"] : nullptr;
  if (s && s->is_object()) {
    // The engine's reader keeps a malformed frame as an empty one, so the numbers after it stay.
    auto made = engine::ImageSheet::fromJson("", *s);
    // The engine numbers frames from 1, so pushing them in order puts frame n at frames[n - 1]. A
    // null sheet ends the loop at once.
    for (int n = 1; made && n <= made->frameCount(); ++n) sheet.frames.push_back(*made->frame(n));
    if (made) {
      sheet.sheetContentWidth = made->contentWidth();
      sheet.sheetContentHeight = made->contentHeight();
    }
  } else {
    engine::consoleLine("sprite sheet data: no sheet record");
  }
  if (j.is_object() && j.contains("frameIndex") && j["frameIndex"].is_object()) {
    for (const auto& [name, n] : j["frameIndex"].items()) {
      // A number written as 3.0 is a float to the JSON library, so it is reported and left out as
      // well.
      if (n.is_number_integer())
        index[name] = n.get<int>();
      else
        engine::consoleLine("sprite sheet data: frame \"" + name + "\" has no frame number");
    }
  }
  return SpriteSheetData(std::move(sheet), std::move(index));
}

}  // namespace app
