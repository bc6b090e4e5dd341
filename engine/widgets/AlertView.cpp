/*
 * Builds each alert as one group on the stage, held in open_ under its id until it is dismissed.
 * The texts are measured first, since the panel's height depends on them, and the buttons then
 * share the panel's width. A button press closes the alert through dismiss and then reports the
 * button's index.
 */
#include "engine/widgets/AlertView.hpp"

#include <algorithm>

#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"

namespace engine {

InAppAlertPresenter::~InAppAlertPresenter() {
  // Does not go through dismiss, which would erase from open_ in the middle of this loop.
  for (auto& [id, g] : open_) g->removeSelf();
}

void InAppAlertPresenter::present(int id, const AlertRequest& alert, std::function<void(int)> press) {
  // An alert already open under this id is replaced, not stacked.
  dismiss(id);
  const float w = e_.contentWidth(), h = e_.contentHeight();
  auto g = make<Group>(&e_.stage());
  g->id = "alert";
  auto backdrop = make<Rect>(g.get(), w, h);
  backdrop->setAnchor(0, 0);
  backdrop->setFillColor({0, 0, 0, 0.4f});
  backdrop->addTouchListener([](const TouchEvent&) { return true; });
  backdrop->addTapListener([](const TapEvent&) { return true; });

  const float panelW = std::min(560.0f, w - 80);
  auto title = std::make_shared<Text>(e_.fonts(), alert.title, Fonts::kSystemFontBold, 30, panelW - 60);
  title->align = TextAlign::Center;
  auto message = std::make_shared<Text>(e_.fonts(), alert.message, Fonts::kSystemFont, 24, panelW - 60);
  message->align = TextAlign::Center;
  const float buttonH = 64;
  const float panelH =
      40 + title->height() + 16 + (alert.message.empty() ? 0 : message->height() + 24) + buttonH + 30;

  auto panel = make<Rect>(g.get(), panelW, panelH, 18);
  panel->setPosition(w / 2, h / 2);
  panel->setFillColor({0.97f, 0.97f, 0.98f, 1});
  float top = h / 2 - panelH / 2 + 40;
  title->setAnchor(0.5f, 0);
  title->setPosition(w / 2, top);
  title->setFillColor({0.1f, 0.1f, 0.15f, 1});
  g->insert(title);
  top += title->height() + 16;
  if (!alert.message.empty()) {
    message->setAnchor(0.5f, 0);
    message->setPosition(w / 2, top);
    message->setFillColor({0.2f, 0.2f, 0.25f, 1});
    g->insert(message);
  }

  // There is at least one label, so the width below never divides by zero. With two buttons on a
  // 560 wide panel, bw is (560 - 40 - 16) / 2 = 252.
  std::vector<std::string> labels = alert.buttons.empty() ? std::vector<std::string>{"OK"} : alert.buttons;
  const float gap = 16;
  const float bw = (panelW - 40 - gap * (labels.size() - 1)) / labels.size();
  const float by = h / 2 + panelH / 2 - 30 - buttonH / 2;
  // Shared by all the buttons of this alert, so only the first press counts.
  auto pressed = std::make_shared<bool>(false);
  for (size_t i = 0; i < labels.size(); ++i) {
    auto b = make<Group>(g.get());
    b->id = "alert_button_" + std::to_string(i);
    b->setPosition(w / 2 - panelW / 2 + 20 + bw / 2 + i * (bw + gap), by);
    auto bg = make<Rect>(b.get(), bw, buttonH, 14);
    bg->setFillColor({0.2f, 0.5f, 0.95f, 1});
    auto label = make<Text>(b.get(), e_.fonts(), labels[i], Fonts::kSystemFontBold, 24);
    label->setFillColor({1, 1, 1, 1});
    b->addTouchListener([this, id, i, press, pressed](const TouchEvent& ev) {
      if (ev.phase != TouchEvent::Ended || *pressed) return true;
      *pressed = true;
      // Closed before the handler runs, so a new alert the handler presents under the same id is
      // not the one removed.
      dismiss(id);
      if (press) press(static_cast<int>(i));
      return true;
    });
  }
  open_[id] = g;
}

void InAppAlertPresenter::dismiss(int id) {
  auto it = open_.find(id);
  if (it == open_.end()) return;
  // This copy keeps the group alive once its map entry is erased.
  auto g = it->second;
  open_.erase(it);
  g->removeSelf();
}

}  // namespace engine
