#pragma once
// The asset generator: manifest entries in, pictures, sprite sheets and sounds out.

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.hpp"

namespace assetgen {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct Settings {
  fs::path out;                 // the generated resource folder
  fs::path tmp;                 // scratch folder for sound work
  json fontTable;               // font name -> list of candidate files
  json voice = json::object();  // default voice settings for spoken entries
  std::string emojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
};

// One asset to make; `where` names the manifest file for messages.
struct Entry {
  json spec;
  std::string where;
  std::string path() const { return spec.value("path", ""); }
};

// Files an entry writes, relative to the output folder.
std::vector<std::string> outputsOf(const Entry& e);

// Checks an entry's form; an empty result means it is usable.
std::string validate(const Entry& e);

// Makes one entry's files; returns an empty string on success, else the reason.
std::string generate(const Entry& e, const Settings& s);

// Pictures.
Canvas renderPicture(const json& spec, float scale, const Settings& s);
bool savePicture(const Canvas& c, const fs::path& file);

// A "sheet" entry with "pack": frames of {name, size, layers} drawn, trimmed, shared and packed
// into the entry's size; the texture and its frame table are written.
std::string makePackedSheet(const Entry& e, const Settings& s);

// A "pieces" entry: its path is the first piece ("piece_1.png"); `source` names the finished
// picture, which another entry makes, and `pos` (attached from the content table) the pieces'
// offsets from its centre. pieceFiles lists the pieces it writes (without their @2x files);
// cutPieces reads the picture's files and writes the pieces.
std::vector<std::string> pieceFiles(const json& spec);
std::string cutPieces(const Entry& e, const Settings& s);

// A "colouring" entry: its outline, part pictures and masks from one set of regions.
std::vector<std::string> colouringOutputs(const json& spec);
std::string validateColouring(const json& spec);
std::string makeColouring(const Entry& e, const Settings& s);

// Sounds.
std::string makeSound(const json& spec, const fs::path& file, const Settings& s);

// The "zip" recipe: a demo story archive (StoryZip.cpp).
std::string validateStoryZip(const json& spec);
std::string makeStoryZip(const Entry& e, const Settings& s);

// Writes through a temporary name in the same folder, then renames.
bool writeFileAtomic(const fs::path& file, const std::string& data);

// The file a font name of the app resolves to through the font table ("" when none exists).
std::string resolveFont(const json& table, const std::string& name);

// 64-bit FNV-1a, as hex.
std::string hashText(const std::string& s);

}  // namespace assetgen
