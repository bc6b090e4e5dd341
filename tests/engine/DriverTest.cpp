#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"
#include "engine/headless/Driver.hpp"
#include "support/Images.hpp"
#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {
EngineOptions headless() {
  EngineOptions o;
  o.headless = true;
  o.width = 1136;
  o.height = 640;
  return o;
}
}  // namespace

TEST(Driver, ScriptLinesDriveTouchesTimeAndDumps) {
  testsupport::TempDir tmp;
  fs::path dir = tmp.path();
  Files files{{dir}, {}};
  Engine e(headless(), files);
  auto button = make<Rect>(&e.stage(), 100, 60);
  button->id = "play";
  button->setPosition(200, 200);
  int taps = 0;
  std::vector<std::string> phases;
  button->addTouchListener([&](const TouchEvent& ev) {
    phases.push_back(ev.phaseName());
    if (ev.phase == TouchEvent::Ended) ++taps;
    return true;
  });
  auto label = make<Text>(&e.stage(), e.fonts(), "Hi", "", 30);
  label->id = "label";
  make<Image>(&e.stage(), "assets/x.png", 10, 20)->isVisible = false;
  std::vector<std::string> keys;
  auto keyListener = e.addKeyListener([&](const KeyEvent& k) {
    if (k.down) keys.push_back(k.name);
    return true;
  });

  std::ostringstream out;
  HeadlessDriver d(e, out);
  std::string tree = (dir / "tree.json").string();
  std::string shot = (dir / "shot.png").string();
  std::string script =
      "# a comment\n\nwait 1000\ntap 200 200\ndrag 160 200 240 200 300\nkey back\n"
      "scene\ntree " +
      tree + "\nscreenshot " + shot + "\nquit\nwait nonsense\n";
  EXPECT_EQ(d.runText(script), 0);  // nothing after quit runs
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(phases.front(), "began");
  EXPECT_NE(std::find(phases.begin(), phases.end(), "moved"), phases.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"back"}));
  EXPECT_GE(e.runtime().now(), 1300);
  EXPECT_EQ(out.str(), "scene: none\n");
  EXPECT_TRUE(fs::exists(shot));

  std::ifstream in(tree);
  auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j["type"], "stage");
  ASSERT_EQ(j["children"].size(), 3u);
  const auto& b = j["children"][0];
  EXPECT_EQ(b["id"], "play");
  EXPECT_EQ(b["type"], "rect");
  EXPECT_EQ(b["bounds"], nlohmann::json({150, 170, 100, 60}));
  EXPECT_FALSE(b.contains("text"));
  EXPECT_EQ(j["children"][1]["text"], "Hi");
  EXPECT_EQ(j["children"][2]["image"], "assets/x.png");
  EXPECT_EQ(j["children"][2]["visible"], false);
}

TEST(Driver, BadLinesReportTheirNumberAndFail) {
  testsupport::TempDir tmp;
  fs::path dir = tmp.path();
  Files files{{dir}, {}};
  Engine e(headless(), files);
  std::ostringstream out;
  for (const char* bad : {"wait\n", "wait -5\n", "tap 1\n", "tap x 2\n", "touch wobble 1 2\n", "drag 1 2 3\n",
                          "fly 1 2\n", "tree\n"}) {
    HeadlessDriver d(e, out);
    testing::internal::CaptureStderr();
    EXPECT_EQ(d.runText(std::string("wait 10\n") + bad), 2) << bad;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("script line 2:"), std::string::npos) << bad << err;
  }
}

TEST(Driver, TheBinaryRunsAScriptHeadlessAndGivesTheSameTreeEachTime) {
  testsupport::TempDir tmp;
  fs::path dir = tmp.path();
  std::ofstream(dir / "s.txt") << "wait 500\ntree " << (dir / "a.json").string() << "\nscene\n";
  const std::vector<std::string> args = {PIMBOLO_BINARY, "--headless", "--size", "1024x768", "--script",
                                         (dir / "s.txt").string()};
  testsupport::ProgramRun run = testsupport::runProgram(args);
  ASSERT_EQ(run.status, 0) << run.errors;
  std::ifstream first(dir / "a.json");
  std::string a((std::istreambuf_iterator<char>(first)), {});
  run = testsupport::runProgram(args);
  ASSERT_EQ(run.status, 0) << run.errors;
  std::ifstream second(dir / "a.json");
  std::string b((std::istreambuf_iterator<char>(second)), {});
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);

  std::ofstream(dir / "bad.txt") << "wait 5\nwait 5\nexplode\n";
  run = testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--script", (dir / "bad.txt").string()});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.errors.find("script line 3"), std::string::npos) << run.errors;
}
