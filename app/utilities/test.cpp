/*
 * Runs demonstration routines by name and answers with an empty string or an error text. The
 * routines place objects on the engine's stage and mostly animate them through tasks_, whose
 * callbacks capture the module, so the destructor cancels them before the members go. Longer
 * effects chain themselves: the onComplete of one transition starts the next. Most routines read
 * the content size afresh when they need it, while the hint hand works with the geometry stored at
 * construction.
 */
#include "app/utilities/test.hpp"

#include <algorithm>

#include "app/Geometry.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Console.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

namespace {
Geometry geometryOf(engine::Engine& e) {
  return Geometry::fromContent(e.contentWidth(), e.contentHeight());
}
}  // namespace

// Members are initialised in the order of their declaration, so utility_, device_ and geometry_
// exist before widgets_ is given them; keep that order in the class. device_ keeps its defaults,
// with every flag false. One seed feeds both rng_ and spark_, so passing a fixed seed makes the
// module's own draws repeatable.
DeveloperModule::DeveloperModule(engine::Engine& e, Report report, uint32_t seed)
    : e_(e),
      utility_([&e] { return e.runtime().now(); }),
      geometry_(geometryOf(e)),
      widgets_{.runtime = e.runtime(),
               .touch = e.touch(),
               .stage = e.stage(),
               .fonts = e.fonts(),
               .utility = utility_,
               .device = device_,
               .geometry = geometry_},
      report_(std::move(report)),
      rng_(seed),
      spark_(e.runtime(), e.stage(), seed),
      tasks_(e.runtime()) {
  e_.background = {0, 0.5f, 0.5f, 1};
}

DeveloperModule::~DeveloperModule() {
  tasks_.cancelAll();            // the bursts' flights and swings among them
  if (hand_) hand_->withdraw();  // and with it its pending start
}

int DeveloperModule::random(int a, int b) {
  // Both ends are included, and a must not be greater than b, which the distribution requires.
  return std::uniform_int_distribution<int>(a, b)(rng_);
}

void DeveloperModule::animTest() {
  const Geometry g = geometryOf(e_);
  auto square = engine::make<engine::Rect>(&e_.stage(), 100, 100);
  square->setFillColor({0.5f, 0.7f, 0.1f, 1});
  square->setPosition(g._w, g._h);
  tasks_.timer(1000, [this, square] { pulse(square, 0); });
}

// Plays one step of the pulse and calls itself from onComplete with the next index. The index
// after the last step ends the chain.
void DeveloperModule::pulse(const std::shared_ptr<engine::Rect>& square, size_t step) {
  struct Step {
    float scale;
    engine::Ms time;
  };
  // These are target scales, not factors on the previous one; the last brings the square back to
  // 1.0 after 350 + 200 + 150 + 340 = 1040 ms.
  static const Step steps[] = {{1.4f, 350}, {1.2f, 200}, {1.3f, 150}, {1.0f, 340}};
  if (step >= std::size(steps)) return;
  engine::TransitionParams p;
  p.xScale = p.yScale = steps[step].scale;
  p.time = steps[step].time;
  // Each step starts when the one before has ended.
  p.onComplete = [this, square, step](engine::DisplayObject&) { pulse(square, step + 1); };
  tasks_.to(square, p);
}

const std::vector<std::string>& DeveloperModule::sceneShortcuts() {
  // run() accepts only the scene names in this list, while openScene passes on whatever name it
  // gets.
  static const std::vector<std::string> names = {
      "scene.LearningActivity",
      "scene.TracingActivity",
      "scene.JigsawPuzzleActivity",
      "scene.SpellingPlayActivity",
      "scene.MatchingPairPlayActivity",
      "scene.BasketBallPlayActivity",
      "scene.ParentsGuide",
      "scene.NumbersGameActivity1",
      "scene.NumbersGameActivity2",
      "scene.ColorsGameActivity1",
      "scene.ColorsGameActivity2",
      "scene.AlphabetGameActivity1",
      "scene.AlphabetGameActivity2",
      "scene.MainScrollMenu",
      "scene.Colors.ColorRoadTripActivity",
      "scene.Fun.ToysPlayRoomActivity",
      "scene.Fun.GreenGuardiansActivity",
      "scene.Fun.AquaBoatAdventureActivity",
      "scene.Shapes.ShapeSwapActivity",
      "scene.Fun.SmartQuestActivity",
      "scene.Stories.StoryBotSelection",
      "scene.Colors.FishAdventureActivity",
      "scene.Fun.SizeMatching",
      "scene.Stories.AIDoodle",
      "scene.Fun.FunPuzzleActivity",
      "scene.Fun.PairPuzzleActivity",
      "scene.Numbers.CarWashAdventure",
      "scene.Fun.KitchenScene",
      "scene.Colors.MatchingObjectActivity",
  };
  return names;
}

