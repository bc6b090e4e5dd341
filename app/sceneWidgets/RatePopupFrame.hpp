#pragma once
// What the rating popup and the feedback popup share: a dim layer that takes every touch, a
// panel on the frame picture that grows in and shrinks away with an elastic ease, a close
// button, and labelled image buttons. Each popup decides once: after its first button has acted
// it ignores the others, so one popup never reports twice.

#include <functional>
#include <memory>
#include <string>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Text.hpp"
#include "engine/widgets/ImageButton.hpp"

namespace app {

struct WidgetContext;

struct RatePopupDef {
  PhaseCallback callback;  // RatePopupFrame::kClose, kRate or kFeedback, once
};

// A button's label that is drawn in its pressed colour while the button beneath it is held.
class ButtonLabel : public engine::Text {
 public:
  ButtonLabel(engine::Fonts& fonts, std::string text, float size, engine::Color normal, engine::Color pressed)
      : engine::Text(fonts, std::move(text), engine::Fonts::kSystemFont, size),
        normal_(normal),
        pressed_(pressed) {
    color = normal;
  }
  void draw(engine::Renderer& r, const engine::Affine& toContent, float alpha) const override;
  // The colour it is drawn in now.
  engine::Color currentColor() const;

 private:
  engine::Color normal_, pressed_;
};

class RatePopupFrame : public WidgetGroup {
 public:
  // The phases a popup reports.
  static constexpr const char* kClose = "close";
  static constexpr const char* kRate = "rate";
  static constexpr const char* kFeedback = "feedback";
  static constexpr engine::Ms kScaleMs = 800;

  // Grows the panel in.
  void show() override;
  // Shrinks the panel away, then makes the popup transparent and calls done.
  void hide(std::function<void()> done);
  void hide() override { hide(nullptr); }

  bool isClosed = false;
  bool isRated = false;
  bool hiding() const { return hiding_; }
  engine::Group& panel() { return *panel_; }

 protected:
  RatePopupFrame(const WidgetContext& context, RatePopupDef def);
  // The dim layer and the panel with the frame picture.
  void buildFrame();
  // The close button, on top of what the panel holds by then.
  void addCloseButton();
  std::shared_ptr<engine::Text> addText(const std::string& s, const char* font, float size, float y,
                                        float wrapWidth = 0);
  // A 263 by 43 image button with a label, centred at y in the panel.
  std::shared_ptr<engine::ImageButton> addLabelledButton(const std::string& id, const std::string& picture,
                                                         const std::string& label, float y, bool disabledLook,
                                                         engine::ButtonHandler onRelease);
  // Leaves with this phase: shrinks away, then reports it.
  void leaveWith(const std::string& phase);
  void send(const std::string& phase);

  const WidgetContext& ctx_;
  RatePopupDef def_;
  engine::GroupPtr panel_;

 private:
  bool hiding_ = false;
};

}  // namespace app
