#include "app/game/NavigationParameters.hpp"

#include <algorithm>

namespace app::NavigationParameters {

namespace {
constexpr const char* kMap = "scene.PlayingLevelSelection";
constexpr const char* kSpelling = "scene.SpellingPlayActivity";
constexpr const char* kJigsaw = "scene.JigsawPuzzleActivity";
constexpr const char* kPairs = "scene.MatchingPairPlayActivity";

const Route* find(const std::string& id) {
  for (const auto& r : routes())
    if (id == r.id) return &r;
  return nullptr;
}
}  // namespace

const std::vector<Route>& routes() {
  static const std::vector<Route> table = {
      {"123_learn_game", "scene.LearningActivity", kMap},
      {"123_trace_game", "scene.TracingActivity", kMap},
      {"123_spelling_game", kSpelling, ""},
      {"123_jigsaw_puzzle_game", kJigsaw, ""},
      {"123_pair_matching_game", kPairs, ""},
      {"car_wash_game", "scene.Numbers.CarWashAdventure", ""},
      {"abc_learn_game", "scene.LearningActivity", kMap},
      {"abc_trace_game", "scene.TracingActivity", kMap},
      {"abc_spelling_game", kSpelling, ""},
      {"abc_jigsaw_puzzle_game", kJigsaw, ""},
      {"abc_pair_matching_game", kPairs, ""},
      {"birds_spelling_game", kSpelling, ""},
      {"birds_jigsaw_puzzle_game", kJigsaw, ""},
      {"birds_pair_matching_game", kPairs, ""},
      {"colour_matchup_game", "scene.Colors.MatchingObjectActivity", ""},
      {"colour_drawing_game", "scene.Colors.ColorDrawingActivity", "scene.Colors.ColorDrawingLevelSelection"},
      {"colour_train_adventure", "scene.Colors.ColoredTrainActivity", ""},
      {"colorful_road_trip_game", "scene.Colors.ColorRoadTripActivity", ""},
      {"colour_fish_matching_game", "scene.Colors.FishAdventureActivity", ""},
      {"colours_spelling_game", kSpelling, ""},
      {"colours_jigsaw_puzzle_game", kJigsaw, ""},
      {"colours_pair_matching_game", kPairs, ""},
      {"fruits_spelling_game", kSpelling, ""},
      {"fruits_jigsaw_puzzle_game", kJigsaw, ""},
      {"fruits_pair_matching_game", kPairs, ""},
      {"first_word_spelling_game", kSpelling, ""},
      {"first_word_jigsaw_puzzle_game", kJigsaw, ""},
      {"first_word_pair_matching_game", kPairs, ""},
      {"parts_of_body_spelling_game", kSpelling, ""},
      {"parts_of_body_jigsaw_puzzle_game", kJigsaw, ""},
      {"parts_of_body_pair_matching_game", kPairs, ""},
      {"fun_puzzle_game", "scene.Fun.FunPuzzleActivity", "scene.Fun.FunPuzzleLevelSelection"},
      {"shape_swap_game", "scene.Shapes.ShapeSwapActivity", ""},
      {"shapes_spelling_game", kSpelling, ""},
      {"shapes_jigsaw_puzzle_game", kJigsaw, ""},
      {"shapes_pair_matching_game", kPairs, ""},
      {"transport_spelling_game", kSpelling, ""},
      {"transport_jigsaw_puzzle_game", kJigsaw, ""},
      {"transport_pair_matching_game", kPairs, ""},
      {"vegetables_spelling_game", kSpelling, ""},
      {"vegetables_jigsaw_puzzle_game", kJigsaw, ""},
      {"vegetables_pair_matching_game", kPairs, ""},
      {"toys_playroom_game", "scene.Fun.ToysPlayRoomActivity", ""},
      {"green_guardians_game", "scene.Fun.GreenGuardiansActivity", ""},
      {"aqua_boat_adventure_game", "scene.Fun.AquaBoatAdventureActivity", ""},
      {"smart_quest_game", "scene.Fun.SmartQuestActivity", ""},
      {"size_matching_game", "scene.Fun.SizeMatching", ""},
      {"pair_puzzle_game", "scene.Fun.PairPuzzleActivity", ""},
      {"kitchen_game", "scene.Fun.KitchenScene", ""},
      {"ai_story_bot", "scene.Stories.StoryBotSelection", ""},
      {"ai_doodle", "scene.Stories.AIDoodle", ""},
      {"object_matching", "scene.Colors.MatchingObjectActivity", ""},
  };
  return table;
}

std::string levelScene(const std::string& id) {
  const Route* r = find(id);
  return r ? r->levelScene : "";
}

std::string gamePlayBackAndSelectionScene(const std::string& id) {
  const Route* r = find(id);
  return r ? r->levelSelectionScene : "";
}

bool hasLevelMap(const std::string& id) {
  return !gamePlayBackAndSelectionScene(id).empty();
}

bool isSetNextOrPreviousGame(const std::string& id) {
  const Route* r = find(id);
  return r && *r->levelSelectionScene == '\0';
}

std::vector<std::string> levelSceneIds() {
  std::vector<std::string> ids;
  for (const auto& r : routes()) ids.push_back(r.id);
  return ids;
}

std::vector<std::string> levelMapIds() {
  std::vector<std::string> ids;
  for (const auto& r : routes())
    if (*r.levelSelectionScene) ids.push_back(r.id);
  return ids;
}

std::vector<std::string> setNextOrPreviousGame() {
  std::vector<std::string> ids;
  for (const auto& r : routes())
    if (!*r.levelSelectionScene) ids.push_back(r.id);
  return ids;
}

std::vector<std::string> routedSceneNames() {
  std::vector<std::string> names;
  auto add = [&](const char* n) {
    if (*n && std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  };
  for (const auto& r : routes()) {
    add(r.levelScene);
    add(r.levelSelectionScene);
  }
  return names;
}

}  // namespace app::NavigationParameters
