// The analytics relay's queue of undelivered events: what one more undelivered event costs the
// main loop when the queue already holds 2,000 or 10,000 of them.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppSettings.hpp"
#include "app/utilities/AmplitudeUtil.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/files/Files.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/settings/Settings.hpp"

namespace fs = std::filesystem;

namespace {

// A relay that refuses every event at once, as a busy one does.
class RefusingHttp : public engine::HttpClient {
 public:
  void request(engine::HttpRequest, engine::HttpCallback done) override {
    engine::HttpResponse r;
    r.status = 503;
    done(r);
  }
};

}  // namespace

// Argument: the number of events already waiting in the queue's file at start.
static void BM_UndeliveredEventWithAQueueOf(benchmark::State& state) {
  const auto waiting = static_cast<size_t>(state.range(0));
  fs::path docs = fs::temp_directory_path() / ("pimbolo-bench-queue-" + std::to_string(waiting));
  fs::remove_all(docs);
  fs::create_directories(docs);
  {
    // Entries of the size a real event has.
    const std::string body =
        "{\"api_key\":\"k\",\"events\":[{\"event_type\":\"Screen Opened\",\"device_id\":\"dev-1\","
        "\"session_id\":1700000000000,\"platform\":\"Android\",\"os_name\":\"android\","
        "\"app_version\":\"2.6.2\",\"event_properties\":{\"screen_name\":\"MainScrollMenu\"}}]}";
    std::ofstream out(docs / app::AmplitudeUtil::kQueueFile);
    out << "[";
    for (size_t i = 0; i < waiting; ++i)
      out << (i ? "," : "") << "{\"body\":" << nlohmann::json(body).dump() << "}";
    out << "]";
  }
  engine::Runtime rt;
  engine::Files files({}, docs);
  engine::PlatformOptions po;
  po.headless = true;
  po.settings = app::settingsSchema();
  po.environment = std::map<std::string, std::string>{{"PIMBOLO_RELAY_BASE_URL", "http://127.0.0.1:1"}};
  auto platform = std::make_unique<engine::Platform>(rt, files, po);
  RefusingHttp http;
  {
    app::AmplitudeUtil amp;
    app::AmplitudeUtil::Binding b;
    b.http = &http;
    b.files = &platform->files();
    b.settings = &platform->settings();
    b.info = platform->device();
    b.device = app::Device::from(b.info);
    b.iosVersionString = b.androidVersionString = "2.6.2";
    amp.init(b);
    if (b.settings->string(app::setting::kRelayBaseUrl).empty()) state.SkipWithError("no relay address");
    for (auto _ : state) {
      amp.logEvent("Screen Opened", {{"screen_name", "MainScrollMenu"}});
      rt.advance(0);
    }
  }
  platform.reset();
  fs::remove_all(docs);
}
BENCHMARK(BM_UndeliveredEventWithAQueueOf)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
