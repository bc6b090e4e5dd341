// "notifications.json": the desktop's schedule of local notifications, read when the native
// services start.
#include "Fuzz.hpp"
#include "engine/Engine.hpp"
#include "engine/native/DesktopNative.hpp"
#include "engine/platform/Platform.hpp"

PIMBOLO_FUZZ_TARGET(notifications) {
  fuzz::World& w = fuzz::World::get();
  w.reset();
  w.writeDocument(engine::DesktopNativeServices::kScheduleFile, fuzz::text(data, size));
  engine::DesktopNativeServices native(w.engine().runtime(), w.platform().files(), w.platform().settings());
  native.cancelAllNotifications();
  return 0;
}
