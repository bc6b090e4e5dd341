/*
 * Turns the JSON stroke data into typed lists and tolerates damage on the way. Loading replaces an
 * unusable resource with an empty table, so lookups need no separate error state. A lookup goes
 * from the level's row to the field mapped from the sub-activity id, then checks the strokes one
 * by one. An absent level, field or list gives an empty list in silence, while a rejected stroke
 * or step size is reported on the console.
 */
#include "app/Tracing/Data/StrokeTable.hpp"

#include "app/utilities/FileUtility.hpp"
#include "engine/platform/Console.hpp"

namespace app::tracing {

namespace {

// Two or more points, each a pair of numbers; otherwise nothing.
std::optional<std::vector<StrokePoint>> pointsOf(const nlohmann::json& stroke) {
  if (!stroke.is_object()) return std::nullopt;
  auto it = stroke.find("points");
  if (it == stroke.end() || !it->is_array() || it->size() < 2) return std::nullopt;
  std::vector<StrokePoint> points;
  for (const auto& p : *it) {
    // One bad point rejects the whole stroke, as leaving out the point alone would give a
    // different shape. Elements after the second are ignored.
    if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) return std::nullopt;
    points.push_back({p[0].get<double>(), p[1].get<double>()});
  }
  return points;
}

// An absent key and a value of another type both give the fallback, so a radius written as the
// string "7" is read as 5.
double number(const nlohmann::json& j, const char* key, double fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

}  // namespace

StrokeTable::StrokeTable(nlohmann::json data, std::string name) : name_(std::move(name)) {
  // Anything but an object leaves data_ as the empty object it starts as, so the lookups can
  // search it without a test.
  if (data.is_object()) data_ = std::move(data);
}

StrokeTable StrokeTable::load(const FileUtility& files, const std::string& resource) {
  auto j = files.loadFromFile(resource, Folder::Resource);
  // A file that does not decode has been named on the console by the files layer already.
  if (!j) {
    // Having no path tells an absent file from one that exists but does not decode, so neither is
    // reported twice.
    if (!files.pathFor(resource, Folder::Resource))
      engine::consoleLine(resource + " is missing; every stroke list counts as empty");
    return StrokeTable({}, resource);
  }
  if (!j->is_object()) {
    engine::consoleLine(resource + " is not a table; every stroke list counts as empty");
    return StrokeTable({}, resource);
  }
  return StrokeTable(std::move(*j), resource);
}

StrokeTable StrokeTable::forActivity(const FileUtility& files, const std::string& activityId) {
  return load(files, activityId == "123_trace_game" ? kTrace123Points : kTraceABCPoints);
}

// The names follow no single pattern: the number field says "thorough" and the letter fields do
// not. Each pair is therefore spelt out, and a new id needs a line here.
std::string StrokeTable::thoroughField(const std::string& id) {
  if (id == "numberThorough") return "thoroughFillPoints";
  if (id == "capitalLetterThorough") return "capitalLetterFillPoints";
  if (id == "smallLetterThorough") return "smallLetterFillPoints";
  return "";
}

std::string StrokeTable::roughField(const std::string& id) {
  if (id == "numberRough") return "roughFillPoints";
  if (id == "capitalLetterRough") return "capitalLetterRoughFillPoints";
  if (id == "smallLetterRough") return "smallLetterRoughFillPoints";
  return "";
}

std::vector<ThoroughStroke> StrokeTable::thorough(const std::string& level, const std::string& id) const {
  std::vector<ThoroughStroke> out;
  auto row = data_.find(level);
  if (row == data_.end() || !row->is_object()) return out;
  auto list = row->find(thoroughField(id));
  if (list == row->end() || !list->is_array()) return out;
  int k = 0;
  for (const auto& s : *list) {
    // Rejected strokes are counted too, so the number in the message is the one-based place in the
    // JSON list. If the second of three is bad, the message says 2 and two strokes are returned.
    ++k;
    auto points = pointsOf(s);
    if (!points) {
      engine::consoleLine(name_ + ": " + level + " " + thoroughField(id) + " stroke " + std::to_string(k) +
                          " has no two numeric points; it is left out");
      continue;
    }
    ThoroughStroke t;
    t.points = std::move(*points);
    t.radius = number(s, "radius", 5);
    auto drag = s.find("dragTouch");
    // Only a JSON true switches this on; 1 or "true" leaves it off.
    t.dragTouch = drag != s.end() && drag->is_boolean() && drag->get<bool>();
    out.push_back(std::move(t));
  }
  return out;
}

RoughSet StrokeTable::rough(const std::string& level, const std::string& id) const {
  RoughSet out;
  auto row = data_.find(level);
  if (row == data_.end() || !row->is_object()) return out;
  auto set = row->find(roughField(id));
  if (set == row->end() || !set->is_object()) return out;
  // Read before the list is checked, so the width survives even when there are no strokes.
  out.lineWidth = number(*set, "lineWidth", 30);
  auto list = set->find("bezierPrms");
  if (list == set->end() || !list->is_array()) return out;
  int k = 0;
  for (const auto& s : *list) {
    ++k;
    auto points = pointsOf(s);
    if (!points) {
      engine::consoleLine(name_ + ": " + level + " " + roughField(id) + " stroke " + std::to_string(k) +
                          " has no two numeric points; it is left out");
      continue;
    }
    RoughStroke r;
    r.points = std::move(*points);
    r.increament = number(s, "increament", 0.01);
    // A step this small (or none) would sample the curve without end.
    if (!(r.increament >= 0.001)) {
      engine::consoleLine(name_ + ": " + level + " " + roughField(id) + " stroke " + std::to_string(k) +
                          " has no usable increament; 0.01 is used");
      r.increament = 0.01;
    }
    // The cast drops the fraction: 12.7 becomes 12, while 0.9 becomes 0 and is then replaced by 10
    // without a message.
    r.indicationDifference = static_cast<int>(number(s, "indicationDifference", 10));
    if (r.indicationDifference < 1) r.indicationDifference = 10;
    out.bezierPrms.push_back(std::move(r));
  }
  return out;
}

}  // namespace app::tracing
