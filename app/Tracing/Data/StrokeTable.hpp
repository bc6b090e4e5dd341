#pragma once
// The stroke tables of the tracing activity, `Tracing.Data.Trace123Points` (the digits) and
// `Tracing.Data.TraceABCPoints` (the letters): JSON resources keyed by level name, written by
// tools/strokes. Which list a sub-activity reads follows from its id. A table that is missing or
// does not decode is named once on the console and every list counts as empty; a stroke without
// two numeric points is named (level and stroke) and left out.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Tracing/StrokeGeometry.hpp"

namespace app {
class FileUtility;
}

namespace app::tracing {

struct ThoroughStroke {
  std::vector<StrokePoint> points;
  double radius = 5;
  bool dragTouch = false;
};

struct RoughStroke {
  std::vector<StrokePoint> points;
  double increament = 0.01;
  int indicationDifference = 10;
};

struct RoughSet {
  std::vector<RoughStroke> bezierPrms;
  double lineWidth = 30;
};

class StrokeTable {
 public:
  static constexpr const char* kTrace123Points = "Tracing/Data/Trace123Points.json";
  static constexpr const char* kTraceABCPoints = "Tracing/Data/TraceABCPoints.json";

  StrokeTable() = default;
  explicit StrokeTable(nlohmann::json data, std::string name = "");
  static StrokeTable load(const FileUtility& files, const std::string& resource);
  // The table of an activity id (the digits for 123_trace_game, else the letters).
  static StrokeTable forActivity(const FileUtility& files, const std::string& activityId);

  // The lists the sub-activity of this id reads for the level (empty when absent).
  std::vector<ThoroughStroke> thorough(const std::string& levelName, const std::string& subActivityId) const;
  RoughSet rough(const std::string& levelName, const std::string& subActivityId) const;

  // The field of a level row that a sub-activity id reads ("" for an id of neither kind).
  static std::string thoroughField(const std::string& subActivityId);
  static std::string roughField(const std::string& subActivityId);

  const nlohmann::json& data() const { return data_; }

 private:
  nlohmann::json data_ = nlohmann::json::object();
  std::string name_;
};

}  // namespace app::tracing
