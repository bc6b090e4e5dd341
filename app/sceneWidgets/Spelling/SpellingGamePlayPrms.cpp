/*
 * Turns rows of the spelling table into records and cuts words into characters for the tiles.
 * Missing or mistyped fields fall back to defaults, so a poor row gives a partly empty record
 * instead of an error.
 */
#include "app/sceneWidgets/Spelling/SpellingGamePlayPrms.hpp"

namespace app::SpellingGamePlayPrms {

namespace {
// A number written as a string also gets the fallback.
float number(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}
}  // namespace

Record Record::fromJson(const nlohmann::json& j) {
  Record r;
  if (!j.is_object()) return r;
  r.word = GamePlayPrmsTable::text(j, "word");
  r.wordSoundId = GamePlayPrmsTable::text(j, "wordSoundId");
  if (auto it = j.find("wordImage"); it != j.end() && it->is_object()) {
    r.wordImage.path = GamePlayPrmsTable::text(*it, "path");
    r.wordImage.scale = number(*it, "scale", 1);
    r.wordImage.xFactor = number(*it, "xFactor", 0);
    r.wordImage.yFactor = number(*it, "yFactor", 0);
  }
  return r;
}

GamePlayPrmsTable load(const FileUtility& files) {
  return GamePlayPrmsTable::load(files, kResource);
}

Record find(const GamePlayPrmsTable& t, const std::string& activityId, const std::string& level) {
  return Record::fromJson(t.row(activityId, level));
}

std::vector<std::string> characters(const std::string& word) {
  std::vector<std::string> out;
  const size_t n = word.size();
  for (size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(word[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. Zero marks a byte
    // that cannot start a sequence.
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    bool ok = len > 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(word[i + k]) & 0xC0) == 0x80;
    // Advancing by one byte keeps the loop moving past bad input.
    if (!ok) len = 1;
    std::string c = word.substr(i, len);
    // Accented letters keep their case: "né" gives "N" and "é".
    if (len == 1 && b >= 'a' && b <= 'z') c[0] = static_cast<char>(b - 'a' + 'A');
    out.push_back(std::move(c));
    i += len;
  }
  return out;
}

}  // namespace app::SpellingGamePlayPrms
