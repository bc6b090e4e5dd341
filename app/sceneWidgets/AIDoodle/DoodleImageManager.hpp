#pragma once
// Fetches one doodle picture into "doodle_images/" unless it is stored already (then it answers
// at once, before init returns). A download counts only when the answer was a 2xx with a body
// that decodes as a picture; anything else leaves no file and reports failure. No retry here.

#include <functional>
#include <string>

#include "app/sceneWidgets/AIDoodle/AIDoodleController.hpp"

namespace app {

struct DoodleImageResult {
  bool success = false;
  bool transportError = false;  // no answer at all (the pipeline counts these apart)
  std::string fileName;         // the picture's path in the documents folder, on success
};

namespace DoodleImageManager {
void init(const AIDoodleBinding& b, const std::string& url,
          std::function<void(const DoodleImageResult&)> callBack);
// Downloads url into the documents file path (overwriting it) whether or not it exists.
void download(const AIDoodleBinding& b, const std::string& url, const std::string& path,
              std::function<void(const DoodleImageResult&)> callBack);
// Whether a stored file is a picture (PNG, JPEG, WebP, GIF...) that decodes.
bool decodesAsPicture(const std::string& absolutePath);
}  // namespace DoodleImageManager

}  // namespace app
