/*
 * Turns the JSON object of subjects into a map from subject to items, keeping each list's order.
 */
#include "app/sceneWidgets/SubjectItems.hpp"

#include "app/game/GamePlayPrmsTable.hpp"

namespace app::SubjectItems {

Table load(const FileUtility& files) {
  Table table;
  const GamePlayPrmsTable t = GamePlayPrmsTable::load(files, kResource);
  for (const auto& [subject, list] : t.data().items()) {
    if (!list.is_array()) continue;
    // Indexing creates the entry, so an array without objects still leaves its subject present,
    // with an empty list.
    std::vector<Item>& items = table[subject];
    for (const auto& e : list)
      if (e.is_object())
        items.push_back({GamePlayPrmsTable::text(e, "thing"), GamePlayPrmsTable::text(e, "word"),
                         GamePlayPrmsTable::text(e, "soundId"), GamePlayPrmsTable::text(e, "picture"),
                         GamePlayPrmsTable::text(e, "face")});
  }
  return table;
}

}  // namespace app::SubjectItems
