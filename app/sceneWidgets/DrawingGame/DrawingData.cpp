/*
 * Turns the JSON picture table into ColouringPicture rows and looks one up by level. load reads
 * the resource and passes it to parse, which tolerates malformed rows by leaving fields empty; row
 * then picks from the result. Position is the only key, so parse keeps one output row for each
 * input entry.
 */
#include "app/sceneWidgets/DrawingGame/DrawingData.hpp"

#include <algorithm>

#include "engine/files/Files.hpp"
#include "engine/platform/Console.hpp"

namespace app::DrawingData {

namespace {
std::vector<std::string> texts(const nlohmann::json& list) {
  std::vector<std::string> out;
  if (!list.is_array()) return out;
  // An entry that is not text becomes an empty string instead of being skipped, so later pictures
  // and masks keep their shared index.
  for (const auto& v : list) out.push_back(v.is_string() ? v.get<std::string>() : std::string());
  return out;
}
}  // namespace

std::vector<ColouringPicture> parse(const nlohmann::json& table) {
  std::vector<ColouringPicture> rows;
  if (!table.is_array()) {
    engine::consoleLine(std::string(kResource) + " is not a list of pictures");
    return rows;
  }
  for (const auto& r : table) {
    ColouringPicture p;
    if (r.is_object()) {
      if (auto it = r.find("completeSketch"); it != r.end() && it->is_string()) p.completeSketch = *it;
      if (auto it = r.find("sketchImageData"); it != r.end() && it->is_object()) {
        p.originalImage = texts(it->value("originalImage", nlohmann::json::array()));
        p.maskedImage = texts(it->value("maskedImage", nlohmann::json::array()));
      }
    }
    if (p.originalImage.size() != p.maskedImage.size()) {
      // With 3 pictures and 2 masks, n is 2 and the third picture is dropped, so each remaining
      // part has both.
      const size_t n = std::min(p.originalImage.size(), p.maskedImage.size());
      engine::consoleLine(std::string(kResource) + ": row " + std::to_string(rows.size() + 1) + " has " +
                          std::to_string(p.originalImage.size()) + " part pictures and " +
                          std::to_string(p.maskedImage.size()) + " masks; it uses the first " +
                          std::to_string(n));
      p.originalImage.resize(n);
      p.maskedImage.resize(n);
    }
    rows.push_back(std::move(p));
  }
  return rows;
}

std::vector<ColouringPicture> load(const engine::Files& files) {
  auto j = files.loadJson(kResource, engine::Folder::Resource);
  if (!j) {
    engine::consoleLine(std::string(kResource) + " cannot be read; the colouring pictures are blank");
    return {};
  }
  return parse(*j);
}

std::optional<ColouringPicture> row(const std::vector<ColouringPicture>& table, int level) {
  // Level 0 must be refused here: it would pass the size test, and subtracting 1 from it would
  // wrap to a huge index.
  if (level < 1 || static_cast<size_t>(level) > table.size()) return std::nullopt;
  return table[static_cast<size_t>(level) - 1];
}

}  // namespace app::DrawingData
