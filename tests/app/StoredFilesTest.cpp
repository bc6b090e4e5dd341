// The stored files of a run: a bad one is set aside and the app goes on without it alone, and
// numbers at the ends of their range are read without overflow.

#include <gtest/gtest.h>

#include <climits>

#include "AppHarness.hpp"
#include "app/game/AppData.hpp"
#include "app/utilities/utilities.hpp"
#include "support/TempDir.hpp"

using apptest::Harness;
using apptest::HarnessOptions;
using testsupport::readText;
using testsupport::TempDir;
using testsupport::writeText;

TEST(StoredFiles, ABadStoreIsSetAsideAndTheAppStartsWithItsDefaultsAlone) {
  struct Case {
    const char* name;
    std::string content;
    const char* line;
  };
  // The deep case closes all its brackets, so it is valid JSON and only the depth limit can refuse
  // it. The binary case gives its length because it begins with a zero byte, where a plain literal
  // would end; the 9 takes in the literal's own terminating zero.
  const Case cases[] = {
      {"truncated", "{\"number_of_app_launches\": 41, \"installation_info\": {\"installation_t", "is not valid JSON"},
      {"a list", "[1, 2, 3]", "is not an object"},
      {"deep", std::string(100000, '[') + std::string(100000, ']'), "nests deeper than"},
      {"binary", std::string("\0\xff\xfe PK\x03\x04", 9), "is not valid JSON"},
      {"empty", "", "is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir docs;
    writeText(docs / "AppData.txt", c.content);
    // A good second file in the same folder, to show that setting the store aside leaves its
    // neighbours alone.
    const std::string queue = R"([{"body": "{\"kept\": 1}"}])";
    writeText(docs / "failed_amplitude_request_data.json", queue);
    HarnessOptions o;
    o.documents = &docs;
    ::testing::internal::CaptureStderr();
    {
      // The inner block destroys the Harness before the captured text is fetched, so messages
      // written while closing are included.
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
  // Start-up adds one launch to the stored count. A count clamped to LLONG_MAX has to stay there,
  // since one more would overflow, while one clamped to LLONG_MIN becomes LLONG_MIN + 1. The date
  // -9223372036854775808 tests the subtraction: the fixed clock minus that value does not fit in a
  // long long.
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
    // Fixes the time, so the distance to a stored date does not depend on the day of the run. The
    // utility exists only once the Harness is built, so this comes after start-up but before the
    // popup is asked for.
    h.s().utility->wallClock = [] { return int64_t(1700000000); };
    h.toMenu();
    EXPECT_EQ(h.s().appData->number("number_of_app_launches"), c.launchesAfter);
    h.s().utility->showRateUsPopup(h.s());
    EXPECT_EQ(h.s().utility->ratePopups() != nullptr, c.rateShown);
  }
}
