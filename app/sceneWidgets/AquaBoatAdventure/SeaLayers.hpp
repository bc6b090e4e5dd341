#pragma once
// The aqua boat's sea: three layers, back to front, each with its boat. A round chooses n of
// them at random in random order and sails those boats in together; the others wait beyond the
// right edge. The sea lasts the whole visit; its water rocks from the first round on.

#include <functional>
#include <memory>
#include <vector>

#include "app/sceneWidgets/AquaBoatAdventure/BoatAndSeaLayer.hpp"
#include "app/sceneWidgets/AquaBoatAdventure/FruitsData.hpp"

namespace app {

struct SeaLayersDef {
  FruitsData data;
};

class SeaLayers : public WidgetGroup {
 public:
  static constexpr float kLayerY[3] = {-40, 45, 120};
  static constexpr engine::Ms kWaterDelay[3] = {300, 100, 500};

  static std::shared_ptr<SeaLayers> init(const WidgetContext& context, SeaLayersDef def);
  // The layer table, x relative to the sea group at the screen centre.
  static BoatLayerPrms layerPrms(int layer, float W, float w);

  // The first round: restart, then the water of every layer starts rocking.
  const std::vector<std::shared_ptr<BoatAndSeaLayer>>& start(int boats, std::function<void()> arrived);
  using WidgetGroup::start;
  // A round: n different layers at random sail in; the last one drawn calls arrived on arrival.
  void restart(int boats, std::function<void()> arrived);
  void setFruitImageIndex(int index);
  // The bear centres of the boats present, in layer order, in content coordinates.
  std::vector<engine::Point> getBoatPosition() const;
  // Every present boat sails out; the last of them in layer order calls done.
  void moveBoatOut(std::function<void()> done);
  void stop() override;

  const std::vector<std::shared_ptr<BoatAndSeaLayer>>& layers() const { return layers_; }
  // The layers drawn for the round, in the order drawn.
  const std::vector<int>& drawn() const { return drawn_; }

 private:
  SeaLayers(const WidgetContext& context, SeaLayersDef def);
  const WidgetContext& context_;
  std::vector<std::shared_ptr<BoatAndSeaLayer>> layers_;
  std::vector<int> drawn_;
};

}  // namespace app
