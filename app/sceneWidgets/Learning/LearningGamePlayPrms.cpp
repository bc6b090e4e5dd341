/*
 * Turns the learning cards' JSON into typed level records, keyed by activity and then by level.
 * load fetches the document, parse walks both levels of keys, and fromJson reads one record; find
 * then looks up the result. Fields that are missing or of the wrong type fall back to a default or
 * stay unset, so a faulty field does not stop the rest from being read.
 */
#include "app/sceneWidgets/Learning/LearningGamePlayPrms.hpp"

#include "app/Geometry.hpp"
#include "app/game/GamePlayPrmsTable.hpp"

namespace app::LearningGamePlayPrms {

namespace {

float number(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

std::optional<std::string> text(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::vector<std::string> texts(const nlohmann::json& j) {
  std::vector<std::string> out;
  if (!j.is_array()) return out;
  // An entry that is not a string still takes its place as "", because counting sounds are matched
  // to positions by index.
  for (const auto& v : j) out.push_back(v.is_string() ? v.get<std::string>() : "");
  return out;
}

}  // namespace

LevelPrms LevelPrms::fromJson(const nlohmann::json& j, const Geometry& geo) {
  LevelPrms p;
  if (!j.is_object()) return p;
  if (auto it = j.find("letterText"); it != j.end() && it->is_array()) p.letterText = texts(*it);
  if (auto it = j.find("wordText"); it != j.end() && it->is_object()) {
    p.wordText.text = text(*it, "text").value_or("");
    p.wordText.fontSize = number(*it, "fontSize", 120);
  }
  if (auto it = j.find("wordImage"); it != j.end() && it->is_object())
    p.wordImage = WordImage{text(*it, "path").value_or(""), number(*it, "scale", 1)};
  if (auto it = j.find("countingPrms"); it != j.end() && it->is_object()) {
    CountingPrms c;
    c.path = text(*it, "path").value_or("");
    c.scale = number(*it, "scale", 1);
    if (auto pos = it->find("positions"); pos != it->end() && pos->is_array())
      for (const auto& q : *pos)
        if (q.is_object()) c.positions.push_back({geo._w + number(q, "x", 0), geo._h + number(q, "y", 0)});
    if (auto s = it->find("countingSounds"); s != it->end()) c.countingSounds = texts(*s);
    p.countingPrms = std::move(c);
  }
  p.letterSoundId = text(j, "letterSoundId");
  p.wordSoundId = text(j, "wordSoundId").value_or("");
  p.characterSoundId = text(j, "characterSoundId").value_or("");
  p.instructionSoundId = text(j, "instructionSoundId");
  // Fewer than three entries leave the colour unset. A channel that is not a number counts as 0,
  // and a fourth entry is ignored, since alpha is fixed at 1.
  if (auto it = j.find("fontColor"); it != j.end() && it->is_array() && it->size() >= 3) {
    auto c = [&](size_t i) { return (*it)[i].is_number() ? (*it)[i].get<float>() : 0.0f; };
    p.fontColor = engine::Color{c(0), c(1), c(2), 1};
  }
  return p;
}

Table parse(const nlohmann::json& j, const Geometry& geo) {
  Table table;
  if (!j.is_object()) return table;
  for (auto a = j.begin(); a != j.end(); ++a) {
    if (!a->is_object()) continue;
    // The activity gets its entry even when it holds no levels.
    ActivityLevels& rows = table[a.key()];
    for (auto l = a->begin(); l != a->end(); ++l) rows.emplace(l.key(), LevelPrms::fromJson(l.value(), geo));
  }
  return table;
}

Table load(const FileUtility& files, const Geometry& geo) {
  return parse(GamePlayPrmsTable::load(files, kResource).data(), geo);
}

// The pointer leads into the table itself, so it is valid only while the table lives and the
// record stays in it.
const LevelPrms* find(const Table& t, const std::string& activityId, const std::string& level) {
  auto a = t.find(activityId);
  if (a == t.end()) return nullptr;
  auto l = a->second.find(level);
  return l == a->second.end() ? nullptr : &l->second;
}

}  // namespace app::LearningGamePlayPrms
