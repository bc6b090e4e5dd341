/*
 * Turns script lines into touches, keys and clock steps on an Engine, and writes its display tree
 * as JSON. runFile hands its text to runText, which feeds runLine one line at a time and stops at
 * the first error text, at a quit or at a signal. runLine splits a line into words, parses the
 * numbers and runs one command; a name it does not know goes to the handlers in extra_. Commands
 * that name an object search the shown ones, front first.
 */
#include "engine/headless/Driver.hpp"

#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>

#include "engine/scene/SceneManager.hpp"
#include "engine/widgets/ScrollView.hpp"
#include "engine/widgets/TextField.hpp"

namespace engine {
namespace {

// Recurses through groups in child order, back to front, and writes hidden objects too, unlike the
// searches below. Numbers are rounded to hundredths: 12.3456 becomes 12.35.
nlohmann::json dumpObject(const DisplayObject& o) {
  nlohmann::json j;
  j["type"] = o.typeName();
  if (!o.id.empty()) j["id"] = o.id;
  o.dumpFields(j);
  Bounds b = o.contentBounds();
  auto r = [](float v) { return std::round(v * 100.0f) / 100.0f; };
  if (!b.empty()) j["bounds"] = {r(b.xMin), r(b.yMin), r(b.width()), r(b.height())};
  j["alpha"] = r(o.alpha);
  j["visible"] = o.isVisible;
  if (auto* g = dynamic_cast<const Group*>(&o); g && g->numChildren() > 0) {
    nlohmann::json kids = nlohmann::json::array();
    for (auto& c : g->children()) kids.push_back(dumpObject(*c));
    j["children"] = std::move(kids);
  }
  return j;
}

// stof stops quietly at the first character it cannot use, so the used count is compared with the
// length: 12px is refused. It throws when there is no number or one out of range, and it accepts
// inf and nan, which isfinite then refuses. out may be written even when the result is false.
bool parseFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// A duration in ms that a script may ask for: at most a day.
bool durationArg(float v) {
  return v >= 0 && v <= 86400000.0f;
}

// Calls fn on every shown object under root, topmost (last drawn) first, until fn returns true.
bool forEachShown(const DisplayObject& root, const std::function<bool(const DisplayObject&)>& fn) {
  // A hidden or fully transparent group hides its whole branch, so nothing below it is visited.
  // Children come before their group.
  if (!root.isVisible || root.alpha <= 0) return false;
  if (auto* g = dynamic_cast<const Group*>(&root)) {
    const auto& kids = g->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (forEachShown(**it, fn)) return true;
  }
  return fn(root);
}

std::optional<Point> centreOf(const DisplayObject& o) {
  Bounds b = o.contentBounds();
  if (b.empty()) return std::nullopt;
  return Point{(b.xMin + b.xMax) * 0.5f, (b.yMin + b.yMax) * 0.5f};
}

// The text after the command word, as written (a text to type may hold several spaces).
std::string restOfLine(const std::string& raw) {
  // Three searches skip the indent, the command word and the gap after it, so "type a  b" gives "a
  // b" with both spaces. A search started from npos gives npos again, so a bare command ends as an
  // empty text.
  size_t at = raw.find_first_not_of(" \t");
  at = raw.find_first_of(" \t", at);
  at = raw.find_first_not_of(" \t", at);
  if (at == std::string::npos) return "";
  std::string rest = raw.substr(at);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.pop_back();
  return rest;
}

// Set by SIGTERM or SIGINT while a script runs: the script stops at the next line.
volatile std::sig_atomic_t stopSignal = 0;
// Only stores the number, as little else is allowed in a signal handler. Nothing sets stopSignal
// back to 0, so a later script in the same process stops at its first line too.
extern "C" void onStopSignal(int sig) {
  stopSignal = sig;
}

}  // namespace

nlohmann::json dumpTree(const DisplayObject& root) {
  return dumpObject(root);
}

// Goes through the tree in the order of forEachShown, so when several objects share an id the
// front one wins. The pointer is not owned; look the object up again after the runtime has
// advanced, as the tree may have changed.
DisplayObject* findShownById(const DisplayObject& root, const std::string& id) {
  if (!root.isVisible || root.alpha <= 0) return nullptr;
  if (auto* g = dynamic_cast<const Group*>(&root)) {
    const auto& kids = g->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (auto* hit = findShownById(**it, id)) return hit;
  }
  return root.id == id ? const_cast<DisplayObject*>(&root) : nullptr;
}

bool tapById(Engine& e, const std::string& id, std::string* why) {
  Runtime& rt = e.runtime();
  rt.drainQueue();
  DisplayObject* o = findShownById(e.stage(), id);
  if (!o) {
    if (why) *why = "no shown object with id " + id;
    return false;
  }
  // Scrolling can move the object, so its bounds are read only afterwards.
  scrollIntoView(*o);
  Bounds b = o->contentBounds();
  if (b.empty()) {
    if (why) *why = "object " + id + " has no size to tap";
    return false;
  }
  const float cx = (b.xMin + b.xMax) * 0.5f, cy = (b.yMin + b.yMax) * 0.5f;
  // Whole milliseconds, just past one frame: at 30 frames a second, 1000 / 30 gives 33 and the sum
  // 34, more than the 33.3 ms a frame lasts.
  const Ms frame = 1000 / kFramesPerSecond + 1;
  e.touch().inject(TouchEvent::Began, cx, cy, 0);
  rt.advance(frame);
  e.touch().inject(TouchEvent::Ended, cx, cy, 0);
  rt.advance(frame);
  return true;
}

int HeadlessDriver::runFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "script: cannot read " << path << "\n";
    return 2;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return runText(ss.str());
}