bool DeveloperModule::openScene(const std::string& name) {
  return e_.scenes().gotoScene(name);
}

bool DeveloperModule::openStory() {
  engine::SceneOptions o;
  o.effect = "fade";
  o.time = 400;
  o.params = {{"storyId", kStoryId}};
  return e_.scenes().gotoScene(kStoryScene, o);
}

void DeveloperModule::sparks() {
  tasks_.timer(2000, [this] {
    // Read when the timer fires, so the bursts use the content size of that moment and not of the
    // call.
    const Geometry g = geometryOf(e_);
    spark_.onStartParticleSpark(g._w, g._h, "spark_1");
    spark_.onStartParticleSpark(g._w, g._h, "spark_2");
  });
}

std::shared_ptr<ErrorViewUI> DeveloperModule::crashPanel() {
  const Geometry g = geometryOf(e_);
  ErrorViewUI::Params p;
  p.errorTitle = "title";
  p.errorExplanation = "explanation";
  p.onClose = [] { engine::consoleLine("Hide error view"); };
  p.onReport = [this] {
    // The report function is empty by default, and then the report action does nothing.
    if (report_) report_("title", "explanation");
  };
  auto panel = ErrorViewUI::init(e_, g._W, g._H, std::move(p));
  panel->setPosition(g._w, g._h);
  e_.stage().insert(panel);
  return panel;
}

// The drift's handle replaces the fly-out's in flight, so this cancels whichever of the two was
// started last. Either handle is empty until its transition has been started.
void DeveloperModule::BurstPicture::stop() {
  if (flight) flight->cancel();
  if (swing) swing->cancel();
}

// Turns the picture to one side and, on completion, starts the turn to the other, without end.
// With swingDegrees 10 it goes to 10 in 600 ms, then to -10 and back to 10 in 1200 ms each: the
// first leg covers half the arc in half the time. The callback holds the picture weakly, so the
// chain ends once the picture is gone.
void DeveloperModule::swing(const std::shared_ptr<BurstPicture>& p, float to, engine::Ms time) {
  engine::TransitionParams t;
  t.rotation = to;
  t.time = time;
  t.easing = engine::easing::inOutQuad;
  t.onComplete = [this, weak = std::weak_ptr<BurstPicture>(p), to](engine::DisplayObject&) {
    if (auto pic = weak.lock())
      swing(pic, to > 0 ? -float(pic->swingDegrees) : float(pic->swingDegrees), 1200);
  };
  p->swing = tasks_.to(p->image, t);
}

