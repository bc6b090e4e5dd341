#pragma once
// The adventures' item tables: each a JSON list under resources/sceneWidgets/<Feature>/, one
// record per colour, shape or thing, in a fixed order (the order is the match key of the tables
// that have no `tag`). A record names its pictures as `ImageSpec`s and its spoken word by a sound
// key. Tables are read once per controller and checked as they are read: a record whose picture
// is missing from the assets or whose sound key is not in the sound table is dropped with a
// console line, so a round never draws an item it cannot show or say.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Files;
}

namespace app {

class SoundLoader;
struct WidgetContext;

// A picture as the tables describe it: always shown at exactly width x height (content units),
// centred on its widget's origin, whatever the file's own size.
struct ImageSpec {
  std::string path;  // asset path; empty shows nothing
  float width = 0, height = 0;
  nlohmann::json more = nlohmann::json::object();  // a table's own keys (soundID, tag, tags)

  static ImageSpec fromJson(const nlohmann::json& j);
  nlohmann::json toJson() const;
  bool operator==(const ImageSpec&) const = default;
};

// One item. `questionImg` is the target and `answerImg` the piece, except where a table swaps
// them (the fish are its questions); further pictures (`basketFrontImg`) and texts
// (`soundColorId`) are kept by their keys.
struct ItemRecord {
  ImageSpec questionImg, answerImg;
  std::string tag;                           // the match key, when the table has one
  std::string voiceKey;                      // the word spoken as the piece is picked up
  std::map<std::string, ImageSpec> images;   // other ImageSpec keys
  std::map<std::string, std::string> texts;  // other text keys

  static ItemRecord fromJson(const nlohmann::json& j);
  nlohmann::json toJson() const;
  // The text under a key, among tag, voiceKey and the other texts; empty when absent.
  std::string text(const std::string& key) const;
  // Every picture of the record with its key.
  std::vector<std::pair<std::string, const ImageSpec*>> pictures() const;
};

// What the load check needs: where pictures are found and which sound keys exist.
struct ItemCheck {
  const engine::Files* files = nullptr;            // null: pictures are not checked
  const SoundLoader* sounds = nullptr;             // null: sound keys are not checked
  std::vector<std::string> soundKeys{"voiceKey"};  // the record's texts that name sounds

  // The app's assets and sound table, as far as the context has them.
  static ItemCheck from(const WidgetContext& context, std::vector<std::string> soundKeys = {"voiceKey"});
};

// Why a record cannot be used; empty when it can.
std::vector<std::string> itemFaults(const ItemRecord& r, const ItemCheck& check);
// The same for one picture (its path exists among the assets and its size is positive).
std::optional<std::string> pictureFault(const ImageSpec& spec, const ItemCheck& check);

class ItemDataTable {
 public:
  ItemDataTable() = default;
  explicit ItemDataTable(std::vector<ItemRecord> rows) : rows_(std::move(rows)) {}

  // Reads a resource list, keeping the records that pass the check (each dropped one is named
  // on the console with its fault). A missing or malformed file gives an empty table.
  static ItemDataTable load(const std::string& resource, const ItemCheck& check);
  // The same over a decoded list; `name` names it in console lines.
  static ItemDataTable parse(const nlohmann::json& list, const ItemCheck& check, const std::string& name);

  const std::vector<ItemRecord>& rows() const { return rows_; }
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  // By position, from 1 as the rounds draw them.
  const ItemRecord& at(int position) const { return rows_.at(static_cast<size_t>(position - 1)); }

 private:
  std::vector<ItemRecord> rows_;
};

}  // namespace app
