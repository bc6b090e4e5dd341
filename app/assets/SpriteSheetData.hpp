#pragma once
// The form of a sprite-sheet data module: where the frames of one sheet lie in its texture (with
// the trimming offsets of trimmed frames), the texture's size, and the names the frames were
// packed under. The module does not name its texture; the code that uses it does:
//
//   const SpriteSheetData& data = assets::loading_anim();
//   auto sheet = data.imageSheet("assets/loading_anim.png");
//   auto sprite = engine::make<engine::Sprite>(group, rt, sheet, sequences);

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Sprite.hpp"

namespace app {

// The options from which the platform's image sheet is made. Frame n is frames[n - 1].
struct SheetRecord {
  std::vector<engine::SheetFrame> frames;
  int sheetContentWidth = 0, sheetContentHeight = 0;
};

class SpriteSheetData {
 public:
  SpriteSheetData(SheetRecord sheet, std::map<std::string, int> frameIndex)
      : sheet_(std::move(sheet)), frameIndex_(std::move(frameIndex)) {}
  // From {sheet: {frames, sheetContentWidth, sheetContentHeight}, frameIndex}, the form the
  // asset pipeline writes; a malformed part is reported on the console and left empty.
  static SpriteSheetData fromJson(const nlohmann::json& j);

  // The same record on every call.
  const SheetRecord& getSheet() const { return sheet_; }
  // The frame number of a packed frame's name; nothing for a name the sheet does not hold.
  std::optional<int> getFrameIndex(const std::string& name) const;
  const std::map<std::string, int>& frameIndex() const { return frameIndex_; }

  // The engine's image sheet: `texture` cut into this module's frames.
  engine::ImageSheetPtr imageSheet(const std::string& texture) const;

 private:
  SheetRecord sheet_;
  std::map<std::string, int> frameIndex_;
};

}  // namespace app
