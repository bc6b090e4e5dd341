/*
 * Reads the word list from a JSON resource, giving an empty list and a console line when the file
 * or its shape is wrong.
 */
#include "app/BadWords.hpp"

#include "engine/files/Files.hpp"
#include "engine/platform/Console.hpp"

namespace app {

std::vector<std::string> BadWords::load(const engine::Files& files) {
  std::vector<std::string> words;
  auto j = files.loadJson(kFile, engine::Folder::Resource);
  if (!j || !j->is_object() || !j->contains("words") || !(*j)["words"].is_array()) {
    engine::consoleLine(std::string("The word list ") + kFile +
                        " is missing or not a list of words: nothing is filtered");
    return words;
  }
  // Other entries are skipped: ["a", 5, "b"] yields two words.
  for (const auto& w : (*j)["words"])
    if (w.is_string()) words.push_back(w.get<std::string>());
  return words;
}

}  // namespace app
