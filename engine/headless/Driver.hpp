#pragma once
// The headless driver: runs a script of touches, waits, keys, screenshots and tree dumps on the
// virtual clock, so a script runs as fast as the machine allows and always gives the same result.
//
// Lines: wait MS | tap X Y | tapid ID | tapif ID | touch began|moved|ended|cancelled X Y [ID] |
//        drag X1 Y1 X2 Y2 MS | dragid FROM TO MS [DX DY] | type TEXT | until ID [MS] | settle MS |
//        key NAME | screenshot FILE.png | scene | tree FILE.json | physicsdebug on|off | suspend |
//        resume | quit
// tapid taps the centre of the topmost shown object with that id, so scripts need no coordinates;
// the scroll views that hold it are first scrolled just far enough to show it. tapif does the same
// when the id is shown, and otherwise prints a line and goes on.
// dragid drags the topmost shown object on the screen whose id matches the regular expression
// FROM (whole) and whose TO is shown, in MS, onto TO's centre (offset by DX DY); $1.. in TO are
// FROM's groups, and the finger re-aims at TO's centre every frame. With no such object it prints a
// line and drags nothing.
// type sends TEXT (the rest of the line) a character at a time to the field holding the keyboard.
// until runs frames, delivering the completions of other threads (network, zip), until ID is shown,
// and fails after MS of real time (10000 by default); settle does the same for MS of real time.
// physicsdebug switches the outlines of the physics worlds' bodies on or off.
// Blank lines and lines starting with # are skipped; a byte order mark and line ends of \r\n are
// taken.

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.hpp"

namespace engine {

// The display tree as nested objects {"type", "id", "text", "image", "bounds", "alpha",
// "visible", "children"}; empty fields are left out.
nlohmann::json dumpTree(const DisplayObject& root);

// The topmost (last drawn) object with this id whose branch is shown (visible, not fully
// transparent), or null.
DisplayObject* findShownById(const DisplayObject& root, const std::string& id);

// Taps the centre of the topmost shown object with this id, as the driver's tapid and the tests
// do: the queue of completions is delivered first, the scroll views that hold the object are
// scrolled just far enough to show it, and a frame runs after the touch begins and after it ends.
// False, with the reason in `why`, when no shown object has the id or it has no size.
bool tapById(Engine& e, const std::string& id, std::string* why = nullptr);

class HeadlessDriver {
 public:
  explicit HeadlessDriver(Engine& e, std::ostream& out) : e_(e), out_(out) {}
  // Extra commands of the layers above: the handler gets the words after the command name and
  // returns an error text, or an empty one.
  using Command = std::function<std::string(const std::vector<std::string>& args)>;
  void addCommand(const std::string& name, Command c) { extra_[name] = std::move(c); }
  bool hasCommand(const std::string& name) const { return extra_.count(name) > 0; }

  // Runs a script file; returns the process exit code (0, or 2 on a bad line or file). The
  // script ends early once the app has asked to quit, or (after stopOnSignals) at a SIGTERM or
  // SIGINT, which also sends the app its exit event first.
  int runFile(const std::string& path);
  int runText(const std::string& text);
  // A SIGTERM or SIGINT stops the script at the next line.
  static void stopOnSignals();
  // Runs one line; returns an error text, or an empty one.
  std::string runLine(const std::string& line);

 private:
  Engine& e_;
  std::ostream& out_;
  std::map<std::string, Command> extra_;
  bool quit_ = false;
};

}  // namespace engine
