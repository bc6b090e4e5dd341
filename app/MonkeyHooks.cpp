/*
 * Connects the random-input driver to this app: it parses the two command-line numbers, works out
 * the parental gate's answer from the question on screen, and runs the monkey with that answer
 * source installed.
 */
#include "app/MonkeyHooks.hpp"

#include <charconv>
#include <iostream>

#include "engine/Engine.hpp"
#include "engine/display/Text.hpp"
#include "engine/headless/Driver.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

namespace {
// The end check refuses trailing text such as "12x"; from_chars itself refuses empty text, leading
// spaces and a plus sign.
template <class T>
bool whole(const std::string& s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}
}  // namespace

bool parseMonkeyArgs(const std::string& seed, const std::string& events, engine::MonkeyOptions& out) {
  uint64_t sd = 0;
  int64_t n = 0;
  // Both numbers go into locals first, so a refused pair leaves the caller's options unchanged.
  if (!whole(seed, sd) || !whole(events, n) || n < 1 || n > 1'000'000'000) return false;
  out.seed = sd;
  out.events = n;
  return true;
}

std::vector<std::string> gateAnswerKeys(const engine::DisplayObject& root) {
  engine::DisplayObject* gate = engine::findShownById(root, "parental_gate");
  if (!gate) return {};
  auto* q = dynamic_cast<engine::Text*>(engine::findShownById(*gate, "question"));
  if (!q) return {};
  // "d x d = " or "d + d = ".
  const std::string& t = q->text();
  if (t.size() < 5 || !std::isdigit(static_cast<unsigned char>(t[0])) ||
      !std::isdigit(static_cast<unsigned char>(t[4])))
    return {};
  // With "3 x 4 = " the digits sit at 0 and 4 and the sign at 2, giving 12 and the keys "key_1",
  // "key_2".
  const int a = t[0] - '0', b = t[4] - '0';
  int answer = 0;
  if (t[2] == 'x')
    answer = a * b;
  else if (t[2] == '+')
    answer = a + b;
  else
    return {};
  std::vector<std::string> keys;
  for (char c : std::to_string(answer)) keys.push_back(std::string("key_") + c);
  return keys;
}

int runMonkey(engine::Engine& e, engine::Platform& platform, engine::HeadlessDriver& driver,
              engine::MonkeyOptions options) {
  options.answers = [&e] { return gateAnswerKeys(e.stage()); };
  engine::Monkey monkey(e, driver, std::cout, std::move(options));
  auto* native = dynamic_cast<engine::RecordingNativeServices*>(&platform.native());
  if (native) native->onExit = [&monkey] { monkey.noteExit(); };
  int code = monkey.run();
  // The handler set above refers to the local monkey, so it must be replaced before this function
  // returns.
  if (native) native->onExit = [&e] { e.requestQuit(); };
  return code;
}

}  // namespace app
