// "failed_amplitude_request_data.json": the analytics events that could not be sent yet, read
// when the relay starts.
#include "Fuzz.hpp"
#include "app/utilities/AmplitudeUtil.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Platform.hpp"

PIMBOLO_FUZZ_TARGET(analytics_queue) {
  fuzz::World& w = fuzz::World::get();
  w.reset();
  w.writeDocument(app::AmplitudeUtil::kQueueFile, fuzz::text(data, size));
  {
    // A fixed clock keeps the replay of an input independent of the real time.
    app::AmplitudeUtil relay([] { return int64_t(1767225600); });
    app::AmplitudeUtil::Binding b;
    b.http = &w.platform().http();
    b.files = &w.platform().files();
    b.settings = &w.platform().settings();
    b.info = w.platform().device();
    b.device = app::Device::from(b.info);
    relay.init(b);
    relay.logNewSession();
    w.engine().runtime().advance(100);
  }
  // The relay is destroyed by now, so this advance gives work it left pending on the runtime a
  // chance to run without it.
  w.engine().runtime().advance(100);
  return 0;
}
