#pragma once
// Loads the font table file ("fonts/fonttable.json" in a resource folder) into engine::Fonts: each
// font name the app uses maps to the first of its candidate files that exists. A name that a
// resource folder holds as a real font file (an asset pack's "fonts/Chewy.ttf") is left unmapped,
// so the real font wins.

#include <filesystem>

namespace engine {

// Reads one table file; returns false (with a console line) when it cannot be read.
bool loadFontTable(const std::filesystem::path& file);

// Finds "fonts/fonttable.json" through the resource folders and loads it. Mappings made by an
// earlier call are undone first, so a new set of resource folders starts from the defaults.
void loadFontTables();

}  // namespace engine
