#pragma once
// Universal links on Apple devices: their events are only written to the console.

#include <nlohmann/json.hpp>
#include <string>

namespace app::UniversalLinks {

// The desktop platform delivers no universal-link events, so there is nothing to listen to yet;
// listener() is what an event would be handed to.
void init();
void listener(const nlohmann::json& event);

}  // namespace app::UniversalLinks
