/*
 * A file present at the final path counts as a stored picture: init checks nothing but existence
 * before it reports success. download therefore decodes what it has just written and removes it
 * when that fails, and it does so before running the callback.
 */
#include "app/sceneWidgets/AIDoodle/DoodleImageManager.hpp"

#include <SDL_image.h>

#include "engine/files/Files.hpp"
#include "engine/net/Http.hpp"
#include "engine/platform/Console.hpp"

namespace app::DoodleImageManager {

bool decodesAsPicture(const std::string& absolutePath) {
  SDL_Surface* s = IMG_Load(absolutePath.c_str());
  if (!s) return false;
  SDL_FreeSurface(s);
  return true;
}

void download(const AIDoodleBinding& b, const std::string& url, const std::string& path,
              std::function<void(const DoodleImageResult&)> callBack) {
  auto target = b.files.path(path);
  if (!target) {
    if (callBack) callBack({});
    return;
  }
  engine::HttpRequest req;
  req.method = "GET";
  req.url = url;
  req.downloadTo = *target;
  engine::Files& files = b.files;
  // The answer may come after the caller's references are gone, so path and callBack are captured
  // by copy. files is held by reference and has to outlive the request.
  b.http.request(std::move(req), [&files, path, target = *target, callBack](const engine::HttpResponse& res) {
    DoodleImageResult r;
    r.transportError = res.transportError;
    if (res.fileStored) {
      if (decodesAsPicture(target.string())) {
        r.success = true;
        r.fileName = path;
      } else {
        // An answer that is not a picture (an error page served as 200) is not kept.
        engine::consoleLine("AI doodle: the download for " + path + " is not a picture");
        // If the file stayed, the next init for this url would find it and report success.
        files.removeFile(path);
      }
    }
    if (callBack) callBack(r);
  });
}

void init(const AIDoodleBinding& b, const std::string& url,
          std::function<void(const DoodleImageResult&)> callBack) {
  const std::string path = AIDoodleController::getDoodleFilePathFromUrl(url);
  if (b.files.exists(path)) {
    if (callBack) callBack({.success = true, .fileName = path});
    return;
  }
  AIDoodleController::createDoodleImagesFolder(b);
  download(b, url, path, std::move(callBack));
}

}  // namespace app::DoodleImageManager
