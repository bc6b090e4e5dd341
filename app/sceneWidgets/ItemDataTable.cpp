/*
 * Converts items between JSON and records and filters a list down to the rows that can be used.
 * Loading fetches the list and hands it to parsing, which builds a record from each entry and
 * gathers its faults. A faulty row is reported and dropped while the others stay; a list that
 * cannot be read gives an empty table. Reading a field does not fail by itself: bad values become
 * empty or zero, and the checks then find them.
 */
#include "app/sceneWidgets/ItemDataTable.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/SoundLoader.hpp"
#include "engine/files/Files.hpp"
#include "engine/platform/Console.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

namespace {

// A missing or non-numeric value gives 0, which pictureFault later reports as a picture without a
// size.
float number(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : 0.0f;
}

std::string textOf(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only the presence of the key counts, not its type. An entry such as {"path": 5} is therefore
// kept as a picture with an empty path, and the row is left out for it.
bool looksLikeImage(const nlohmann::json& j) {
  return j.is_object() && j.contains("path");
}

}  // namespace

ImageSpec ImageSpec::fromJson(const nlohmann::json& j) {
  ImageSpec s;
  if (!j.is_object()) return s;
  s.path = textOf(j, "path");
  s.width = number(j, "width");
  s.height = number(j, "height");
  // Keys without a field of their own are kept here, so toJson can write them back.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "path" && it.key() != "width" && it.key() != "height") s.more[it.key()] = it.value();
  return s;
}

nlohmann::json ImageSpec::toJson() const {
  // The extra keys go in first, so the three fields win if a name occurs in both.
  nlohmann::json j = more.is_object() ? more : nlohmann::json::object();
  j["path"] = path;
  j["width"] = width;
  j["height"] = height;
  return j;
}

ItemRecord ItemRecord::fromJson(const nlohmann::json& j) {
  ItemRecord r;
  if (!j.is_object()) return r;
  // The order of the branches matters: the named pictures are taken before the general picture
  // test, or they would land in images as well-formed extras. A tag that is not a string falls
  // through to the later tests. Plain numbers, booleans and lists match no branch and are dropped.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "questionImg") {
      r.questionImg = ImageSpec::fromJson(*it);
    } else if (k == "answerImg") {
      r.answerImg = ImageSpec::fromJson(*it);
    } else if (k == "tag" && it->is_string()) {
      r.tag = it->get<std::string>();
    } else if (k == "voiceKey" && it->is_string()) {
      r.voiceKey = it->get<std::string>();
    } else if (looksLikeImage(*it)) {
      r.images[k] = ImageSpec::fromJson(*it);
    } else if (it->is_string()) {
      r.texts[k] = it->get<std::string>();
    }
  }
  return r;
}

nlohmann::json ItemRecord::toJson() const {
  nlohmann::json j = nlohmann::json::object();
  if (!questionImg.path.empty() || questionImg.width > 0) j["questionImg"] = questionImg.toJson();
  if (!answerImg.path.empty() || answerImg.width > 0) j["answerImg"] = answerImg.toJson();
  for (const auto& [k, v] : images) j[k] = v.toJson();
  if (!tag.empty()) j["tag"] = tag;
  if (!voiceKey.empty()) j["voiceKey"] = voiceKey;
  for (const auto& [k, v] : texts) j[k] = v;
  return j;
}

// These two keys are held in their own fields, not in texts, so they are answered first. An
// unknown key gives an empty string, which itemFaults reports for a required sound.
std::string ItemRecord::text(const std::string& key) const {
  if (key == "tag") return tag;
  if (key == "voiceKey") return voiceKey;
  auto it = texts.find(key);
  return it == texts.end() ? std::string() : it->second;
}

// The pointers refer into this record, so they hold only while it lives and its pictures are not
// removed.
std::vector<std::pair<std::string, const ImageSpec*>> ItemRecord::pictures() const {
  std::vector<std::pair<std::string, const ImageSpec*>> out;
  if (!questionImg.path.empty()) out.emplace_back("questionImg", &questionImg);
  if (!answerImg.path.empty()) out.emplace_back("answerImg", &answerImg);
  for (const auto& [k, v] : images) out.emplace_back(k, &v);
  return out;
}

// The pointers are borrowed from the context's objects, which must outlive the check. Null files
// skip the existence test, and null sounds skip every sound test.
ItemCheck ItemCheck::from(const WidgetContext& context, std::vector<std::string> soundKeys) {
  ItemCheck c;
  c.files = context.platform ? &context.platform->files() : nullptr;
  c.sounds = context.sounds ? &context.sounds->keys() : nullptr;
  c.soundKeys = std::move(soundKeys);
  return c;
}

// Returns the first fault only; the file is looked up last, once path and size have passed.
std::optional<std::string> pictureFault(const ImageSpec& spec, const ItemCheck& check) {
  if (spec.path.empty()) return "a picture without a path";
  if (spec.width <= 0 || spec.height <= 0) return spec.path + " has no size";
  if (check.files && !check.files->exists(spec.path, engine::Folder::Resource))
    return spec.path + " is missing";
  return std::nullopt;
}

// Gathers all faults of a row instead of stopping at the first, so one console line can name them
// together.
std::vector<std::string> itemFaults(const ItemRecord& r, const ItemCheck& check) {
  std::vector<std::string> faults;
  auto pics = r.pictures();
  if (pics.empty()) faults.push_back("no picture");
  for (const auto& [key, spec] : pics)
    if (auto f = pictureFault(*spec, check)) faults.push_back(key + ": " + *f);
  if (check.sounds) {
    for (const std::string& key : check.soundKeys) {
      std::string sound = r.text(key);
      if (sound.empty())
        faults.push_back(key + " is empty");
      else if (!check.sounds->path(sound))
        faults.push_back(key + " \"" + sound + "\" is not in the sound table");
    }
  }
  return faults;
}

ItemDataTable ItemDataTable::parse(const nlohmann::json& list, const ItemCheck& check,
                                   const std::string& name) {
  std::vector<ItemRecord> rows;
  if (!list.is_array()) {
    engine::consoleLine(name + " is not a list of items; it has none");
    return ItemDataTable();
  }
  size_t position = 0;
  for (const auto& j : list) {
    // Counts from 1 and includes the rows left out, so the number matches the source list: if the
    // second of three fails, the line says item 2.
    ++position;
    ItemRecord r = ItemRecord::fromJson(j);
    std::vector<std::string> faults = itemFaults(r, check);
    if (!faults.empty()) {
      std::string line = name + ": item " + std::to_string(position) + " is left out (";
      for (size_t i = 0; i < faults.size(); ++i) line += (i ? "; " : "") + faults[i];
      engine::consoleLine(line + ")");
      continue;
    }
    rows.push_back(std::move(r));
  }
  return ItemDataTable(std::move(rows));
}

ItemDataTable ItemDataTable::load(const std::string& resource, const ItemCheck& check) {
  std::optional<nlohmann::json> j;
  // Without files the result stays empty and is handled like a missing resource.
  if (check.files) j = check.files->loadJson(resource, engine::Folder::Resource);
  if (!j) {
    engine::consoleLine(resource + " is missing or is not JSON; its adventure has no items");
    return ItemDataTable();
  }
  return parse(*j, check, resource);
}

}  // namespace app
