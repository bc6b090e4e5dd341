/*
 * Reads quiz records leniently from a JSON table. Values pass through one text conversion, and
 * missing or unusable fields leave defaults or are skipped instead of failing.
 */
#include "app/sceneWidgets/BasketBall/BasketBallGamePlayPrms.hpp"

#include <cmath>

namespace app::BasketBallGamePlayPrms {

namespace {
// A text or a number as the ball shows it: whole numbers without a decimal point.
std::optional<std::string> shown(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number()) {
    const double d = v.get<double>();
    // 3.0 is shown as "3" and 2.5 as "2.5". The 1e15 bound keeps the cast well inside the range of
    // long long.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
      return std::to_string(static_cast<long long>(d));
    return v.dump();
  }
  return std::nullopt;
}
}  // namespace

GamePlayPrmsTable load(const FileUtility& files) {
  return GamePlayPrmsTable::load(files, kResource);
}

Level level(const GamePlayPrmsTable& t, const std::string& activityId, const std::string& levelName) {
  Level out;
  const nlohmann::json& row = t.row(activityId, levelName);
  // find gives end() on JSON that is not an object, so a missing record falls through to the
  // defaults.
  if (auto it = row.find("textPrms"); it != row.end() && it->is_object()) {
    // Once textPrms is an object, text holds a value, even if an empty one; that tells a text quiz
    // from a picture quiz.
    out.text = it->contains("text") ? shown((*it)["text"]).value_or("") : "";
    if (auto fs = it->find("fontSize"); fs != it->end() && fs->is_number()) out.fontSize = fs->get<float>();
  }
  if (auto it = row.find("otherOptions"); it != row.end() && it->is_array())
    for (const auto& v : *it)
      if (auto s = shown(v)) out.otherOptions.push_back(*s);
  out.imgPath = GamePlayPrmsTable::text(row, "imgPath");
  out.soundId = GamePlayPrmsTable::text(row, "soundId");
  return out;
}

std::vector<std::string> allObjs(const GamePlayPrmsTable& t, const std::string& activityId) {
  std::vector<std::string> out;
  const nlohmann::json& a = t.activity(activityId);
  if (!a.is_object()) return out;
  // Only strings are taken here; numbers are skipped, unlike in otherOptions.
  if (auto it = a.find("all_objs"); it != a.end() && it->is_array())
    for (const auto& v : *it)
      if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

}  // namespace app::BasketBallGamePlayPrms
