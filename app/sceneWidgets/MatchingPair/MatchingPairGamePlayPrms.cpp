#include "app/sceneWidgets/MatchingPair/MatchingPairGamePlayPrms.hpp"

#include <cstdio>

#include "app/utilities/FileUtility.hpp"

namespace app::MatchingPairGamePlayPrms {

Table parse(const nlohmann::json& j) {
  Table t;
  if (!j.is_object()) return t;
  for (const auto& [id, list] : j.items()) {
    if (!list.is_array()) continue;
    auto& faces = t[id];
    for (const auto& f : list) {
      if (!f.is_object()) continue;
      auto str = [&](const char* k) {
        auto it = f.find(k);
        return it != f.end() && it->is_string() ? it->get<std::string>() : std::string();
      };
      faces.push_back({str("text"), str("imgPath"), str("soundId")});
    }
  }
  return t;
}

Table load(const FileUtility& files) {
  auto j = files.loadFromFile(kResource, engine::Folder::Resource);
  if (!j) {
    std::fprintf(stderr, "%s cannot be read; no memory faces\n", kResource);
    return {};
  }
  return parse(*j);
}

int cardsPerRow(int cards) {
  switch (cards) {
    case 2:
    case 4:
      return 2;
    case 6:
      return 3;
    case 8:
    case 12:
    case 14:
    case 16:
      return 4;
    case 10:
    case 20:
      return 5;
    default:
      return 6;
  }
}

}  // namespace app::MatchingPairGamePlayPrms
