// The launch arguments: --open-url URL (first byte even) or --push JSON (odd), through the app's
// whole start-up.
#include "Fuzz.hpp"
#include "engine/files/Json.hpp"

PIMBOLO_FUZZ_TARGET(launch) {
  if (size < 1) return 0;
  const std::string body = fuzz::text(data + 1, size - 1);
  engine::LaunchArgs launch;
  if (data[0] % 2 == 0) {
    launch.url = body;
  } else {
    // As main reads --push: a JSON object, or the option is refused.
    auto j = engine::parseJson(body);
    if (!j || !j->is_object()) return 0;
    engine::NotificationEvent push;
    push.kind = engine::NotificationEvent::Kind::Push;
    push.applicationState = "inactive";
    push.custom = *j;
    launch.notification = push;
  }
  fuzz::World& w = fuzz::World::get();
  w.reset();
  w.runApp(launch, 6000);
  return 0;
}
