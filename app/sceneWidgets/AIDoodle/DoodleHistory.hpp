#pragma once
// The doodle history: a horizontally scrolling grid of two rows, one tile per stored record,
// fetched one at a time in grid order (a stored picture answers at once; the queue is a loop, not
// a chain of nested calls, so a long history of stored pictures cannot run deep); and
// ViewSingleImage, one picture large with save and share.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/AIDoodle/DoodleImageManager.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "app/utilities/Spinner.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Text.hpp"
#include "engine/input/PressTracker.hpp"
#include "engine/widgets/ScrollView.hpp"

namespace app {

struct WidgetContext;

struct OpenImageEvent : PhaseEvent {
  std::string imagePath;
};

class DoodleHistoryTile : public WidgetGroup {
 public:
  static constexpr float kSize = 200, kPictureSize = 190;
  DoodleHistoryTile(const WidgetContext& context, std::string url, int index);
  // Fetches the picture; done runs once the answer is in (after a failure too), unless the tile
  // has gone. It may run before downloadImage returns.
  void downloadImage(std::function<void()> done);
  void stopSpinner();
  bool isImageAvailable() const { return available_; }
  const std::string& fileName() const { return fileName_; }
  bool notFoundShown() const { return notFound_->isVisible; }

 private:
  const WidgetContext& context_;
  std::string url_, fileName_;
  bool available_ = false;
  std::shared_ptr<Spinner> spinner_;
  std::shared_ptr<engine::Text> notFound_;
};

struct DoodleHistoryScrollDef {
  std::vector<std::string> urlData;
  std::function<void(const OpenImageEvent&)> callback;
};

class DoodleHistoryScroll : public WidgetGroup {
 public:
  static constexpr float kSlop = 10;
  static std::shared_ptr<DoodleHistoryScroll> init(const WidgetContext& context, DoodleHistoryScrollDef def);
  void requestImages();
  void stop() override;
  // Tile i (from 1) stands in column (i + 1) / 2, odd i on top; its centre in the scroll area.
  static engine::Point tilePlace(int i);
  static float scrollWidthFor(size_t tiles, float screenWidth);
  engine::ScrollView& scroll() const { return *scroll_; }
  DoodleHistoryTile* tile(int i) const;
  size_t downloadsStarted() const { return started_; }

 private:
  DoodleHistoryScroll(const WidgetContext& context, DoodleHistoryScrollDef def);
  void step();
  const WidgetContext& context_;
  DoodleHistoryScrollDef def_;
  std::shared_ptr<engine::ScrollView> scroll_;
  std::vector<std::shared_ptr<DoodleHistoryTile>> tiles_;
  std::vector<engine::PressTracker> presses_;
  bool active_ = true;
  size_t position_ = 0;
  bool stepping_ = false, again_ = false;
  size_t started_ = 0;
};

struct ViewSingleImageDef {
  std::string imgPath;
  PhaseCallback callback;
};

class ViewSingleImage : public WidgetGroup {
 public:
  static constexpr const char* kId = "view_single_image";
  static std::shared_ptr<ViewSingleImage> init(const WidgetContext& context, ViewSingleImageDef def);

 private:
  ViewSingleImage(const WidgetContext& context, ViewSingleImageDef def);
  std::shared_ptr<engine::Image> picture_;
};

}  // namespace app
