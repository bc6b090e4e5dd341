// "AppData.txt": the app's store of launch counts, dates and flags, read at every start.
#include "app/game/AppData.hpp"

#include "Fuzz.hpp"
#include "app/utilities/FileUtility.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Platform.hpp"

PIMBOLO_FUZZ_TARGET(appdata) {
  fuzz::World& w = fuzz::World::get();
  w.reset();
  w.writeDocument(app::AppData::kFileName, fuzz::text(data, size));
  app::FileUtility files(w.platform().files(), w.platform().zip());
  app::AppData store(files, [] { return std::time_t(1767225600); });
  store.start();
  store.appInstallationAndUpdationDate();
  store.putAndSaveAttribute("number_of_app_launches", store.number("number_of_app_launches") + 1);
  store.flag("is_rated");
  return 0;
}
