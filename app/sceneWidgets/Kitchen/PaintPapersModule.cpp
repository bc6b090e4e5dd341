/*
 * Shows a picture that starts fully transparent and fades between hidden and shown. The shown flag
 * turns repeated requests into no-ops, so a fade starts only on a real change.
 */
#include "app/sceneWidgets/Kitchen/PaintPapersModule.hpp"

#include "app/sceneWidgets/Kitchen/KitchenScenePaths.hpp"
#include "engine/display/Image.hpp"

namespace app::kitchen {

PaintPapersModule::PaintPapersModule(engine::Runtime& rt, KitchenRecord r) : KitchenObject(rt, std::move(r)) {
  const auto& row = record().row;
  pic_ = engine::make<engine::Image>(this, picturePath(record().name), row.value("width", 100.0f),
                                     row.value("height", 100.0f));
  pic_->id = id + "_image";
  pic_->alpha = 0;
}

void PaintPapersModule::fadeTo(float a) {
  // The earlier fade is cancelled first, or two transitions would pull alpha towards different
  // targets.
  if (fade_) fade_->cancel();
  engine::TransitionParams p;
  p.alpha = a;
  p.time = kFadeMs;
  fade_ = tasks().to(pic_, p);
}

void PaintPapersModule::playVisible() {
  if (shown_) return;
  shown_ = true;
  fadeTo(kShownAlpha);
}

void PaintPapersModule::setInvisible() {
  if (!shown_) return;
  shown_ = false;
  fadeTo(0);
}

}  // namespace app::kitchen
