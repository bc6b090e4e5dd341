#pragma once
// The example's records; in the app, ActivityList.cpp declares a feature's function itself.

#include "app/game/ActivityRecord.hpp"

namespace app::example {

std::vector<ActivityRecord> exampleRecords();

}  // namespace app::example
