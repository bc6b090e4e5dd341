/*
 * Runs driver scripts in two ways and checks what they leave behind. In-process tests build Files,
 * an Engine on top of it, and a HeadlessDriver that writes to a string stream; they pass script
 * text to runText, which returns 0 when the script ends well and 2 when a line is bad. The other
 * tests start the built binary on script files in a temporary folder and look at its exit status,
 * its error text and the files it wrote. Time inside a script is the runtime's own clock, so long
 * waits cost little real time.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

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
  // A hidden object still has its place in the tree dump, which the checks on the third child rely
  // on.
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
  // The comment and the blank line at the top are passed over. The drag goes from (160, 200) to
  // (240, 200) in 300 ms.
  std::string script =
      "# a comment\n\nwait 1000\ntap 200 200\ndrag 160 200 240 200 300\nkey back\n"
      "scene\ntree " +
      tree + "\nscreenshot " + shot + "\nquit\nwait nonsense\n";
  EXPECT_EQ(d.runText(script), 0);  // nothing after quit runs
  // One end comes from the tap and one from the drag, whose path from x 160 to 240 stays within
  // the button's 150 to 250.
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(phases.front(), "began");
  EXPECT_NE(std::find(phases.begin(), phases.end(), "moved"), phases.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"back"}));
  // The wait adds 1000 ms and the drag 300.
  EXPECT_GE(e.runtime().now(), 1300);
  // Only the scene line prints to the stream; tree and screenshot write to the paths they are
  // given.
  EXPECT_EQ(out.str(), "scene: none\n");
  EXPECT_TRUE(fs::exists(shot));

  std::ifstream in(tree);
  auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j["type"], "stage");
  ASSERT_EQ(j["children"].size(), 3u);
  const auto& b = j["children"][0];
  EXPECT_EQ(b["id"], "play");
  EXPECT_EQ(b["type"], "rect");
  // Left, top, width and height: the centre (200, 200) less half of 100 x 60 gives 150 and 170.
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
  // Numbers that are missing, malformed, negative, too large or not finite all fail, as do an
  // unknown command, an unknown touch phase and a missing path.
  for (const char* bad : {"wait\n", "wait -5\n", "tap 1\n", "tap x 2\n", "touch wobble 1 2\n", "drag 1 2 3\n",
                          "fly 1 2\n", "tree\n", "wait 1e12\n", "wait 3e38\n", "wait nan\n"}) {
    HeadlessDriver d(e, out);
    testing::internal::CaptureStderr();
    EXPECT_EQ(d.runText(std::string("wait 10\n") + bad), 2) << bad;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("script line 2:"), std::string::npos) << bad << err;
  }
}

TEST(Driver, AByteOrderMarkAndAQuitAskedByTheAppEndTheirLines) {
  testsupport::TempDir tmp;
  Files files{{tmp.path()}, {}};
  Engine e(headless(), files);
  std::ostringstream out;
  HeadlessDriver d(e, out);
  // Neither the mark before the first command nor the carriage returns may become part of a line,
  // or scene and wait 10 would not be recognised.
  EXPECT_EQ(d.runText("\xEF\xBB\xBFscene\r\nwait 10\r\n"), 0);
  EXPECT_EQ(out.str(), "scene: none\n");

  // The app asks to quit (its exit alert, say): nothing after that line runs.
  auto button = make<Rect>(&e.stage(), 100, 60);
  button->id = "exit";
  button->setPosition(200, 200);
  button->addTouchListener([&](const TouchEvent& ev) {
    if (ev.phase == TouchEvent::Ended) e.requestQuit();
    return true;
  });
  // Drops the first run's text, so that the empty output below speaks for the second run alone.
  out.str("");
  HeadlessDriver again(e, out);
  EXPECT_EQ(again.runText("tapid exit\nscene\n"), 0);
  // Had the scene line run, it would have printed "scene: none" again.
  EXPECT_EQ(out.str(), "");
}

TEST(Driver, SigtermStopsAHeadlessRunAndSizesAreBounded) {
  testsupport::TempDir tmp;
  fs::path dir = tmp.path();
  std::ofstream script(dir / "long.txt");
  // Each line is a day of virtual time, and 2000 of them keep the process busy until the signal
  // arrives.
  for (int i = 0; i < 2000; ++i) script << "wait 86400000\n";
  script.close();
  const std::string docs = (dir / "docs").string(), scriptPath = (dir / "long.txt").string(),
                    errPath = (dir / "err.txt").string();
  pid_t pid = ::fork();
  if (pid == 0) {
    // The child's error stream goes to a file, which stays open across execl. The child leaves
    // through _exit so that it does not flush or clean up what it inherited from the test process.
    if (!std::freopen(errPath.c_str(), "w", stderr)) ::_exit(127);
    ::execl(PIMBOLO_BINARY, PIMBOLO_BINARY, "--headless", "--documents", docs.c_str(), "--script",
            scriptPath.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  // The binary needs time to start and install its handler; a signal before that would kill it
  // outright.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A process killed by the signal would fail here: the run has to catch it and exit by itself,
  // with 128 + 15 = 143.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  EXPECT_NE(testsupport::readText(errPath).find("script: stopped by signal 15"), std::string::npos);

  std::ofstream(dir / "s.txt") << "scene\n";
  for (const char* size :
       {"40000x40000", "8193x100", "1024x768junk", "0x10", "x10", "1024x", "99999999999x1"}) {
    auto run = testsupport::runProgram(
        {PIMBOLO_BINARY, "--headless", "--size", size, "--script", (dir / "s.txt").string()});
    EXPECT_EQ(run.status, 2) << size;
  }
}

TEST(Driver, TheBinaryRunsAScriptHeadlessAndGivesTheSameTreeEachTime) {
  testsupport::TempDir tmp;
  fs::path dir = tmp.path();
  std::ofstream(dir / "s.txt") << "wait 500\ntree " << (dir / "a.json").string() << "\nscene\n";
  const std::vector<std::string> args = {PIMBOLO_BINARY, "--headless", "--size",
                                         "1024x768",     "--script",   (dir / "s.txt").string()};
  testsupport::ProgramRun run = testsupport::runProgram(args);
  ASSERT_EQ(run.status, 0) << run.errors;
  std::ifstream first(dir / "a.json");
  // Read before the second run, which writes to the same path.
  std::string a((std::istreambuf_iterator<char>(first)), {});
  run = testsupport::runProgram(args);
  ASSERT_EQ(run.status, 0) << run.errors;
  std::ifstream second(dir / "a.json");
  std::string b((std::istreambuf_iterator<char>(second)), {});
  // Two empty dumps would also be equal, so the comparison needs this check.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);

  std::ofstream(dir / "bad.txt") << "wait 5\nwait 5\nexplode\n";
  run = testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--script", (dir / "bad.txt").string()});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.errors.find("script line 3"), std::string::npos) << run.errors;
}
