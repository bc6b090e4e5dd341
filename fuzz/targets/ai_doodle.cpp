// "ai_doodle.json", the doodle history read by every generation and the history screen, and the
// answers of the image services that the pipeline reads: the upload's and the sketch-to-image
// service's. The input's first byte picks the reader; the rest is its text.
#include "Fuzz.hpp"
#include "app/sceneWidgets/AIDoodle/AIDoodleController.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Platform.hpp"

PIMBOLO_FUZZ_TARGET(ai_doodle) {
  if (size == 0) return 0;
  fuzz::World& w = fuzz::World::get();
  const std::string body = fuzz::text(data + 1, size - 1);
  namespace ctl = app::AIDoodleController;
  switch (data[0] % 3) {
    case 0: {
      w.reset();
      w.writeDocument(ctl::kHistoryFile, body);
      app::AIDoodleBinding b{w.engine().runtime(), w.platform().http(), w.platform().settings(),
                             w.platform().files()};
      auto list = ctl::getDoodleHistory(b);
      for (const auto& r : list)
        if (auto url = ctl::recordUrl(r)) (void)ctl::getDoodleFilePathFromUrl(*url);
      ctl::addNewDoodlesInList(b, {{"https://img.example/a.png", true}});
      break;
    }
    case 1:
      (void)ctl::readUploadAnswer(body);
      break;
    default:
      if (auto pictures = ctl::picturesOf(body))
        for (const auto& p : *pictures) (void)ctl::getDoodleFilePathFromUrl(p.url);
      break;
  }
  return 0;
}
