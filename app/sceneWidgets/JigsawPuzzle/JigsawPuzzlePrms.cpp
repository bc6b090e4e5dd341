/*
 * Gives the jigsaw rounds typed access to their table: load reads it, find decodes one row afresh
 * on each call, and folder builds the picture path from the same activity and level.
 */
#include "app/sceneWidgets/JigsawPuzzle/JigsawPuzzlePrms.hpp"

namespace app::JigsawPuzzlePrms {

Record Record::fromJson(const nlohmann::json& j) {
  Record r;
  if (!j.is_object()) return r;
  r.soundId = GamePlayPrmsTable::text(j, "soundId");
  if (auto it = j.find("pos"); it != j.end() && it->is_array())
    for (const auto& p : *it) {
      // A malformed entry still adds an offset, of 0, 0, so the offsets after it keep their
      // piece's index.
      Offset o;
      if (p.is_object()) {
        if (auto x = p.find("x"); x != p.end() && x->is_number()) o.x = x->get<float>();
        if (auto y = p.find("y"); y != p.end() && y->is_number()) o.y = y->get<float>();
      }
      r.pos.push_back(o);
    }
  return r;
}

GamePlayPrmsTable load(const FileUtility& files) {
  return GamePlayPrmsTable::load(files, kResource);
}

Record find(const GamePlayPrmsTable& t, const std::string& activityId, const std::string& level) {
  return Record::fromJson(t.row(activityId, level));
}

std::string folder(const std::string& activityId, const std::string& level) {
  return "assets/jigsaw_puzzles/" + activityId + "/" + level + "/";
}

}  // namespace app::JigsawPuzzlePrms
