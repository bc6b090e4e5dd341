// The settings file (--settings): service addresses and keys, the platform's and the app's.
#include "engine/settings/Settings.hpp"

#include "Fuzz.hpp"
#include "app/AppSettings.hpp"
#include "engine/platform/Platform.hpp"

PIMBOLO_FUZZ_TARGET(settings) {
  fuzz::World& w = fuzz::World::get();
  w.reset();
  w.writeDocument("settings.json", fuzz::text(data, size));
  engine::Settings s = engine::Settings::load(w.documents() / "settings.json", app::settingsSchema(),
                                              engine::mapEnvironment({}));
  s.describe();
  return 0;
}
