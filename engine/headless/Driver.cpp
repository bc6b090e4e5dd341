#include "engine/headless/Driver.hpp"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/widgets/ScrollView.hpp"

namespace engine {
namespace {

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

bool parseFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

}  // namespace

nlohmann::json dumpTree(const DisplayObject& root) {
  return dumpObject(root);
}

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
  scrollIntoView(*o);
  Bounds b = o->contentBounds();
  if (b.empty()) {
    if (why) *why = "object " + id + " has no size to tap";
    return false;
  }
  const float cx = (b.xMin + b.xMax) * 0.5f, cy = (b.yMin + b.yMax) * 0.5f;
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

int HeadlessDriver::runText(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (!quit_ && std::getline(in, line)) {
    ++n;
    std::string err = runLine(line);
    if (!err.empty()) {
      std::cerr << "script line " << n << ": " << err << "\n";
      return 2;
    }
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
    if (!nums(1, 1) || f[0] < 0) return "wait takes a number of milliseconds";
    rt.advance(static_cast<Ms>(f[0]));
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
    e_.touch().inject(it->second, f[0], f[1], static_cast<int>(id));
    return "";
  }
  if (cmd == "drag") {
    if (!nums(1, 5) || f[4] < 0) return "drag takes X1 Y1 X2 Y2 MS";
    float x1 = f[0], y1 = f[1], x2 = f[2], y2 = f[3];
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
  if (cmd == "suspend" || cmd == "resume") {
    e_.emitSystemEvent(cmd);
    rt.advance(frame);
    return "";
  }
  if (cmd == "quit") {
    quit_ = true;
    e_.emitSystemEvent("exit");
    return "";
  }
  if (auto it = extra_.find(cmd); it != extra_.end()) return it->second({w.begin() + 1, w.end()});
  return "unknown command " + cmd;
}

}  // namespace engine
