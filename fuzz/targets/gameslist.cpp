// "gameslist.txt": the previous run's games list, read before the catalogue rebuilds it.
#include "app/game/GamesList.hpp"

#include "Fuzz.hpp"
#include "app/utilities/FileUtility.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Platform.hpp"

PIMBOLO_FUZZ_TARGET(gameslist) {
  fuzz::World& w = fuzz::World::get();
  w.reset();
  w.writeDocument(app::GamesList::kFileName, fuzz::text(data, size));
  app::FileUtility files(w.platform().files(), w.platform().zip());
  app::GamesList list(files);
  list.start();
  list.getGames();
  return 0;
}
