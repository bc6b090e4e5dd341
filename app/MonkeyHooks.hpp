#pragma once
// The app's side of the monkey (engine/headless/Monkey.hpp): its command line and the answers it
// reads from the shown tree (the parental gate's question), so that random input also reaches
// the parents' area.

#include <string>
#include <vector>

#include "engine/headless/Monkey.hpp"

namespace engine {
class DisplayObject;
class Engine;
class HeadlessDriver;
class Platform;
}  // namespace engine

namespace app {

// SEED and EVENTS of --monkey: whole numbers, EVENTS from 1 to a billion.
bool parseMonkeyArgs(const std::string& seed, const std::string& events, engine::MonkeyOptions& out);

// The keypad ids that answer the gate shown under root ("key_1", "key_2"), or none.
std::vector<std::string> gateAnswerKeys(const engine::DisplayObject& root);

// Runs the monkey on the running app; the app's exit requests are counted, not followed.
int runMonkey(engine::Engine& e, engine::Platform& platform, engine::HeadlessDriver& driver,
              engine::MonkeyOptions options);

}  // namespace app
