/*
 * Runs jigsaw rounds driven by timers and piece events. buildContent() loads the level table once,
 * and buildRound() then replaces the whole round group each time, picking a level and making its
 * pieces. Piece events reach onPiece(), which manages the hint timer and, once every piece is
 * placed, calls complete(). That shows the finished picture and starts pulse(), whose last step
 * leads through the celebration back to buildRound(). The waits are kept in member handles so that
 * stopContent() can cancel them.
 */
#include "app/scene/JigsawPuzzleActivity.hpp"

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"
#include "engine/Engine.hpp"
#include "engine/core/Easing.hpp"
#include "engine/core/Handles.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/platform/Console.hpp"

namespace app {

namespace {
// No background file is set here, because the buildBackground() override draws the white sheet,
// tray and board itself.
ActivitySceneParams form() {
  ActivitySceneParams p;
  p.contentStarts = ContentStart::OnCreate;
  p.home = HomeAction::FirstParentGame;
  return p;
}

constexpr const char* kTray = "assets/jigsaw_puzzles/jigsaw_puzzle_shape.png";
constexpr const char* kBoard = "assets/jigsaw_puzzles/jigsaw_puzzle_circle.png";
constexpr const char* kOrnament = "assets/jigsaw_puzzles/jigsaw_puzzle_pattren.png";

// The finished picture's two beats: delay, time, scale to, easing.
struct PulseStep {
  engine::Ms delay, time;
  float scale;
  float (*easing)(float);
};
// Two beats of three steps each, which run 540 ms and 700 ms with their delays, 1240 ms in all.
// Each beat ends at scale 1, so the picture comes to rest at its natural size.
constexpr PulseStep kPulse[] = {
    {0, 120, 1.1f, engine::easing::outQuad},   {60, 120, 1.25f, engine::easing::outQuad},
    {0, 240, 1.f, engine::easing::inOutQuad},  {160, 120, 1.1f, engine::easing::outQuad},
    {60, 120, 1.25f, engine::easing::outQuad}, {0, 240, 1.f, engine::easing::inOutQuad},
};

// A file whose size cannot be read is given 64 by 64, so an image object is still made and callers
// need no null check for that case.
std::shared_ptr<engine::Image> naturalImage(engine::Group* parent, engine::Engine& e,
                                            const std::string& path) {
  auto size = engine::imageFileSize(e.files(), path).value_or(std::pair<int, int>{64, 64});
  return engine::make<engine::Image>(parent, path, float(size.first), float(size.second));
}
}  // namespace

JigsawPuzzleActivity::JigsawPuzzleActivity(Services& services) : ActivityScene(services, form()) {}

engine::Point JigsawPuzzleActivity::boardCentre() const {
  const Geometry& g = services().geometry;
  return {g._w + kBoardDx, g._h};
}

// The points are spread around the content's middle height h: with n = 3 and h = 400 the pieces
// rest at y 220, 400 and 580.
std::vector<engine::Point> JigsawPuzzleActivity::trayPoints(size_t n, float h) {
  switch (n) {
    case 2:
      return {{170, h - 120}, {170, h + 120}};
    case 3:
      return {{150, h - 180}, {150, h}, {150, h + 180}};
    case 4:
      return {{170, h - 180}, {110, h}, {300, h}, {150, h + 180}};
    // The result still holds n points, so buildRound() can index it by piece whatever the count.
    default:
      return std::vector<engine::Point>(n, engine::Point{0, 0});
  }
}

void JigsawPuzzleActivity::buildBackground() {
  const Geometry& g = services().geometry;
  engine::Group* v = view.get();
  auto white = engine::make<engine::Rect>(v, g._WC, g._H);
  white->setPosition(g._w, g._h);
  auto tray = engine::make<engine::Image>(v, kTray, 674, 760);
  tray->setPosition(70, g._h);
  const engine::Point c = boardCentre();
  auto board = engine::make<engine::Image>(v, kBoard, kBoardSize, kBoardSize);
  board->id = "jigsaw_board";
  board->setPosition(c.x, c.y);
  // The ornaments sit on opposite corners of the board's square, 261.5 units from its centre each
  // way. Their rotations, -6 and 174, differ by half a turn, so one mirrors the other through the
  // centre.
  const float half = kBoardSize / 2;
  auto top = engine::make<engine::Image>(v, kOrnament, 70, 74);
  top->setPosition(c.x + half, c.y - half);
  top->rotation = -6;
  auto bottom = engine::make<engine::Image>(v, kOrnament, 70, 74);
  bottom->setPosition(c.x - half, c.y + half);
  bottom->rotation = 174;
}

void JigsawPuzzleActivity::buildContent(const engine::SceneOptions&) {
  table_ = JigsawPuzzlePrms::load(*services().fileUtility);
  buildRound();
}

// The pieces stay where they are but stop taking touches, and no pending step can run on into a
// new round.
void JigsawPuzzleActivity::stopContent() {
  engine::cancelAndReset(hintTimer_);
  engine::cancelAndReset(stepTimer_);
  engine::cancelAndReset(instructionTimer_);
  if (pulse_) pulse_->cancel();
  for (auto& p : pieces_) p->removeTouch();
}

// Clears the last round before anything new is made. With no current game, or no level chosen, it
// returns early and leaves an empty round group with no pieces and no hint.
void JigsawPuzzleActivity::buildRound() {
  Services& s = services();
  if (round_) round_->removeSelf();
  round_.reset();
  sub_.reset();
  finished_.reset();
  pieces_.clear();
  pulseDone_ = 0;
  engine::cancelAndReset(stepTimer_);
  engine::cancelAndReset(instructionTimer_);
  ++rounds_;

  round_ = engine::make<engine::Group>(&content());
  round_->id = "jigsaw_round";
  // Silhouette and pieces go into this inner group, so complete() can hide them together while the
  // finished picture, a child of round_, stays visible.
  sub_ = engine::make<engine::Group>(round_.get());

  GamePtr game = s.GameController->getCurrentGame();
  if (!game) return;
  std::optional<int> L = choice_.next(*s.utility, static_cast<int>(game->getLevels().size()), game->getId());
  if (!L) return;
  level_ = *L;
  // Levels count from 1 and the list from 0, so level 1 reads entry 0.
  levelName_ = game->getLevels()[*L - 1].name;
  const std::string id = game->getId();
  engine::consoleLine("cLevelPrms : " + table_.row(id, levelName_).dump());
  const JigsawPuzzlePrms::Record rec = JigsawPuzzlePrms::find(table_, id, levelName_);
  soundId_ = rec.soundId;
  const std::string dir = JigsawPuzzlePrms::folder(id, levelName_);

  const engine::Point c = boardCentre();
  auto silhouette = naturalImage(sub_.get(), s.engine, dir + "puzzle_complete.png");
  silhouette->id = "silhouette";
  silhouette->setPosition(c.x, c.y);
  silhouette->setFillColor({0, 0, 0, kSilhouetteA});

  const std::vector<engine::Point> rest = trayPoints(rec.pos.size(), s.geometry._h);
  for (size_t i = 0; i < rec.pos.size(); ++i) {
    // Record positions are offsets from the board centre: an offset of (-40, 30) puts the piece's
    // place 40 left of it and 30 below. Files and ids count from 1, so index 0 is piece_1.
    auto piece =
        JigsawObjectPiece::init(*s.widgets, {.imgPath = dir + "piece_" + std::to_string(i + 1) + ".png",
                                             .initalX = rest[i].x,
                                             .initalY = rest[i].y,
                                             .finalX = c.x + rec.pos[i].x,
                                             .finalY = c.y + rec.pos[i].y,
                                             .listener = [this](const ObjectPieceEvent& e) { onPiece(e); }});
    piece->id = "piece_" + std::to_string(i + 1);
    piece->addTouch();
    sub_->insert(piece);
    pieces_.push_back(piece);
  }

  instructionTimer_ = tasks().timer(kInstructionMs, [this] {
    instructionTimer_.reset();
    playInstruction("jigsaw_instruction");
  });
  armHint(kFirstHintMs);
}

void JigsawPuzzleActivity::armHint(engine::Ms ms) {
  clearHintHand();
  engine::cancelAndReset(hintTimer_);
  hintTimer_ = tasks().timer(ms, [this] {
    // Dropped before showHint() runs, so hintArmed() turns false if no loose piece is left to arm
    // the next hint.
    hintTimer_.reset();
    showHint();
  });
}

void JigsawPuzzleActivity::showHint() {
  clearHintHand();
  // Only the first loose piece in piece order is shown; the return keeps later ones waiting, and
  // the same piece is shown again until it is placed.
  for (auto& p : pieces_) {
    if (p->isPlaced) continue;
    ++hints_;
    showHintHand({.startX = p->initalX, .startY = p->initalY, .endX = p->finalX, .endY = p->finalY});
    hintTimer_ = tasks().timer(kNextHintMs, [this] {
      hintTimer_.reset();
      showHint();
    });
    return;
  }
}

void JigsawPuzzleActivity::onPiece(const ObjectPieceEvent& e) {
  if (stopped()) return;
  if (e.phase == ObjectPieceEvent::kBegan) {
    clearHintHand();
    engine::cancelAndReset(hintTimer_);
    return;
  }
  // Starting from "not empty" keeps a round without pieces from counting as complete.
  bool all = !pieces_.empty();
  for (auto& p : pieces_) all = all && p->isPlaced;
  if (e.matched && all) {
    clearHintHand();
    engine::cancelAndReset(hintTimer_);
    complete();
    return;
  }
  // Any other release restarts the full first wait, whether the piece missed or was placed while
  // others are still loose.
  armHint(kFirstHintMs);
}

// Waits one short step after the last piece lands before swapping the pieces for the whole
// picture.
void JigsawPuzzleActivity::complete() {
  stepTimer_ = tasks().timer(kStepMs, [this] {
    stepTimer_.reset();
    Services& s = services();
    GamePtr game = s.GameController->getCurrentGame();
    const engine::Point c = boardCentre();
    auto pic =
        naturalImage(round_.get(), s.engine,
                     JigsawPuzzlePrms::folder(game ? game->getId() : "", levelName_) + "puzzle_complete.png");
    pic->id = "puzzle_complete";
    pic->setPosition(c.x, c.y);
    finished_ = pic;
    sub_->alpha = 0;
    if (!soundId_.empty()) s.soundController->playWord(soundId_);
    pulse(0);
  });
}

// Walks kPulse by having each finished transition start the next index. At index 6, past the last
// entry, it clears the hints and schedules the celebration instead.
void JigsawPuzzleActivity::pulse(size_t step) {
  if (step >= std::size(kPulse)) {
    pulse_.reset();
    clearHintHand();
    engine::cancelAndReset(hintTimer_);
    stepTimer_ = tasks().timer(kStepMs, [this] {
      stepTimer_.reset();
      celebrateThenNextRound([this] { buildRound(); });
    });
    return;
  }
  const PulseStep& p = kPulse[step];
  pulse_ = tasks().to(finished_, {.xScale = p.scale,
                                  .yScale = p.scale,
                                  .time = p.time,
                                  .delay = p.delay,
                                  .easing = p.easing,
                                  .onComplete = [this, step](engine::DisplayObject&) {
                                    ++pulseDone_;
                                    pulse(step + 1);
                                  }});
}

}  // namespace app