void DeveloperModule::pictureBurst() {
  const float originX = 400, originY = 300;
  const int count = random(30, 40);
  // Drawn at the call, not when the timer fires: x falls in 200 to 600 and y in 100 to 500.
  std::vector<std::pair<float, float>> targets;
  for (int i = 0; i < count; ++i)
    targets.emplace_back(float(random(int(originX) - 200, int(originX) + 200)),
                         float(random(int(originY) - 200, int(originY) + 200)));
  tasks_.timer(1000, [this, targets, originX, originY] {
    const Geometry g = geometryOf(e_);
    for (const auto& [tx, ty] : targets) {
      std::string name = "assets/grey_scale_celecration/1/" + std::to_string(random(1, 40)) + ".png";
      // A picture whose size cannot be read is laid out as 64 x 64.
      auto size = engine::imageFileSize(e_.files(), name).value_or(std::pair<int, int>{64, 64});
      auto pic = std::make_shared<BurstPicture>();
      pic->image = engine::make<engine::Image>(&e_.stage(), name, float(size.first), float(size.second));
      // Each channel is either 0 or 1, which gives eight possible tints, black and white among
      // them.
      pic->image->tint = {float(random(0, 1)), float(random(0, 1)), float(random(0, 1)), 1};
      pic->image->setPosition(originX, originY);
      pic->image->alpha = 0.5f;
      pic->targetX = tx;
      pic->targetY = ty;
      pic->swingDegrees = random(4, 24);

      engine::TransitionParams fly;
      fly.x = tx;
      fly.y = ty;
      fly.alpha = 1;
      fly.time = random(400, 500);
      // outBack overshoots the target a little before settling on it.
      fly.easing = engine::easing::outBack;
      fly.onComplete = [this, weak = std::weak_ptr<BurstPicture>(pic), H = g._H](engine::DisplayObject&) {
        auto p = weak.lock();
        // Without its picture the flight ends here and no drift is started.
        if (!p) return;
        engine::TransitionParams drift;
        // The drift goes one content height below the target, with up to 80 units of sideways
        // movement.
        drift.y = p->targetY + H;
        drift.x = p->targetX + float(random(-80, 80));
        drift.time = random(5000, 5500);
        p->flight = tasks_.to(p->image, drift);
      };
      pic->flight = tasks_.to(pic->image, fly);
      swing(pic, float(pic->swingDegrees), 600);
      // burst_ keeps the pictures alive, since the transition callbacks hold only weak references.
      // A further burst adds to the list.
      burst_.push_back(pic);
    }
  });
}

void DeveloperModule::blinkingText() {
  blinking_ = engine::make<engine::Text>(&e_.stage(), e_.fonts(), "my text", "Hiragino Maru Gothic Pro", 30);
  blinking_->setPosition(100, 100);
  blinking_->color = {0, 0, 0, 1};
  // k runs 0..14 and back; each end value shows on two ticks in a row.
  auto k = std::make_shared<int>(0);
  auto step = std::make_shared<int>(1);
  // The timer keeps its own reference, so a second call, which points blinking_ at a new text,
  // leaves the earlier one blinking.
  auto text = blinking_;
  tasks_.timer(
      50,
      [k, step, text] {
        // Red peaks at 14/15, about 0.93, and a full cycle takes 30 ticks, or 1500 ms.
        text->color = {float(*k) / 15.0f, 0, 0, 1};
        int next = *k + *step;
        if (next > 14 || next < 0) {
          *step = -*step;  // the end value repeats once
          // k stays as it is: at 14 going up, next is 15, so the step turns to -1 and the
          // following tick shows 14 again before 13.
          return;
        }
        *k = next;
      },
      0);
}

void DeveloperModule::hintHand() {
  // Withdrawing the hand before ends its pending start too: the timer is the hand's own.
  if (hand_) hand_->withdraw();
  hand_ = HintHand::init(widgets_);
  const Geometry& g = geometry_;
  // This timer goes to the runtime and not through tasks_, so tasks_.cancelAll() does not reach
  // it; the destructor withdraws the hand for that reason.
  e_.runtime().performWithDelay(
      2000,
      [hand = hand_, g] {
        hand->start({.startX = g._w + 100, .startY = g._h + 100, .endX = g._w, .endY = g._h});
      },
      1, hand_);
}

// Fixed names are tested before the scene shortcuts. An empty result means only that the routine
// was started, since most effects play out later on timers; a scene that does not open and an
// unknown name give a text.
std::string DeveloperModule::run(const std::string& routine) {
  if (routine == "initTest") {
    initTest();
  } else if (routine == "animTest") {
    animTest();
  } else if (routine == "sparks") {
    sparks();
  } else if (routine == "crashPanel") {
    crashPanel();
  } else if (routine == "pictureBurst") {
    pictureBurst();
  } else if (routine == "blinkingText") {
    blinkingText();
  } else if (routine == "hintHand") {
    hintHand();
  } else if (routine == "physicsDebug") {
    // The physics worlds outline their bodies, or stop, at their next step.
    e_.physicsDebugDraw = !e_.physicsDebugDraw;
  } else if (routine == "story") {
    if (!openStory()) return "no scene named " + std::string(kStoryScene);
  } else if (std::find(sceneShortcuts().begin(), sceneShortcuts().end(), routine) != sceneShortcuts().end()) {
    if (!openScene(routine)) return "no scene named " + routine;
  } else {
    return "unknown developer routine " + routine;
  }
  return "";
}

}  // namespace app
