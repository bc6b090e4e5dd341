// "game/parameters.json": the games catalogue under resources/, from which the menu is built.
#include "Fuzz.hpp"
#include "app/game/GamesList.hpp"
#include "app/utilities/FileUtility.hpp"
#include "engine/files/Json.hpp"
#include "engine/platform/Platform.hpp"

PIMBOLO_FUZZ_TARGET(catalogue) {
  auto j = engine::parseJson(fuzz::text(data, size));
  if (!j) return 0;
  fuzz::World& w = fuzz::World::get();
  w.reset();
  app::FileUtility files(w.platform().files(), w.platform().zip());
  app::GamesList list(files);
  list.update(*j);
  for (const auto& g : list.getGames()) list.getGameById(g ? g->id : "");
  return 0;
}
