/*
 * Builds a layered scene of random stars, a background with a window and three thought pictures,
 * then animates it with self-renewing chains. Every star has its own chain with random timings,
 * while the thoughts share one chain with fixed timings. Each step is scheduled from the
 * completion of the one before it, all on the group's task list, so cancelling that list halts the
 * whole scene.
 */
#include "app/sceneWidgets/ThumbAnimations/StoryBotThumbAnim.hpp"

#include <string>

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/device.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/display/Image.hpp"

namespace app {

namespace {
constexpr const char* kFolder = "assets/main_menu_ui/story_bot_tumb_particles/";
}

std::shared_ptr<StoryBotThumbAnim> StoryBotThumbAnim::init(const WidgetContext& context,
                                                           const ThumbAnimationDef& def) {
  return std::shared_ptr<StoryBotThumbAnim>(new StoryBotThumbAnim(context, def));
}

// Keeps a reference to the context's Utility, which twinkle goes on drawing from, so it must
// outlive this object.
StoryBotThumbAnim::StoryBotThumbAnim(const WidgetContext& context, const ThumbAnimationDef& def)
    : ThumbAnimation(context.runtime), utility_(context.utility) {
  id = "story_bot_animation";
  const float left = -kAreaWidth / 2, top = kAreaCentreY - kAreaHeight / 2;
  // Placing stars column by column spreads them evenly across the width. Each column is 216 / 4 =
  // 54 wide and left is -108, so column 1 draws 54 to 108 and lands between x = -54 and 0.
  const int columnWidth = static_cast<int>(kAreaWidth) / kColumns;
  for (int c = 0; c < kColumns; ++c) {
    for (int k = 0; k < kStarsPerColumn; ++k) {
      float x = left + static_cast<float>(utility_.randomInt(c * columnWidth, (c + 1) * columnWidth));
      float y = top + static_cast<float>(utility_.randomInt(0, static_cast<int>(kAreaHeight)));
      float size = static_cast<float>(utility_.randomInt(6, 14));
      std::string picture =
          std::string(kFolder) + "star_" + std::to_string(utility_.randomInt(1, 3)) + ".png";
      auto star = engine::make<engine::Image>(this, picture, size, size);
      star->setPosition(x, y);
      stars_.push_back(star);
    }
  }
  // Above the stars, which show only through its window.
  auto background = engine::make<engine::Image>(this, std::string(kFolder) + "background.png", def.width + 1,
                                                def.height + 1);
  background->setPosition(-2, context.device.is_iPad ? -13.0f : 2.0f);

  struct Thought {
    const char* name;
    float x, y, anchorX;  // the point it grows from: a bottom corner or the bottom centre
  };
  // With these anchors and a width of 30, the full-grown pictures stand side by side: the lion
  // spans x -36 to -6, the ant -4 to 26 and the mouse 27 to 57.
  const Thought thoughts[3] = {
      {"lion.png", -6, -38, 1}, {"ant.png", 11, -47, 0.5f}, {"mouse.png", 27, -39, 0}};
  for (size_t i = 0; i < 3; ++i) {
    thoughts_[i] = engine::make<engine::Image>(this, std::string(kFolder) + thoughts[i].name, 30, 27);
    thoughts_[i]->setAnchor(thoughts[i].anchorX, 1);
    thoughts_[i]->setPosition(thoughts[i].x, thoughts[i].y);
  }
  if (context.device.is_iPad) y += 13;
}

// One round is wait, shrink, 300 ms hidden, grow, wait, and takes between 3500 and 6600 ms before
// it calls itself again. The times are drawn afresh for each round, so the stars drift out of
// step. Callbacks carry the index, which stays valid because stars_ is filled only in the
// constructor.
void StoryBotThumbAnim::twinkle(size_t i) {
  auto& star = stars_[i];
  engine::TransitionParams shrink;
  shrink.xScale = shrink.yScale = 0.01f;
  shrink.delay = utility_.randomInt(1000, 2000);
  shrink.time = utility_.randomInt(550, 1350);
  shrink.onComplete = [this, i](engine::DisplayObject& o) {
    o.alpha = 0;
    tasks().timer(300, [this, i] {
      auto& s = stars_[i];
      s->alpha = 1;
      engine::TransitionParams grow;
      grow.xScale = grow.yScale = 1;
      grow.time = utility_.randomInt(650, 950);
      grow.onComplete = [this, i](engine::DisplayObject&) {
        tasks().timer(utility_.randomInt(1000, 2000), [this, i] { twinkle(i); });
      };
      tasks().to(s, std::move(grow));
    });
  };
  tasks().to(star, std::move(shrink));
}

// Sets scale and alpha back itself, so each cycle starts alike after the last fade. Growth starts
// at 0, 750 and 1500 ms and ends at 2250; the fade runs from 3150 to 3800, and the next cycle
// begins at about 4450 ms.
void StoryBotThumbAnim::thoughtCycle() {
  for (size_t i = 0; i < thoughts_.size(); ++i) {
    auto& t = thoughts_[i];
    t->xScale = t->yScale = 0.01f;
    t->alpha = 1;
    engine::TransitionParams grow;
    grow.xScale = grow.yScale = 1;
    grow.time = kGrowMs;
    grow.delay = kGrowMs * static_cast<engine::Ms>(i);
    // Only the last thought to grow carries the continuation; otherwise the fade would be
    // scheduled three times. The fade below follows the same rule, so that one new cycle starts.
    if (i + 1 == thoughts_.size()) {
      grow.onComplete = [this](engine::DisplayObject&) {
        tasks().timer(kBeforeFadeMs, [this] {
          for (size_t k = 0; k < thoughts_.size(); ++k) {
            engine::TransitionParams fade;
            fade.alpha = 0;
            fade.time = kFadeMs;
            fade.delay = kFadeDelayMs;
            if (k + 1 == thoughts_.size())
              fade.onComplete = [this](engine::DisplayObject&) {
                tasks().timer(kRestMs, [this] { thoughtCycle(); });
              };
            tasks().to(thoughts_[k], std::move(fade));
          }
        });
      };
    }
    tasks().to(t, std::move(grow));
  }
}

void StoryBotThumbAnim::start() {
  for (size_t i = 0; i < stars_.size(); ++i) twinkle(i);
  thoughtCycle();
}

void StoryBotThumbAnim::reset() {
  tasks().cancelAll();
}

void StoryBotThumbAnim::stop() {
  tasks().cancelAll();
}

}  // namespace app
