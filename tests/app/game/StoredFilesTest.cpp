// The stored files of a run: a bad one is set aside and the app goes on without it alone, and
// numbers at the ends of their range are read without overflow.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <random>
#include <thread>

#include "app/game/AppData.hpp"
#include "app/utilities/utilities.hpp"
#include "support/AppHarness.hpp"
#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

using apptest::Harness;
using apptest::HarnessOptions;
using testsupport::readText;
using testsupport::TempDir;
using testsupport::writeText;
namespace fs = std::filesystem;

TEST(StoredFiles, ABadStoreIsSetAsideAndTheAppStartsWithItsDefaultsAlone) {
  struct Case {
    const char* name;
    std::string content;
    const char* line;
  };
  const Case cases[] = {
      {"truncated", "{\"number_of_app_launches\": 41, \"installation_info\": {\"installation_t",
       "is not valid JSON"},
      {"a list", "[1, 2, 3]", "is not an object"},
      {"deep", std::string(100000, '[') + std::string(100000, ']'), "nests deeper than"},
      {"binary", std::string("\0\xff\xfe PK\x03\x04", 9), "is not valid JSON"},
      {"empty", "", "is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir docs;
    writeText(docs / "AppData.txt", c.content);
    const std::string queue = R"([{"body": "{\"kept\": 1}"}])";
    writeText(docs / "failed_amplitude_request_data.json", queue);
    HarnessOptions o;
    o.documents = &docs;
    ::testing::internal::CaptureStderr();
    {
      Harness h(o);
      h.toMenu();
      EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
      EXPECT_EQ(h.s().appData->number("number_of_app_launches"), 1);
    }
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("AppData.txt ") + c.line), std::string::npos) << err;
    EXPECT_EQ(readText(docs / "AppData.txt.bad"), c.content);  // kept as it was
    auto fresh = nlohmann::json::parse(readText(docs / "AppData.txt"));
    EXPECT_EQ(fresh["number_of_app_launches"], 1);
    EXPECT_EQ(readText(docs / "failed_amplitude_request_data.json"), queue);  // untouched
  }
}

TEST(StoredFiles, NumbersAtTheEndsOfTheirRangeAreClampedWhenRead) {
  struct Case {
    const char* stored;  // number_of_app_launches, rate_us_popup_shown_date
    long long launchesAfter;
    bool rateShown;
  };
  const Case cases[] = {
      {R"({"number_of_app_launches": 9223372036854775807})", LLONG_MAX, true},
      {R"({"number_of_app_launches": 18446744073709551615})", LLONG_MAX, true},
      {R"({"number_of_app_launches": 1e300})", LLONG_MAX, true},
      {R"({"number_of_app_launches": -1e300})", LLONG_MIN + 1, false},
      {R"({"number_of_app_launches": 5, "rate_us_popup_shown_date": -9223372036854775808})", 6, true},
      {R"({"number_of_app_launches": 5, "rate_us_popup_shown_date": 1e300})", 6, true},
      {R"({"number_of_app_launches": 5, "rate_us_popup_shown_date": 18446744073709551615})", 6, true},
      {R"({"number_of_app_launches": 5, "rate_us_popup_shown_date": 9223372036854775807})", 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TempDir docs;
    writeText(docs / "AppData.txt", c.stored);
    HarnessOptions o;
    o.documents = &docs;
    Harness h(o);
    h.s().utility->wallClock = [] { return int64_t(1700000000); };
    h.toMenu();
    EXPECT_EQ(h.s().appData->number("number_of_app_launches"), c.launchesAfter);
    h.s().utility->showRateUsPopup(h.s());
    EXPECT_EQ(h.s().utility->ratePopups() != nullptr, c.rateShown);
  }
}

namespace {

// Starts the binary headless on a script, its output thrown away; the process id.
pid_t startBinary(const fs::path& docs, const fs::path& script) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("PIMBOLO_RELAY_BASE_URL", "http://127.0.0.1:1", 1);  // every event is queued
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(127);
    ::execl(PIMBOLO_BINARY, PIMBOLO_BINARY, "--headless", "--documents", docs.c_str(), "--script",
            script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

}  // namespace

// The binary writes every stored file over and over (a resume writes the store, a suspend the
// notification schedule, a won round the games list, every event the analytics queue) and is
// killed at random moments. After each kill every stored file is whole JSON or absent, nothing
// needed setting aside, and the next start reaches the menu with the last completed write.
TEST(StoredFiles, AKillDuringWritesLeavesEveryFileWholeAndTheNextStartUsesTheLastWrite) {
  TempDir tmp;
  const fs::path docs = tmp / "docs";
  fs::create_directories(docs);
  std::ofstream script(tmp / "writes.txt");
  script << "wait 5000\n";
  for (int i = 0; i < 400; ++i)
    script << "suspend\nresume\ntapif abc_spelling_game\nwait 600\ntapif win_round\ntapif home\nwait 600\n";
  script.close();

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> moment(50, 1500);
  const char* stored[] = {"AppData.txt", "gameslist.txt", "notifications.json",
                          "failed_amplitude_request_data.json"};
  long long launches = 0;
  for (int kill = 0; kill < 15; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    pid_t pid = startBinary(docs, tmp / "writes.txt");
    ASSERT_GT(pid, 0);
    // On a loaded machine every kill can come before the first write; the last one then counts
    // its moment from that write, so that some run has surely written.
    for (int waited = 0; kill == 14 && !fs::exists(docs / "AppData.txt") && waited < 30000; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (const char* name : stored) {
      std::error_code ec;
      if (!fs::exists(docs / name, ec)) continue;
      EXPECT_FALSE(nlohmann::json::parse(readText(docs / name), nullptr, false).is_discarded()) << name;
    }
    for (const auto& e : fs::directory_iterator(docs))
      EXPECT_EQ(e.path().filename().string().find(".bad"), std::string::npos) << e.path();
    if (fs::exists(docs / "AppData.txt"))
      launches =
          nlohmann::json::parse(readText(docs / "AppData.txt"))["number_of_app_launches"].get<long long>();
  }
  EXPECT_GT(launches, 0);

  std::ofstream(tmp / "menu.txt") << "wait 6000\nscene\n";
  auto run = testsupport::runProgram(
      {PIMBOLO_BINARY, "--headless", "--documents", docs.string(), "--script", (tmp / "menu.txt").string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "scene: scene.MainScrollMenu\n");
  auto store = nlohmann::json::parse(readText(docs / "AppData.txt"));
  EXPECT_EQ(store["number_of_app_launches"], launches + 1);
  // The temporary files of the writes the kills cut short are gone.
  for (const auto& e : fs::recursive_directory_iterator(docs))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}
