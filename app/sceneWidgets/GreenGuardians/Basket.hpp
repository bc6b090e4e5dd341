#pragma once
// A waste bin of the green guardians: the bucket picture centred on the bin's body and its sign 30
// below the bucket's centre. The bin's reference point is a point of that body's bounding box:
// its centre until the bin first moves, its bottom centre from then on, so that it drops onto its
// base line and squashes, grows and pulses about its base. The smoke puff is put in the body at
// the bucket's centre and never counts towards the bounding box, so adding or removing it moves
// neither the bin nor its sign. A bin is made invisible (alpha 0); its tag is its type's name.

#include <functional>
#include <memory>
#include <string>

#include "app/sceneWidgets/GreenGuardians/GreenGuardiansData.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Sprite.hpp"

namespace app {
struct WidgetContext;
}

namespace app::greenguardians {

struct BasketDef {
  ImageSpec data;      // the bucket, 195 x 221
  ImageSpec tagImage;  // the sign
  std::string tag{};   // the type's name
};

class Basket : public WidgetGroup {
 public:
  static constexpr float kSignBelowCentre = 30;
  static constexpr float kSmokeScale = 0.6f;
  static constexpr engine::Ms kSmokeLife = 600;

  static std::shared_ptr<Basket> init(const WidgetContext& context, BasketDef def);

  const std::string& tag() const { return def_.tag; }
  const std::shared_ptr<engine::Image>& picture() const { return bucket_; }
  const std::shared_ptr<engine::Image>& sign() const { return sign_; }
  const std::shared_ptr<engine::Group>& body() const { return body_; }
  const engine::SpritePtr& smoke() const { return smoke_; }
  // The bin's bounding box (bucket and sign), about the bucket's centre.
  float boxTop() const;
  float boxBottom() const;
  float boxHeight() const { return boxBottom() - boxTop(); }
  bool anchoredAtBase() const { return atBase_; }
  // Makes the bottom centre the reference point without moving anything on screen.
  void anchorAtBase();

  // Shows the bin, anchors it at its base and, after the delay, drops it in 150 ms (in sine) until
  // its base lies at baseY, then squashes it (y-scale 0.9 and back, 125 ms each, out sine).
  void moveBasketImg(engine::Ms delay, float baseY, std::function<void()> done);
  // After the delay: the puff, and 300 ms later the bin turns invisible; then done.
  void removeBasketsFromScreen(engine::Ms delay, std::function<void()> done);
  // A new puff on the bucket's centre at scale 0.6, playing at once, removed 600 ms plus the
  // delay later (hidden, paused and removed).
  void smokeAnimOnRightAnswer(engine::Ms delay = 0);
  // x-scale 1.15 and y-scale 1.05 in 300 ms, back in 300 ms (out-in sine).
  void animateLikePulseBasket();
  void scaleUpBasket();
  void scaleDownBasket();
  // Cancels the puff's timing, pauses the puff and removes it.
  void pauseSmokeAnimation();
  void stopGarbageTrans();
  void stop() override;

 private:
  Basket(const WidgetContext& context, BasketDef def);
  const WidgetContext& context_;
  BasketDef def_;
  std::shared_ptr<engine::Group> body_;
  std::shared_ptr<engine::Image> bucket_, sign_;
  engine::SpritePtr smoke_;
  engine::TimerHandle smokeTimer_;
  bool atBase_ = false;
};

}  // namespace app::greenguardians
