/*
 * Turns the quest's JSON into checked lists of items and words. load reads the resource and hands
 * it to parse, which runs category once for animals and once for eatables. Checking stops at the
 * first fault, which is written to the console, and the caller gets nullopt instead of a partly
 * filled table.
 */
#include "app/sceneWidgets/SmartQuest/QuestData.hpp"

#include "app/utilities/SoundLoader.hpp"
#include "engine/files/Files.hpp"
#include "engine/platform/Console.hpp"

namespace app {

namespace {
bool category(const nlohmann::json& j, const char* itemsKey, const char* wordsKey, const ItemCheck& check,
              const std::string& name, std::vector<QuestItem>& items, std::vector<std::string>& words) {
  // A missing key becomes a null value, which is not an array, so it is reported in the same way
  // as a value of the wrong type.
  const nlohmann::json& list = j.contains(itemsKey) ? j[itemsKey] : nlohmann::json();
  const nlohmann::json& w = j.contains(wordsKey) ? j[wordsKey] : nlohmann::json();
  if (!list.is_array() || !w.is_array()) {
    engine::consoleLine(name + ": " + itemsKey + " and " + wordsKey + " must both be lists");
    return false;
  }
  if (list.size() != w.size()) {
    engine::consoleLine(name + ": " + itemsKey + " has " + std::to_string(list.size()) + " items but " +
                        wordsKey + " " + std::to_string(w.size()) + " words");
    return false;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& r = list[i];
    QuestItem item;
    // An entry that is not an object leaves the item empty and is reported below as having no
    // answerImg.
    if (r.is_object()) {
      item.answerImg = r.value("answerImg", "");
      item.voiceKey = r.value("voiceKey", "");
    }
    std::string fault;
    // The first fault found is the one reported. Without check.files or check.sounds the matching
    // lookup is skipped, but empty fields are still refused.
    if (item.answerImg.empty())
      fault = "no answerImg";
    else if (check.files && !check.files->exists(item.answerImg, engine::Folder::Resource))
      fault = item.answerImg + " is missing";
    else if (item.voiceKey.empty())
      fault = "no voiceKey";
    else if (check.sounds && !check.sounds->path(item.voiceKey))
      fault = "voiceKey " + item.voiceKey + " is not in the sound table";
    else if (!w[i].is_string() || w[i].get<std::string>().empty())
      fault = "no word";
    if (!fault.empty()) {
      // Items are numbered from 1 in the message, so a fault at i = 0 in animals reads "animals
      // 1".
      engine::consoleLine(name + ": " + itemsKey + " " + std::to_string(i + 1) + ": " + fault);
      return false;
    }
    // Item and word are added together, which keeps both lists the same length and the shared
    // index valid. On a later fault they stay partly filled, and parse drops them with d.
    items.push_back(std::move(item));
    words.push_back(w[i].get<std::string>());
  }
  if (items.size() < QuestData::kMinItems) {
    engine::consoleLine(name + ": " + itemsKey + " has " + std::to_string(items.size()) +
                        " items; a round needs four");
    return false;
  }
  return true;
}
}  // namespace

std::optional<QuestData> QuestData::parse(const nlohmann::json& j, const ItemCheck& check,
                                          const std::string& name) {
  if (!j.is_object()) {
    engine::consoleLine(name + ": not a table of animals and eatables");
    return std::nullopt;
  }
  QuestData d;
  if (!category(j, "animals", "animalsQuestion", check, name, d.animals, d.animalsQuestion))
    return std::nullopt;
  if (!category(j, "eatables", "eatablesQuestion", check, name, d.eatables, d.eatablesQuestion))
    return std::nullopt;
  return d;
}

std::optional<QuestData> QuestData::load(const ItemCheck& check, const std::string& resource) {
  // Stays empty when there is no file access as well as when loading fails, so both cases end in
  // the same message.
  std::optional<nlohmann::json> j;
  if (check.files) j = check.files->loadJson(resource, engine::Folder::Resource);
  if (!j) {
    engine::consoleLine(resource + " is missing or is not JSON; the bubble quest cannot play");
    return std::nullopt;
  }
  return parse(*j, check, resource);
}

}  // namespace app
