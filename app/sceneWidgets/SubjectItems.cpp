#include "app/sceneWidgets/SubjectItems.hpp"

#include <cstdio>

#include "app/utilities/FileUtility.hpp"

namespace app::SubjectItems {

Table load(const FileUtility& files) {
  Table table;
  auto j = files.loadFromFile(kResource, engine::Folder::Resource);
  if (!j || !j->is_object()) {
    std::fprintf(stderr, "%s cannot be read; no subject items\n", kResource);
    return table;
  }
  for (const auto& [subject, list] : j->items()) {
    if (!list.is_array()) continue;
    std::vector<Item>& items = table[subject];
    for (const auto& e : list) {
      if (!e.is_object()) continue;
      items.push_back({e.value("thing", ""), e.value("word", ""), e.value("soundId", ""),
                       e.value("picture", ""), e.value("face", "")});
    }
  }
  return table;
}

}  // namespace app::SubjectItems
