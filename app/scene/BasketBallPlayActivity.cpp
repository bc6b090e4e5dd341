/*
 * Plays rounds in which the child brings the ball with the level's text or picture to the basket.
 * buildRound lays out a shuffled row of balls, then a chain of timers speaks the instruction and
 * the word before the balls are given their touch. onBall takes the reports: a touch withdraws the
 * hint, a miss arms it again, and a match closes the round and schedules the celebration, which
 * leads back to buildRound while levels remain. The timers are kept in members so that each of
 * these steps can cancel those it overtakes.
 */
#include "app/scene/BasketBallPlayActivity.hpp"

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ButtonUtility.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/core/Handles.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"

namespace app {

namespace {
// The background name stays empty because buildBackground is overridden to draw the picture, and
// Own matches the overridden onHome.
ActivitySceneParams form() {
  ActivitySceneParams p;
  p.contentStarts = ContentStart::OnCreate;
  p.home = HomeAction::Own;
  return p;
}

// The rest points' x offsets from the content centre, by the number of balls.
std::vector<float> restOffsets(size_t n) {
  std::vector<float> out;
  // Centres the row: 4 balls lie at -1.5, -0.5, 0.5 and 1.5 steps. The cast comes before the
  // subtraction because a size_t of 0 minus 1 would wrap to a huge number.
  const float left = -(static_cast<float>(n) - 1) * BasketBallPlayActivity::kBallStep / 2;
  for (size_t i = 0; i < n; ++i)
    out.push_back(left + static_cast<float>(i) * BasketBallPlayActivity::kBallStep);
  return out;
}
}  // namespace

BasketBallPlayActivity::BasketBallPlayActivity(Services& services) : ActivityScene(services, form()) {}

engine::Point BasketBallPlayActivity::basketPoint() const {
  const Geometry& g = services().geometry;
  return {g._w, g._h - kBasketAbove};
}

void BasketBallPlayActivity::buildBackground() {
  const Geometry& g = services().geometry;
  auto white = engine::make<engine::Rect>(view.get(), g._W, g._H);
  white->setFillColor({1, 1, 1, 1});
  white->setPosition(g._w, g._h);
  auto bg = engine::make<engine::Image>(view.get(), kBackground, g._WC, g._HC);
  bg->id = "background";
  bg->setPosition(g._w, g._h);
}

void BasketBallPlayActivity::buildContent(const engine::SceneOptions&) {
  Services& s = services();
  table_ = BasketBallGamePlayPrms::load(*s.fileUtility);
  if (GamePtr game = s.GameController->getCurrentGame()) activityId_ = game->getId();

  const Geometry& g = s.geometry;
  ButtonUtility::ButtonDef def;
  def.id = "replay_sound";
  def.width = def.height = 50;
  def.defaultFile = kReplayPicture;
  def.overRadius = 25;
  // Replays the word only while wordOpen_ is true, from the moment the balls get their touch until
  // a match.
  def.onRelease = [this](const ButtonUtility::ButtonEvent&) {
    if (wordOpen_ && !stopped()) services().soundController->playWord(level_.soundId);
    return true;
  };
  auto replay = ButtonUtility::newButton(s.engine.touch(), s.engine.fonts(), std::move(def));
  replay->setPosition(g._w + 90, g._h - 210);
  content().insert(replay);
  buildRound();
}

// The round's balls lie above both buttons: the content goes on top of the home button, which the
// frame puts on the view after the content was built.
void BasketBallPlayActivity::startContent() {
  contentGroup()->toFront();
}

void BasketBallPlayActivity::stopContent() {
  for (auto& b : balls_) b->removeTouch();
  // The base cancels all of the scene's tasks just after this; resetting here also leaves no
  // handle to a dead timer.
  engine::cancelAndReset(instructionTimer_);
  engine::cancelAndReset(hintTimer_);
  engine::cancelAndReset(celebrationTimer_);
  wordOpen_ = false;
}

// No routing row names a basketball id, so the controller finds no back scene and the screen
// stays; were basketball ever offered in the menu, its routing rows would take the child back.
void BasketBallPlayActivity::onHome() {
  services().GameController->gotoGameplayBackScene();
}

// Any other id, an empty one included, gets the object instruction.
std::string BasketBallPlayActivity::instruction() const {
  if (activityId_ == "123_basket_ball_game") return "basket_ball_instruction_number";
  if (activityId_ == "abc_basket_ball_game") return "basket_ball_instruction_letter";
  return "basket_ball_instruction_object";
}

void BasketBallPlayActivity::buildRound() {
  Services& s = services();
  for (auto& b : balls_) b->removeTouch();
  balls_.clear();
  if (round_) round_->removeSelf();
  round_ = engine::make<engine::Group>(&content());
  round_->id = "round";
  ++rounds_;

  std::string levelName;
  if (GamePtr game = s.GameController->getCurrentGame()) {
    const auto& levels = game->getLevels();
    // Levels count from 1, so level 3 reads levels[2]. A number outside the list leaves the name
    // empty, and the lookup below gets it that way.
    const int index = game->getCurrentLevel();
    if (index >= 1 && index <= static_cast<int>(levels.size())) levelName = levels[index - 1].name;
  }
  level_ = BasketBallGamePlayPrms::level(table_, activityId_, levelName);
  wordOpen_ = false;

  Utility& u = *s.utility;
  const int n = u.randomInt(4, 6);
  // Stays empty when the level has neither text nor picture; the round then has no balls.
  std::vector<BallObjPrms> options;
  if (level_.text) {
    std::vector<std::string> others = level_.otherOptions;
    // The wrong texts are taken from the front of the shuffled list: with n at 5, its first 4 join
    // the answer.
    u.shuffleTable(others);
    options.push_back({.text = *level_.text, .fontSize = level_.fontSize, .isAnswer = true});
    // Fewer wrong texts than balls leave the rest bare.
    for (int i = 0; i < n - 1; ++i)
      options.push_back(i < static_cast<int>(others.size())
                            ? BallObjPrms{.text = others[i], .fontSize = BasketBallGamePlayPrms::kFontSize}
                            : BallObjPrms{});
  } else if (!level_.imgPath.empty()) {
    // The answer's own picture is left out, or a second ball could show it and still count as
    // wrong.
    std::vector<std::string> others;
    for (const auto& p : BasketBallGamePlayPrms::allObjs(table_, activityId_))
      if (p != level_.imgPath) others.push_back(p);
    u.shuffleTable(others);
    options.push_back({.path = level_.imgPath, .isAnswer = true});
    for (int i = 0; i < n - 1; ++i)
      options.push_back(i < static_cast<int>(others.size()) ? BallObjPrms{.path = others[i]} : BallObjPrms{});
  }
  // The answer was pushed first, so without this shuffle it would lie at the left end in each
  // round.
  u.shuffleTable(options);

  const Geometry& g = s.geometry;
  const engine::Point basket = basketPoint();
  const std::vector<float> xs = restOffsets(options.size());
  for (size_t i = 0; i < options.size(); ++i) {
    auto ball = BasketBallObjectPiece::init(*s.widgets,
                                            {.objPrms = options[i],
                                             .initalX = g._w + xs[i],
                                             .initalY = g._h + kRowBelow,
                                             .finalX = basket.x,
                                             .finalY = basket.y,
                                             .listener = [this](const ObjectPieceEvent& e) { onBall(e); }});
    ball->id = "ball_" + std::to_string(i + 1);
    round_->insert(ball);
    balls_.push_back(ball);
  }

  // Timers left from an earlier round must go first: an old instruction timer would give the new
  // balls their touch too early, and an old celebration timer would end a round not yet played.
  engine::cancelAndReset(instructionTimer_);
  engine::cancelAndReset(celebrationTimer_);
  // One handle serves both steps. The inner timer takes the outer one's place, so cancelling
  // instructionTimer_ stops whichever is pending.
  instructionTimer_ = tasks().timer(kInstructionMs, [this] {
    playInstruction(instruction());
    // Counted from the instruction's start, however long it speaks.
    instructionTimer_ = tasks().timer(kWordMs, [this] {
      if (!level_.soundId.empty()) services().soundController->playWord(level_.soundId);
      for (auto& b : balls_) b->addTouch();
      wordOpen_ = true;
    });
  });

  clearHintHand();
  engine::cancelAndReset(hintTimer_);
  // Counted from the building of the round, apart from the instruction chain.
  hintTimer_ = tasks().timer(kHintMs, [this] { showHint(); });
}

void BasketBallPlayActivity::showHint() {
  std::shared_ptr<BasketBallObjectPiece> answer;
  for (auto& b : balls_)
    if (b->isAnswer) {
      answer = b;
      break;
    }
  if (!answer) return;  // a round without balls shows nothing and asks no more
  engine::Point from{answer->initalX, answer->initalY}, to{answer->finalX, answer->finalY};
  // The ball's points are in its parent's coordinates, while the hand takes content coordinates;
  // unconverted, it would glide in the wrong place whenever a group above the ball is moved.
  if (engine::Group* p = answer->parent()) {
    from = p->localToContent(from.x, from.y);
    to = p->localToContent(to.x, to.y);
  }
  hintAt_ = {.startX = from.x, .startY = from.y, .endX = to.x, .endY = to.y};
  ++hints_;
  showHintHand(hintAt_);
  // Arms itself again, so the hint repeats until a touch, a match, a new round or the scene's stop
  // cancels the timer.
  hintTimer_ = tasks().timer(kHintRepeatMs, [this] { showHint(); });
}

void BasketBallPlayActivity::onBall(const ObjectPieceEvent& e) {
  if (stopped()) return;
  // No hint comes while a ball is held; a report without a match arms it again below, with the
  // full first wait.
  if (e.phase == ObjectPieceEvent::kBegan) {
    clearHintHand();
    engine::cancelAndReset(hintTimer_);
    return;
  }
  if (!e.matched) {
    clearHintHand();
    engine::cancelAndReset(hintTimer_);
    hintTimer_ = tasks().timer(kHintMs, [this] { showHint(); });
    return;
  }
  services().soundController->playWord(level_.soundId);
  engine::cancelAndReset(celebrationTimer_);
  // Leaves kCelebrationMs after the match before celebrating. The next round is built only once
  // the celebration has ended and the navigation has a further level.
  celebrationTimer_ =
      tasks().timer(kCelebrationMs, [this] { celebrateThenNextRound([this] { buildRound(); }); });
  engine::cancelAndReset(hintTimer_);
  clearHintHand();
  // Closes the round: the balls give up their touch, and the replay button stays silent until the
  // next round opens.
  for (auto& b : balls_) b->removeTouch();
  wordOpen_ = false;
}

}  // namespace app
