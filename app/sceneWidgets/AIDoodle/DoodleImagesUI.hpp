#pragma once
// The results overlay of a new batch: four masked thumbnails in a column beside the large
// picture of the selected one, save and share, and the close button. Only the first picture is
// stored when it opens; each thumbnail fetches its own in parallel and retries a failed fetch
// every 2000 ms while the overlay lives. A result that arrives after stop or removal does nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/AIDoodle/AIDoodleController.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "app/utilities/Spinner.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

class DoodleThumbnail : public WidgetGroup {
 public:
  static constexpr engine::Ms kRetryMs = 2000;
  static constexpr float kSize = 148, kScale = 0.88f;
  // onArrived: the picture arrived after the thumbnail was made.
  DoodleThumbnail(const WidgetContext& context, std::string url, int index, std::function<void()> onArrived);
  void setSelected(bool on);
  bool getSelected() const { return selected_; }
  bool isImageAvailable() const { return available_; }
  const std::string& url() const { return url_; }
  const std::string& imgPath() const { return imgPath_; }
  // Starts the first fetch when the picture is not stored.
  void fetch();

 private:
  void showPicture();
  const WidgetContext& context_;
  std::string url_, imgPath_;
  int index_;
  std::function<void()> onArrived_;
  bool selected_ = false, available_ = false;
  std::shared_ptr<engine::DisplayObject> picture_;
  std::shared_ptr<Spinner> spinner_;
  std::shared_ptr<engine::Image> outline_;
};

class DoodleImagesUI : public WidgetGroup {
 public:
  static constexpr const char* kId = "doodle_images_ui";
  static constexpr const char* kClose = "close";
  static constexpr const char* kLargeId = "doodle_large_image";
  static std::shared_ptr<DoodleImagesUI> init(const WidgetContext& context,
                                              std::vector<DoodleImageRecord> imagesData,
                                              PhaseCallback callback);
  void stop() override;

  void changeSelection(int index = 1);
  int getSelectedIndex() const;
  std::string getSelectedUrl() const;
  std::string getSelectedImgPath() const;
  DoodleThumbnail* thumbnail(int index) const;
  engine::DisplayObject* largeImage() const { return large_.get(); }

 private:
  DoodleImagesUI(const WidgetContext& context, std::vector<DoodleImageRecord> imagesData,
                 PhaseCallback callback);
  void showLarge();
  const WidgetContext& context_;
  PhaseCallback callback_;
  std::shared_ptr<engine::Group> board_;
  std::vector<std::shared_ptr<DoodleThumbnail>> thumbs_;
  std::shared_ptr<engine::Image> large_;
  bool built_ = false;
};

}  // namespace app
