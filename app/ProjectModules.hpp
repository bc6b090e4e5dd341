#pragma once
// The restart list: the modules that a soft restart drops and builds afresh, in the order they
// are cleared, the start-up module `main` last so that it can run again. Every module it does not
// name (the crash controller and screen, this list, the analytics relay, the file helpers, the
// push registration, and the other effects and widgets) keeps its state across a restart.
//
// In this program a module's state lives in the restartable App (its services object and its
// scenes); clearing the list says which of them go, and the restart then builds the App anew.

#include <functional>
#include <string>
#include <vector>

namespace app {

class ProjectModules {
 public:
  static const std::vector<std::string>& restartList();
  static bool onRestartList(const std::string& name);

  // For each name of the list, in order, that `isLoaded` reports as loaded, writes
  // "cleaning module name : NAME" to the console; returns the names cleared.
  static std::vector<std::string> clearAllModules(const std::function<bool(const std::string&)>& isLoaded);
};

}  // namespace app
