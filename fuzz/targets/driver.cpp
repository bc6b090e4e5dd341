// The headless driver's script lines, on a small tree.
#include "engine/headless/Driver.hpp"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "Fuzz.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"

PIMBOLO_FUZZ_TARGET(driver) {
  fuzz::World& w = fuzz::World::get();
  engine::Engine& e = w.engine();
  auto button = engine::make<engine::Rect>(&e.stage(), 100, 60);
  button->id = "play";
  button->setPosition(200, 200);
  button->addTouchListener([](const engine::TouchEvent&) { return true; });
  std::ostringstream out;
  engine::HeadlessDriver d(e, out);
  std::istringstream in(fuzz::text(data, size));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string cmd;
    words >> cmd;
    // These write files where the line says; a script is the developer's own.
    if (cmd == "screenshot" || cmd == "tree") continue;
    // Long virtual times within the bounds (up to a day of frames a line) only cost fuzzing time;
    // times past the bounds still go to the driver, which must refuse them.
    bool slow = false;
    for (std::string word; words >> word;) {
      char* end = nullptr;
      const double v = std::strtod(word.c_str(), &end);
      if (end != word.c_str() && std::fabs(v) > 10000 && std::fabs(v) <= 86400000) slow = true;
    }
    if (slow && (cmd == "wait" || cmd == "drag" || cmd == "dragid" || cmd == "until" || cmd == "settle"))
      continue;
    d.runLine(line);
  }
  button->removeSelf();
  e.runtime().cancelAllTimers();
  return 0;
}
