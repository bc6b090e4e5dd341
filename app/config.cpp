/*
 * Offers the app name constant through a function call.
 */
#include "app/config.hpp"

namespace config {
const char* appName() {
  return kAppName;
}
}  // namespace config
