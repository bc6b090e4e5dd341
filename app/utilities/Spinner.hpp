#pragma once
// The loading spinner, shown while the app waits: alone where a picture is still loading, or
// full-screen, dimming the screen and taking every touch while a long operation runs. Each
// serves one wait: show it, hide it (which removes it), and make a new one for the next wait.
//
//   auto wait = Spinner::fullSpinner(*s.widgets);
//   stage.insert(wait);  // already dims and blocks
//   wait->show();
//   ... wait->hide();

#include <memory>

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "app/utilities/SpinnerSprites.hpp"
#include "engine/display/Shapes.hpp"

namespace app {

class FullSpinner;
struct WidgetContext;

// Its origin is the sprite's centre. Made hidden and still.
class Spinner : public WidgetGroup {
 public:
  static std::shared_ptr<Spinner> getSpinner(const WidgetContext& context);
  // Over the context's layout.
  static std::shared_ptr<FullSpinner> fullSpinner(const WidgetContext& context);

  // Starts the sprite and makes it visible.
  void show() override;
  // Hides and pauses the sprite and removes the spinner from the screen.
  void hide() override;
  const std::shared_ptr<SpinnerSprites>& sprites() const { return sprites_; }

 private:
  explicit Spinner(const WidgetContext& context);
  std::shared_ptr<SpinnerSprites> sprites_;
};

// A dim rectangle (black at 0.6, every touch and tap taken) over the whole background area, with
// a spinner at the centre; it dims and blocks from the moment it exists.
class FullSpinner : public WidgetGroup {
 public:
  void show() override { spinner_->show(); }
  // Removes the spinner and the whole group; touches reach what lies beneath again.
  void hide() override;
  const std::shared_ptr<Spinner>& spinner() const { return spinner_; }
  const std::shared_ptr<engine::Rect>& dim() const { return dim_; }

 private:
  friend class Spinner;
  explicit FullSpinner(const WidgetContext& context);
  std::shared_ptr<engine::Rect> dim_;
  std::shared_ptr<Spinner> spinner_;
};

}  // namespace app
