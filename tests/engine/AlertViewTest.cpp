/*
 * Presents an in-app alert over a full-screen rectangle that counts touches, then presses a button
 * found by its id. While the alert is open the rectangle must hear nothing, and afterwards it must
 * hear touches again.
 */
#include <gtest/gtest.h>

#include "engine/display/Shapes.hpp"
#include "engine/headless/Driver.hpp"
#include "engine/native/DesktopNative.hpp"
#include "engine/widgets/AlertView.hpp"
#include "support/Images.hpp"
#include "support/TempDir.hpp"

using namespace engine;

namespace {
// Searches depth first and returns the first match, or nullptr.
DisplayObject* findId(DisplayObject& o, const std::string& id) {
  if (o.id == id) return &o;
  if (auto* g = dynamic_cast<Group*>(&o))
    for (auto& c : g->children())
      if (auto* f = findId(*c, id)) return f;
  return nullptr;
}
}  // namespace

TEST(AlertView, AButtonAnswersOnceAndTheBackdropBlocksWhatIsBeneath) {
  EngineOptions o;
  o.headless = true;
  testsupport::TempDir tmp;
  Files files{{tmp.path()}, {}};
  Engine e(o, files);
  int beneath = 0;
  auto under = make<Rect>(&e.stage(), e.contentWidth(), e.contentHeight());
  under->setAnchor(0, 0);
  under->addTouchListener([&](const TouchEvent&) { return ++beneath, true; });

  InAppAlertPresenter presenter(e);
  std::vector<int> pressed;
  presenter.present(7, AlertRequest{"Coming Soon!", "", {"Later", "OK"}},
                    [&](int i) { pressed.push_back(i); });
  e.touch().tap(5, 5);
  EXPECT_EQ(beneath, 0);
  // Button ids count from 0, so this is "OK", and the callback gets the same index.
  auto* ok = findId(e.stage(), "alert_button_1");
  ASSERT_NE(ok, nullptr);
  Bounds b = ok->contentBounds();
  float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  e.touch().tap(x, y);
  EXPECT_EQ(pressed, (std::vector<int>{1}));
  EXPECT_EQ(presenter.openCount(), 0u);
  EXPECT_EQ(findId(e.stage(), "alert"), nullptr);
  e.touch().tap(x, y);  // gone: the touch reaches the screen again
  // One tap reaches the listener twice, because it counts every touch event whatever its phase.
  EXPECT_EQ(beneath, 2);
  EXPECT_EQ(pressed.size(), 1u);
  presenter.dismiss(7);  // already gone: harmless
}
