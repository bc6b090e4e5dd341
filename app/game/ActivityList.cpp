// The one list of the activities: each feature's records, from its
// app/sceneWidgets/<Feature>/<Feature>Record.cpp. A new feature adds its declaration and its line.

#include <cstdio>

#include "app/game/ActivityRecord.hpp"

namespace app {

// These are plain declarations without a header. The table below takes each function's address, so
// a feature whose definition is absent shows up when linking.
std::vector<ActivityRecord> learningRecords();
std::vector<ActivityRecord> tracingRecords();
std::vector<ActivityRecord> spellingRecords();
std::vector<ActivityRecord> jigsawPuzzleRecords();
std::vector<ActivityRecord> matchingPairRecords();
std::vector<ActivityRecord> carWashRecords();
std::vector<ActivityRecord> matchingObjectRecords();
std::vector<ActivityRecord> drawingGameRecords();
std::vector<ActivityRecord> trainAdventureRecords();
std::vector<ActivityRecord> colorRoadTripRecords();
std::vector<ActivityRecord> fishAdventureRecords();
std::vector<ActivityRecord> shapeSwapRecords();
std::vector<ActivityRecord> funPuzzleRecords();
std::vector<ActivityRecord> toysRoomRecords();
std::vector<ActivityRecord> greenGuardiansRecords();
std::vector<ActivityRecord> aquaBoatAdventureRecords();
std::vector<ActivityRecord> smartQuestRecords();
std::vector<ActivityRecord> sizeMatchRecords();
std::vector<ActivityRecord> pairPuzzleRecords();
std::vector<ActivityRecord> kitchenRecords();
std::vector<ActivityRecord> storiesRecords();
std::vector<ActivityRecord> aiDoodleRecords();

const std::vector<ActivityRecord>& activityRecords() {
  // Built once, on the first call, and constant from then on, so callers may keep references to
  // its records.
  static const std::vector<ActivityRecord> list = [] {
    using Records = std::vector<ActivityRecord> (*)();
    // The order here is the order of the whole list, and through it the order in which
    // activityScenes first sees each name.
    const Records features[] = {
        learningRecords,       tracingRecords,       spellingRecords,       jigsawPuzzleRecords,
        matchingPairRecords,   carWashRecords,       matchingObjectRecords, drawingGameRecords,
        trainAdventureRecords, colorRoadTripRecords, fishAdventureRecords,  shapeSwapRecords,
        funPuzzleRecords,      toysRoomRecords,      greenGuardiansRecords, aquaBoatAdventureRecords,
        smartQuestRecords,     sizeMatchRecords,     pairPuzzleRecords,     kitchenRecords,
        storiesRecords,        aiDoodleRecords,
    };
    std::vector<ActivityRecord> all;
    // records() returns a fresh vector that lives until the inner loop ends, so its records can be
    // moved out.
    for (Records records : features)
      for (ActivityRecord& r : records()) all.push_back(std::move(r));
    return all;
  }();
  return list;
}

std::vector<NamedScene> activityScenes() {
  std::vector<NamedScene> scenes;
  auto add = [&](const std::string& name, SceneMaker make) {
    // An empty name means the record has no such screen, as with an activity that has no level
    // map.
    if (name.empty()) return;
    for (const NamedScene& s : scenes) {
      if (s.name != name) continue;
      // Records that share a scene normally name the same maker, and the repeat is dropped
      // silently. Differing makers are reported; either way the return keeps each name in the list
      // once.
      if (s.make != make)
        std::fprintf(stderr, "activities: %s has two makers; the first record's is kept\n", name.c_str());
      return;
    }
    scenes.push_back({name, make});
  };
  for (const ActivityRecord& r : activityRecords()) {
    // Within a record the scene goes in before the map and the further scenes, so on a clash of
    // names the earlier one wins.
    add(r.scene, r.makeScene);
    add(r.mapScene, r.makeMapScene);
    for (const NamedScene& s : r.moreScenes) add(s.name, s.make);
  }
  return scenes;
}

std::string thumbnailByRule(const std::string& activityId) {
  static const std::string suffix = "_game";
  std::string name = activityId;
  // The size test keeps the subtraction from wrapping below zero, and being strict it leaves an id
  // that is just "_game" whole. "abc_trace_game" has 14 characters; cut to 14 - 5 = 9 it gives
  // "assets/main_menu_ui/abc_trace.png".
  if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  return "assets/main_menu_ui/" + name + ".png";
}

}  // namespace app
