// The example's record. A feature's Record.cpp returns its activities' records, and
// app/game/ActivityList.cpp lists the function once. The example borrows the slot of an activity
// that is a stand-in today (shape_swap_game), because the routing reads the app's own list; a real
// record names its own id and scene, and its scene class is its `makeScene`.

#include "ExampleRecord.hpp"

#include "ExampleActivity.hpp"

namespace app::example {

std::vector<ActivityRecord> exampleRecords() {
  return {{.id = "shape_swap_game",
           .scene = "scene.Shapes.ShapeSwapActivity",
           .thumbnail = "assets/main_menu_ui/shape_swap.png",
           .makeScene = makeScene<ExampleActivity>}};
}

}  // namespace app::example
