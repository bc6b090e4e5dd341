#pragma once
// The ten subjects' items, in level order: level k of a subject's spelling and jigsaw is item k.
// Read from "sceneWidgets/SubjectItems.json"; the pictures and faces are made from
// assets/manifest/SubjectItems.json and the spoken words from the sound table.

#include <map>
#include <string>
#include <vector>

namespace app {

class FileUtility;

namespace SubjectItems {

constexpr const char* kResource = "sceneWidgets/SubjectItems.json";

struct Item {
  std::string thing;    // its name in file names and sound keys ("apple", "0")
  std::string word;     // as spelt ("Apple", "Zero")
  std::string soundId;  // its spoken word
  std::string picture;  // 340 x 340 on transparency
  std::string face;     // the memory card's 100 x 100 face; empty for the text faces
};

// Subject ("123", "abc", "birds", ...) to its items; a missing or broken file gives an empty
// table, with a console line.
using Table = std::map<std::string, std::vector<Item>>;
Table load(const FileUtility& files);

}  // namespace SubjectItems
}  // namespace app
