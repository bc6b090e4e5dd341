/*
 * Builds three sea layers and directs their boats through a round. A draw picks which layers sail
 * in, and later calls find the boats by asking each layer whether its boat is on screen. Both
 * sailing in and sailing out hand the callback to a single boat.
 */
#include "app/sceneWidgets/AquaBoatAdventure/SeaLayers.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/utilities.hpp"

namespace app {

std::shared_ptr<SeaLayers> SeaLayers::init(const WidgetContext& context, SeaLayersDef def) {
  return std::shared_ptr<SeaLayers>(new SeaLayers(context, std::move(def)));
}

// Start positions step by 346.25 from layer to layer, end positions by half of w, and boatEndPOS
// is boatEndX - W. With w = 400, layer 3 starts at 1292.5 and ends at 200.
BoatLayerPrms SeaLayers::layerPrms(int layer, float W, float w) {
  switch (layer) {
    case 1:
      return {.boatStartX = w + 200, .boatEndX = -0.5f * w, .boatEndPOS = -W - 0.5f * w};
    case 2:
      return {.boatStartX = w + 546.25f, .boatEndX = 0, .boatEndPOS = -W};
    default:
      return {.boatStartX = w + 892.5f, .boatEndX = 0.5f * w, .boatEndPOS = -W + 0.5f * w};
  }
}

SeaLayers::SeaLayers(const WidgetContext& context, SeaLayersDef def)
    : WidgetGroup(context.runtime), context_(context) {
  id = "sea";
  for (int i = 1; i <= 3; ++i) {
    auto layer = BoatAndSeaLayer::init(
        context, {.layerIndex = i,
                  .currBoatLayerPrms = layerPrms(i, context.geometry._W, context.geometry._w),
                  .water = def.data.waterLayers.at(static_cast<size_t>(i - 1)),
                  .fruits = def.data.fruits});
    layer->setPosition(0, kLayerY[i - 1]);
    insert(layer);
    layers_.push_back(layer);
  }
}

const std::vector<std::shared_ptr<BoatAndSeaLayer>>& SeaLayers::start(int boats,
                                                                      std::function<void()> arrived) {
  restart(boats, std::move(arrived));
  for (size_t i = 0; i < layers_.size(); ++i) layers_[i]->shakeLayerOnly(kWaterDelay[i]);
  return layers_;
}

void SeaLayers::restart(int boats, std::function<void()> arrived) {
  drawn_ = context_.utility.getRandomArray(boats, 3);
  for (size_t k = 0; k < drawn_.size(); ++k) {
    const bool last = k + 1 == drawn_.size();
    // Drawn numbers count from 1, so 1 is layers_[0]. An empty draw moves nothing and does not
    // call arrived.
    layers_[static_cast<size_t>(drawn_[k] - 1)]->moveObject([last, arrived] {
      if (last && arrived) arrived();
    });
  }
}

void SeaLayers::setFruitImageIndex(int index) {
  for (auto& l : layers_) l->setFruitImageIndex(index);
}

// Layer order is also left to right, since the end positions in layerPrms are -0.5 w, 0 and 0.5 w.
std::vector<engine::Point> SeaLayers::getBoatPosition() const {
  std::vector<engine::Point> out;
  for (const auto& l : layers_)
    if (l->objPresentOnScreen()) out.push_back(l->getBoatUpdatedXYPos()->localToContent(0, 0));
  return out;
}

void SeaLayers::moveBoatOut(std::function<void()> done) {
  // The size stands for "no boat found"; otherwise this ends as the index of the last boat
  // present, which gets done.
  size_t last = layers_.size();
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i]->objPresentOnScreen()) last = i;
  if (last == layers_.size()) {
    if (done) done();
    return;
  }
  for (size_t i = 0; i <= last; ++i) {
    if (!layers_[i]->objPresentOnScreen()) continue;
    layers_[i]->moveBackToStartPos(i == last ? done : std::function<void()>{});
  }
}

void SeaLayers::stop() {
  for (auto& l : layers_) l->stop();
  WidgetGroup::stop();
}

}  // namespace app
