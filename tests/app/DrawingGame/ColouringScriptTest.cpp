// The colouring activity through the built binary: from the thumbnail to the list, scrolled, the
// flower filled, stroked, undone, redone and saved; the picture lands in "photo_library/", and
// home leads to the list where it was and then to the menu.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "support/Images.hpp"
#include "support/RunCommand.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {
// The bounds of the object with this id in a tree dump.
std::optional<nlohmann::json> boundsOf(const nlohmann::json& n, const std::string& id) {
  if (n.is_object() && n.value("id", "") == id) return n.value("bounds", nlohmann::json());
  if (n.is_object() && n.contains("children"))
    for (const auto& c : n["children"])
      if (auto b = boundsOf(c, id)) return b;
  return std::nullopt;
}
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
}
}  // namespace

TEST(ColouringScript, APictureColouredAndSavedAndTheListKeptItsPlace) {
  testsupport::TempDir docs;
  std::string script = testsupport::readText(std::string(PIMBOLO_TEST_DATA) + "/app/colouring_visit.txt");
  for (const char* f : {"list_before.json", "list_after.json", "picture.png"})
    replaceAll(script, std::string(" ") + f, " " + (docs / f).string());
  testsupport::writeText(docs / "visit.txt", script);
  testsupport::ProgramRun run =
      testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(), "--script",
                               (docs / "visit.txt").string()});
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(testsupport::sceneLines(run.output),
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Colors.ColorDrawingLevelSelection\n"
            "scene: scene.Colors.ColorDrawingActivity\n"
            "scene: scene.Colors.ColorDrawingLevelSelection\n"
            "scene: scene.MainScrollMenu\n");

  // One picture in the library, the canvas alone, with the blue petal and the white board.
  std::vector<fs::path> saved;
  for (const auto& e : fs::directory_iterator(docs / "photo_library")) saved.push_back(e.path());
  ASSERT_EQ(saved.size(), 1u);
  for (const auto& e : fs::directory_iterator(docs.path()))
    EXPECT_EQ(e.path().filename().string().rfind("photo_library_capture", 0), std::string::npos)
        << "the temporary capture is gone: " << e.path();
  const std::string png = saved[0].string();
  // The left petal's centre (frame 235, 175) lies 22 and 30 further in on the 704 x 544 board.
  testsupport::Rgba petal = testsupport::pixelAt(png, 257, 205);
  EXPECT_NEAR(petal.r, 10, 8);
  EXPECT_NEAR(petal.g, 48, 8);
  EXPECT_NEAR(petal.b, 237, 8);
  testsupport::Rgba corner = testsupport::pixelAt(png, 40, 40);
  EXPECT_EQ(corner.r, 255);
  EXPECT_EQ(corner.b, 255);

  // The list came back scrolled as it was left.
  auto before = nlohmann::json::parse(testsupport::readText(docs / "list_before.json"));
  auto after = nlohmann::json::parse(testsupport::readText(docs / "list_after.json"));
  auto b = boundsOf(before, "level_1"), a = boundsOf(after, "level_1");
  ASSERT_TRUE(b && a);
  EXPECT_LT((*b)[0].get<float>(), 0) << "the strip was scrolled";
  EXPECT_EQ(*a, *b);
}
