// The content tables under resources/: the level icons, the level map themes, the sound keys, the
// font table and the picture puzzle's levels. The first byte picks the table; the rest is its text.
#include "Fuzz.hpp"
#include "app/sceneWidgets/FunPuzzle/Data.hpp"
#include "app/sceneWidgets/LevelIconPrms.hpp"
#include "app/sceneWidgets/LevelSelectionUIPrms.hpp"
#include "app/utilities/FileUtility.hpp"
#include "app/utilities/SoundLoader.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Fonts.hpp"

PIMBOLO_FUZZ_TARGET(tables) {
  if (size < 1) return 0;
  fuzz::World& w = fuzz::World::get();
  w.reset();
  const std::string body = fuzz::text(data + 1, size - 1);
  app::FileUtility files(w.platform().files(), w.platform().zip());
  switch (data[0] % 5) {
    case 0:
      w.writeResource(app::LevelIconPrms::kResource, body);
      app::LevelIconPrms::load(files);
      break;
    case 1:
      w.writeResource(app::LevelSelectionUIPrms::kResource, body);
      app::LevelSelectionUIPrms::load(files);
      break;
    case 2:
      w.writeResource(app::SoundLoader::kTable, body);
      app::SoundLoader::load(w.platform().files()).path("tap");
      break;
    case 4:
      w.writeResource(app::Data::kResource, body);
      for (const app::Data levels = app::Data::load(w.platform().files());
           const auto& [name, level] : levels.levels())
        for (const app::PuzzleThing& t : level.levelData) {
          (void)t.positionFactor();
          (void)t.stem();
          (void)t.filledImg();
        }
      break;
    default:
      w.writeResource("fonts/fonttable.json", body);
      {
        engine::Fonts fonts(w.platform().files());
        fonts.loadTable();
        fonts.resolve("fonts/Chewy.ttf");
      }
      break;
  }
  return 0;
}
