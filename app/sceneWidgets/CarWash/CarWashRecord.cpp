// The car wash, followed by cargo counting.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Numbers/CarWashAdventure.hpp"

namespace app {

std::vector<ActivityRecord> carWashRecords() {
  return {{.id = "car_wash_game",
           .scene = "scene.Numbers.CarWashAdventure",
           .thumbnail = "assets/main_menu_ui/cargo_delivery.png",
           .makeScene = makeScene<CarWashAdventure>}};
}

}  // namespace app
