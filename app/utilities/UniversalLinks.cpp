/*
 * Logs each universal-link event it is handed as JSON text; init does nothing.
 */
#include "app/utilities/UniversalLinks.hpp"

#include "engine/files/Json.hpp"
#include "engine/platform/Console.hpp"

namespace app::UniversalLinks {

void init() {}

void listener(const nlohmann::json& event) {
  engine::consoleLine("universalLinks listener : " + engine::dumpJson(event));
}

}  // namespace app::UniversalLinks