void HeadlessDriver::stopOnSignals() {
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

int HeadlessDriver::runText(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (!quit_ && std::getline(in, line)) {
    ++n;
    // A file saved with a byte order mark starts with it.
    if (n == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (stopSignal) {
      std::cerr << "script: stopped by signal " << int(stopSignal) << "\n";
      e_.emitSystemEvent("exit");
      // The shell's convention for an end by signal: SIGINT (2) gives 130, SIGTERM (15) gives 143.
      return 128 + int(stopSignal);
    }
    std::string err = runLine(line);
    if (!err.empty()) {
      std::cerr << "script line " << n << ": " << err << "\n";
      return 2;
    }
    // The app asked to quit (its exit alert, a native exit): the rest of the script is not run.
    if (e_.quitRequested()) break;
  }
  return 0;
}

std::string HeadlessDriver::runLine(const std::string& raw) {
  std::istringstream in(raw);
  std::vector<std::string> w;
  for (std::string t; in >> t;) w.push_back(t);
  if (w.empty() || w[0][0] == '#') return "";
  const std::string& cmd = w[0];
  auto need = [&](size_t n) { return w.size() >= n + 1; };
  std::vector<float> f;
  // Parses count words, starting at index from, into f and replaces what was there; false when one
  // is missing or not a number. For "tap 10 20", nums(1, 2) reads w[1] and w[2] and leaves 10 and
  // 20 in f.
  auto nums = [&](size_t from, size_t count) -> bool {
    f.clear();
    for (size_t i = from; i < from + count; ++i) {
      float v;
      if (i >= w.size() || !parseFloat(w[i], v)) return false;
      f.push_back(v);
    }
    return true;
  };
  Runtime& rt = e_.runtime();
  const Ms frame = 1000 / kFramesPerSecond + 1;

  if (cmd == "wait") {
    // Up to a day of virtual time: longer is a typo, and a float cannot count milliseconds past it.
    if (!nums(1, 1) || !durationArg(f[0])) return "wait takes a number of milliseconds from 0 to 86400000";
    // In steps, so that a stop signal need not wait out a long wait.
    for (Ms left = static_cast<Ms>(f[0]); left > 0 && !stopSignal;) {
      // A wait of 2500 runs as 1000, 1000 and 500.
      Ms step = std::min<Ms>(left, 1000);
      rt.advance(step);
      left -= step;
    }
    return "";
  }
  if (cmd == "tap") {
    if (!nums(1, 2)) return "tap takes X Y";
    rt.drainQueue();
    e_.touch().inject(TouchEvent::Began, f[0], f[1], 0);
    rt.advance(frame);
    e_.touch().inject(TouchEvent::Ended, f[0], f[1], 0);
    rt.advance(frame);
    return "";
  }
  if (cmd == "tapid") {
    if (!need(1)) return "tapid takes an ID";
    std::string why;
    return tapById(e_, w[1], &why) ? "" : why;
  }
  if (cmd == "touch") {
    if (!need(3) || !nums(2, 2)) return "touch takes began|moved|ended|cancelled X Y [ID]";
    static const std::map<std::string, TouchEvent::Phase> phases = {{"began", TouchEvent::Began},
                                                                    {"moved", TouchEvent::Moved},
                                                                    {"ended", TouchEvent::Ended},
                                                                    {"cancelled", TouchEvent::Cancelled}};
    auto it = phases.find(w[1]);
    if (it == phases.end()) return "unknown touch phase " + w[1];
    float id = 0;
    if (w.size() > 4 && !parseFloat(w[4], id)) return "touch id must be a number";
    // Runs no frame, so several fingers can act at the same moment; time passes only through later
    // lines. Without an ID the finger is 0, the one that tap and drag use.
    e_.touch().inject(it->second, f[0], f[1], static_cast<int>(id));
    return "";
  }
  if (cmd == "drag") {
    if (!nums(1, 5) || !durationArg(f[4])) return "drag takes X1 Y1 X2 Y2 MS";
    float x1 = f[0], y1 = f[1], x2 = f[2], y2 = f[3];
    // One move per frame, and at least one even for 0 ms. At 30 frames a second, 250 ms gives 7.5,
    // cut to 7 steps of 35 ms, so the moves take 245 ms. At the last step t is 1, which brings the
    // finger to the end point.
    int steps = std::max(1, static_cast<int>(f[4] / (1000.0f / kFramesPerSecond)));
    e_.touch().inject(TouchEvent::Began, x1, y1, 0);
    for (int i = 1; i <= steps; ++i) {
      rt.advance(static_cast<Ms>(f[4] / steps));
      float t = float(i) / steps;
      e_.touch().inject(TouchEvent::Moved, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, 0);
    }
    e_.touch().inject(TouchEvent::Ended, x2, y2, 0);
    rt.advance(frame);
    return "";
  }
  if (cmd == "dragid") {
    // The second nums call replaces f with MS, DX and DY, so f.size() tells below whether an
    // offset was given. DX without DY is refused, as nums then lacks its third number.
    if (!need(3) || !nums(3, 1) || !durationArg(f[0]) || (w.size() > 4 && !nums(3, 3)))
      return "dragid takes FROM TO MS [DX DY]";
    const Ms ms = static_cast<Ms>(f[0]);
    const float offX = f.size() > 1 ? f[1] : 0, offY = f.size() > 1 ? f[2] : 0;
    rt.drainQueue();
    const Bounds screen = Bounds::of(0, 0, e_.contentWidth(), e_.contentHeight());
    std::optional<Point> start;
    std::string target;
    // The pattern comes from the script: one the library rejects, when built or while matching
    // (too complex, too deep), is a bad line, not a crash.
    try {
      const std::regex from(w[1]);
      forEachShown(e_.stage(), [&](const DisplayObject& o) {
        std::smatch m;
        if (o.id.empty() || !std::regex_match(o.id, m, from)) return false;
        std::optional<Point> c = centreOf(o);
        if (!c || !screen.contains(c->x, c->y)) return false;
        // With FROM piece([0-9]+) and TO slot$1, the id piece3 gives slot3. If that is not shown,
        // returning false moves the search on to the next object.
        std::string to = m.format(w[2]);
        if (!findShownById(e_.stage(), to)) return false;
        start = c;
        target = std::move(to);
        return true;
      });
    } catch (const std::regex_error& err) {
      return "dragid: " + w[1] + " is not a usable regular expression (" + err.what() + ")";
    }
    if (!start) {
      out_ << "dragid: nothing shown matches " << w[1] << " with its " << w[2] << " shown\n";
      out_.flush();
      return "";
    }
    Point aim{start->x + offX, start->y + offY};
    // Looks the target up by id each time, since a frame may have moved, replaced or removed it.
    // When it is not found or has no size, the last aim stays.
    auto reaim = [&] {
      if (DisplayObject* t = findShownById(e_.stage(), target))
        if (std::optional<Point> c = centreOf(*t)) aim = {c->x + offX, c->y + offY};
    };
    reaim();
    const int steps = std::max(1, static_cast<int>(static_cast<float>(ms) / (1000.0f / kFramesPerSecond)));
    Point at = *start;
    e_.touch().inject(TouchEvent::Began, at.x, at.y, 0);
    for (int i = 1; i <= steps; ++i) {
      rt.advance(ms / steps);
      reaim();  // the target may move while the finger travels
      float t = float(i) / steps;
      // Measured from the start to the newest aim. With start x 0, aim 100 and 4 steps, x goes 25,
      // 50; if the target then moves to 140, the rest is 105, 140.
      at = {start->x + (aim.x - start->x) * t, start->y + (aim.y - start->y) * t};
      e_.touch().inject(TouchEvent::Moved, at.x, at.y, 0);
    }
    e_.touch().inject(TouchEvent::Ended, at.x, at.y, 0);
    rt.advance(frame);
    return "";
  }
  if (cmd == "tapif") {
    if (!need(1)) return "tapif takes an ID";
    std::string why;
    if (!tapById(e_, w[1], &why)) {
      out_ << "tapif: " << why << "\n";
      out_.flush();
    }
    return "";
  }
  if (cmd == "type") {
    std::string text = restOfLine(raw);
    if (text.empty()) return "type takes a TEXT";
    // The shared pointer keeps the field alive during the inserts, and the whole text goes to it
    // even if the focus changes midway.
    std::shared_ptr<TextField> field = e_.keyboardFocus();
    if (!field) return "type: no text field holds the keyboard";
    // A character at a time, as a keyboard sends them.
    for (size_t i = 0; i < text.size();) {
      // Takes along the UTF-8 continuation bytes (10xxxxxx), so that é, the bytes C3 A9, is
      // inserted as one piece.
      size_t n = 1;
      while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
      field->insertText(text.substr(i, n));
      i += n;
    }
    rt.advance(frame);
    return "";
  }
  if (cmd == "until") {
    if (!need(1) || (w.size() > 2 && (!nums(2, 1) || !durationArg(f[0])))) return "until takes an ID [MS]";
    const int ms = w.size() > 2 ? static_cast<int>(f[0]) : 10000;
    const std::string& id = w[1];
    // A scene still fading in takes no taps yet, so the line waits for its change to end too.
    auto ready = [&] { return findShownById(e_.stage(), id) != nullptr && !e_.scenes().transitioning(); };
    if (!rt.runUntil(ready, ms)) return id + " not shown after " + std::to_string(ms) + " ms";
    return "";
  }
  if (cmd == "settle") {
    if (!nums(1, 1) || !durationArg(f[0])) return "settle takes a number of milliseconds";
    // The condition never holds, so this runs for the full time; the result is ignored because
    // running out of time is the normal end.
    rt.runUntil([] { return false; }, static_cast<int>(f[0]));
    return "";
  }
  if (cmd == "key") {
    if (!need(1)) return "key takes a NAME";
    e_.injectKey(KeyEvent{w[1], true});
    e_.injectKey(KeyEvent{w[1], false});
    rt.advance(frame);
    return "";
  }
  if (cmd == "screenshot") {
    if (!need(1)) return "screenshot takes a FILE.png";
    if (!e_.screenshot(w[1])) return "could not write " + w[1];
    return "";
  }
  if (cmd == "scene") {
    auto lines = e_.sceneStatus();
    if (lines.empty()) lines.push_back("scene: none");
    for (auto& l : lines) out_ << l << "\n";
    out_.flush();
    return "";
  }
  if (cmd == "tree") {
    if (!need(1)) return "tree takes a FILE.json";
    std::ofstream o(w[1]);
    if (!o) return "could not write " + w[1];
    o << dumpTree(e_.stage()).dump(1) << "\n";
    return o ? "" : "could not write " + w[1];
  }
  if (cmd == "physicsdebug") {
    if (!need(1) || (w[1] != "on" && w[1] != "off")) return "physicsdebug takes on or off";
    e_.physicsDebugDraw = w[1] == "on";
    rt.advance(frame);
    return "";
  }
  if (cmd == "suspend" || cmd == "resume") {
    e_.emitSystemEvent(cmd);
    rt.advance(frame);
    return "";
  }
  if (cmd == "quit") {
    // Ends the loop in runText after this line. It stays set, so a later script on this driver
    // runs nothing and returns 0.
    quit_ = true;
    e_.emitSystemEvent("exit");
    return "";
  }
  // Reached only after the built-in commands, so an added command with the name of one of them is
  // never called.
  if (auto it = extra_.find(cmd); it != extra_.end()) return it->second({w.begin() + 1, w.end()});
  return "unknown command " + cmd;
}

}  // namespace engine
