#include "app/scene/MainScrollMenu.hpp"

#include <algorithm>

#include "app/Services.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

void MainScrollMenu::create(const engine::SceneOptions&) {
  const Geometry& geo = s_.geometry;
  auto bg = engine::make<engine::Rect>(view.get(), geo._WC, geo._HC);
  bg->setFillColor({0.93f, 0.97f, 1.0f, 1});
  bg->setPosition(geo._w, geo._h);

  const int perLine = 4;
  const float titleWidth = 190, lineHeight = 34;
  const float itemWidth = std::min(236.0f, (geo._W - titleWidth - 20) / perLine);
  float y = 22;
  for (const GamePtr& category : s_.GAMESLIST->getGames()) {
    auto title = engine::make<engine::Text>(view.get(), category->getId(), "", 14);
    title->id = "title_" + category->getId();
    title->color = {0.5f, 0.1f, 0.3f, 1};
    title->setAnchor(0, 0.5f);
    title->setPosition(10, y);
    const auto& levels = category->getLevels();
    for (size_t i = 0; i < levels.size(); ++i) {
      if (i > 0 && i % perLine == 0) y += lineHeight;
      auto item = engine::make<engine::Group>(view.get());
      item->id = levels[i].name;
      auto back = engine::make<engine::Rect>(item.get(), itemWidth - 8, lineHeight - 6, 6);
      GamePtr activity = category->getSubGameById(levels[i].name);
      bool comingSoon = activity && activity->isComingSoon();
      back->setFillColor(comingSoon ? engine::Color{0.85f, 0.85f, 0.85f, 1} : engine::Color{1, 1, 1, 1});
      auto label = engine::make<engine::Text>(item.get(), levels[i].name, "", 11);
      label->color = {0.1f, 0.2f, 0.4f, 1};
      item->setPosition(titleWidth + itemWidth * (static_cast<float>(i % perLine) + 0.5f), y);
      const int sort = *category->sort;
      const int position = static_cast<int>(i) + 1;
      item->addTapListener([this, sort, position](const engine::TapEvent&) {
        // A tap that reaches the menu while an activity is still pushed (a second tap during the
        // change) would select the wrong record.
        if (s_.GAMESLIST->depth() != 0) return true;
        s_.GameController->openFromMenu(sort, position);
        return true;
      });
    }
    y += lineHeight + 2;
  }
}

void MainScrollMenu::show(engine::ScenePhase phase, const engine::SceneOptions&) {
  if (phase != engine::ScenePhase::Did) return;
  s_.soundController->playBgMusic();
  s_.soundController->set_Bg_Volume(0.4f);
}

}  // namespace app
