/*
 * Builds the loading sheet's record in code on the first call and returns that same object
 * afterwards.
 */
#include "app/assets/loading_anim.hpp"

namespace app::assets {

const SpriteSheetData& loading_anim() {
  static const SpriteSheetData data = [] {
    SheetRecord sheet;
    sheet.sheetContentWidth = 456;
    sheet.sheetContentHeight = 456;
    // In frame order, not row by row. Corners lie 152 apart, 150 for the frame and 2 between: 1,
    // 153, 305. The cell at (305, 305) holds no frame.
    const int corners[8][2] = {{1, 1},   {1, 153},   {1, 305},   {153, 1},
                               {305, 1}, {153, 153}, {153, 305}, {305, 153}};
    std::map<std::string, int> index;
    for (int i = 0; i < 8; ++i) {
      engine::SheetFrame f;
      f.x = corners[i][0];
      f.y = corners[i][1];
      f.width = f.height = 150;
      sheet.frames.push_back(f);
      index["loading_" + std::to_string(i + 1)] = i + 1;
    }
    return SpriteSheetData(std::move(sheet), std::move(index));
  }();
  return data;
}

}  // namespace app::assets
