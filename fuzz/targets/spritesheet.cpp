// Sprite-sheet tables: {sheet: {frames, sheetContentWidth, sheetContentHeight}, frameIndex}.
#include "Fuzz.hpp"
#include "app/assets/SpriteSheetData.hpp"
#include "engine/files/Json.hpp"

// Input that does not parse ends the run early; whatever does parse, of any shape, goes through
// fromJson and getSheet.
PIMBOLO_FUZZ_TARGET(spritesheet) {
  auto j = engine::parseJson(fuzz::text(data, size));
  if (!j) return 0;
  app::SpriteSheetData sheet = app::SpriteSheetData::fromJson(*j);
  sheet.getSheet();
  return 0;
}
