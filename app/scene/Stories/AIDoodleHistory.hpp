#pragma once
// The doodle history, shown as a modal overlay over the doodle screen: every stored picture in a
// two-row grid; a tile with its picture opens it large. Home hides the overlay again.

#include <memory>

#include "app/scene/FrameScene.hpp"

namespace app {

class DoodleHistoryScroll;
class ViewSingleImage;

class AIDoodleHistory : public FrameScene {
 public:
  explicit AIDoodleHistory(Services& services) : FrameScene(services) {}
  void create(const engine::SceneOptions& options) override;
  void show(engine::ScenePhase phase, const engine::SceneOptions& options) override;
  void hide(engine::ScenePhase phase) override;
  DoodleHistoryScroll* grid() const { return grid_.get(); }
  ViewSingleImage* single() const { return single_.get(); }

 private:
  std::shared_ptr<DoodleHistoryScroll> grid_;
  std::shared_ptr<ViewSingleImage> single_;
};

}  // namespace app
