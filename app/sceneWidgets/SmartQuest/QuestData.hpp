#pragma once
// The bubble quest's items as a data resource: two categories (animals, eatables), each a list
// of items (the picture inside the bubble and the spoken name's sound key) and the list of words
// the board shows, by the same index. Words keep their capitals.

#include <optional>
#include <string>
#include <vector>

#include "app/sceneWidgets/ItemDataTable.hpp"

namespace app {

struct QuestItem {
  std::string answerImg;  // shown at the bubble's size
  std::string voiceKey;
};

struct QuestData {
  static constexpr const char* kResource = "sceneWidgets/SmartQuest/QuestData.json";
  static constexpr size_t kMinItems = 4;  // a round shows up to four different items

  std::vector<QuestItem> animals, eatables;
  std::vector<std::string> animalsQuestion, eatablesQuestion;

  // Category 1 (animals) or 2 (eatables).
  const std::vector<QuestItem>& items(int category) const { return category == 1 ? animals : eatables; }
  const std::vector<std::string>& words(int category) const {
    return category == 1 ? animalsQuestion : eatablesQuestion;
  }

  // Reads and checks the resource: a list that is missing or malformed, a word list whose length
  // differs from its items', an item whose picture or sound key is unknown, or a category with
  // fewer than four items gives nothing, with a console line naming the fault.
  static std::optional<QuestData> load(const ItemCheck& check, const std::string& resource = kResource);
  static std::optional<QuestData> parse(const nlohmann::json& j, const ItemCheck& check,
                                        const std::string& name);
};

}  // namespace app
