// pimbolo_itemtables SOURCE_RESOURCES OUT_RESOURCES
//
// Writes the adventures' item rows that follow a rule, from one list of the nine colours:
//   sceneWidgets/FishAdventure/FishCollectionData.json  a fish, a basket and its front per colour;
//   sceneWidgets/TrainAdventure/ColouredTrainData.json  a coach and its object per colour;
//   sceneWidgets/MatchingObject/MatchingData.json       colored_data: a tube per colour, and each
//       colour's fish, van and train object (the colours jigsaw's picture after blue's).
// The road trip's table and object_data are authored, not made by rule; object_data is read from
// SOURCE_RESOURCES and written back unchanged. Tables are written with two-space indents and
// their keys in the order given here.
//
// Run from the source tree as: build/tools/itemtables/pimbolo_itemtables resources resources

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// Alphabetical: the order of the tables that do not shuffle it themselves.
const std::vector<std::string> kColours = {"blue",   "brown", "green", "orange", "pink",
                                           "purple", "red",   "white", "yellow"};
// The fish table's own order, kept as the fish adventure first shipped it.
const std::vector<std::string> kFishOrder = {"green", "red",   "yellow", "orange", "brown",
                                             "pink",  "white", "purple", "blue"};
// The colours jigsaw's blue picture, a colour thing of its own.
const char* kJigsawBlue = "assets/jigsaw_puzzles/colours_jigsaw_puzzle_game/level_2/puzzle_complete.png";

json image(const std::string& path, int w, int h) {
  json j;
  j["path"] = path;
  j["width"] = w;
  j["height"] = h;
  return j;
}

json fishTable() {
  json rows = json::array();
  for (const std::string& c : kFishOrder) {
    json r;
    r["questionImg"] = image("assets/fish_match/fish/" + c + "_fish.png", 150, 86);
    r["answerImg"] = image("assets/fish_match/basket/" + c + ".png", 250, 147);
    r["basketFrontImg"] = image("assets/fish_match/basketFront/" + c + "_front.png", 250, 147);
    r["tag"] = c;
    r["voiceKey"] = "color_" + c;
    rows.push_back(r);
  }
  return rows;
}

json trainTable() {
  json rows = json::array();
  for (const std::string& c : kColours) {
    json r;
    r["questionImg"] = image("assets/colour_train/bogys/" + c + "_bogy.png", 210, 130);
    r["answerImg"] = image("assets/colour_train/objects/" + c + ".png", 120, 120);
    r["tag"] = c;
    r["voiceKey"] = "color_" + c;
    rows.push_back(r);
  }
  return rows;
}

json thing(const std::string& path, int w, int h, const std::string& colour) {
  json j = image(path, w, h);
  j["soundID"] = colour;
  j["tags"] = json::array({colour});
  return j;
}

json colouredData() {
  json tubes = json::array(), things = json::array();
  for (const std::string& c : kColours) {
    json t = image("assets/object_matchup/color_tubes/" + c + ".png", 470, 210);
    t["soundID"] = c;
    t["tag"] = c;
    tubes.push_back(t);
    things.push_back(thing("assets/fish_match/fish/" + c + "_fish.png", 180, 100, c));
    things.push_back(thing("assets/colour_match/buses/" + c + "_van.png", 200, 110, c));
    things.push_back(thing("assets/colour_train/objects/" + c + ".png", 170, 170, c));
    if (c == "blue") things.push_back(thing(kJigsawBlue, 180, 180, c));
  }
  json set;
  set["questionImg"] = tubes;
  set["answerImg"] = things;
  return set;
}

bool write(const fs::path& out, const std::string& resource, const json& table) {
  fs::path p = out / resource;
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::ofstream f(p, std::ios::binary);
  f << table.dump(2) << "\n";
  if (!f) {
    std::cerr << "pimbolo_itemtables: cannot write " << p << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pimbolo_itemtables SOURCE_RESOURCES OUT_RESOURCES\n";
    return 2;
  }
  const fs::path source = argv[1], out = argv[2];
  const std::string matching = "sceneWidgets/MatchingObject/MatchingData.json";
  json objectData = json::object();
  {
    std::ifstream in(source / matching, std::ios::binary);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      json old = json::parse(text.str(), nullptr, false);
      if (old.is_discarded() || !old.is_object()) {
        std::cerr << "pimbolo_itemtables: " << (source / matching) << " is not a JSON record\n";
        return 1;
      }
      if (old.contains("object_data")) objectData = old["object_data"];
    }
  }
  if (objectData.empty()) std::cerr << "pimbolo_itemtables: no object_data to keep; writing an empty one\n";
  json table;
  table["colored_data"] = colouredData();
  table["object_data"] = objectData;
  bool ok = write(out, "sceneWidgets/FishAdventure/FishCollectionData.json", fishTable());
  ok = write(out, "sceneWidgets/TrainAdventure/ColouredTrainData.json", trainTable()) && ok;
  ok = write(out, matching, table) && ok;
  return ok ? 0 : 1;
}
