/*
 * Runs a spelling game in which tapped letter tiles fly one after another into a row of slots.
 * buildContent loads the word table and buildRound lays out a level from it; a right tap then goes
 * through onTap, the tile's flight and arrived, which either opens input for the next position or
 * ends the word and leads back to buildRound. next_ is the 1-based position being filled, and
 * input_ is the gate that ignores taps while a tile is flying. The timers are cancelled before a
 * rebuild and on stop, so none of them acts on a round that has gone.
 */
#include "app/scene/SpellingPlayActivity.hpp"

#include <algorithm>
#include <map>

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/sceneWidgets/HintHand/HintHand.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ParticleSpark.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/core/Handles.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"

namespace app {

namespace {
ActivitySceneParams form() {
  ActivitySceneParams p;
  p.contentStarts = ContentStart::OnCreate;
  p.home = HomeAction::FirstParentGame;
  return p;
}
constexpr const char* kSlot = "assets/shaded_btn_green.png";
}  // namespace

SpellingPlayActivity::SpellingPlayActivity(Services& services) : ActivityScene(services, form()) {}

void SpellingPlayActivity::buildBackground() {
  const Geometry& g = services().geometry;
  engine::Group* v = view.get();
  auto white = engine::make<engine::Rect>(v, g._WC, g._H);
  white->setPosition(g._w, g._h);
  auto sky = engine::make<engine::Rect>(v, g._WC, g._H);
  sky->setFillColor({198 / 255.f, 229 / 255.f, 236 / 255.f, 1});
  sky->setPosition(g._w, g._h);
  auto grass = engine::make<engine::Image>(v, "assets/spelling_activity_grass.png", 1460, 415);
  // Half the image height is taken off, so the lower edge of the grass lies 40 units below g._H.
  grass->setPosition(g._w, g._H + 40 - 415 / 2.f);
  auto cloud1 = engine::make<engine::Image>(v, "assets/spelling_activity_cloud.png", 207, 131);
  cloud1->setPosition(g._w - 460, g._h - 220);
  cloud1->xScale = cloud1->yScale = 0.7f;
  auto cloud2 = engine::make<engine::Image>(v, "assets/spelling_activity_cloud.png", 207, 131);
  cloud2->setPosition(g._w + 460, g._h - 220);
  cloud2->xScale = cloud2->yScale = 0.6f;
  auto sun = engine::make<engine::Image>(v, "assets/spelling_activity_sun.png", 128, 128);
  sun->setPosition(g._w + 500, g._h - 260);
  auto frame = engine::make<engine::Image>(v, "assets/spelling_activity_frame.png", 800, 519);
  frame->setPosition(g._w, g._h - 10);
}

void SpellingPlayActivity::buildContent(const engine::SceneOptions&) {
  table_ = SpellingGamePlayPrms::load(*services().fileUtility);
  buildRound();
}

void SpellingPlayActivity::stopContent() {
  // A flying tile holds a callback into arrived, so the tiles are stopped along with the timers.
  for (auto& t : tiles_) t->stop();
  engine::cancelAndReset(startTimer_);
  engine::cancelAndReset(hintTimer_);
  engine::cancelAndReset(endTimer_);
  input_ = false;
}

void SpellingPlayActivity::buildRound() {
  Services& s = services();
  // The old round is cleared before the early returns below: without a game or a level there are
  // no tiles and input stays closed.
  for (auto& t : tiles_) t->stop();
  tiles_.clear();
  slots_.clear();
  if (block_) block_->removeSelf();
  block_.reset();
  engine::cancelAndReset(startTimer_);
  engine::cancelAndReset(hintTimer_);
  engine::cancelAndReset(endTimer_);
  clearHintHand();
  input_ = false;
  ++rounds_;

  GamePtr game = s.GameController->getCurrentGame();
  if (!game) return;
  // The choice is a 1-based level number, hence the -1 where it indexes getLevels(); an empty
  // result builds nothing.
  std::optional<int> L = choice_.next(*s.utility, static_cast<int>(game->getLevels().size()), game->getId());
  if (!L) return;
  level_ = *L;
  const auto rec = SpellingGamePlayPrms::find(table_, game->getId(), game->getLevels()[*L - 1].name);
  wordSoundId_ = rec.wordSoundId;

  const Geometry& g = s.geometry;
  // The picture first, so that it lies behind the block.
  if (picture_) picture_->removeSelf();
  auto pic = engine::make<engine::Image>(&content(), rec.wordImage.path, 340, 340);
  pic->id = "word_image";
  pic->setPosition(g._w + rec.wordImage.xFactor, g._h + rec.wordImage.yFactor);
  picture_ = pic;

  block_ = engine::make<engine::Group>(&content());
  block_->id = "tiles_block";
  const std::vector<std::string> word = SpellingGamePlayPrms::characters(rec.word);
  struct Cut {
    std::string c;
    std::vector<int> positions;
  };
  // Equal letters share the full list of their positions. For "apple" both p tiles carry {2, 3},
  // so the child may tap them in either order.
  std::vector<Cut> cuts;
  for (size_t i = 0; i < word.size(); ++i) {
    Cut cut{word[i], {}};
    for (size_t k = 0; k < word.size(); ++k)
      if (word[k] == word[i]) cut.positions.push_back(static_cast<int>(k + 1));
    cuts.push_back(std::move(cut));
  }
  s.utility->shuffleTable(cuts);

  const int n = static_cast<int>(cuts.size());
  // Centres the row on the block's origin: 5 letters give -(5 - 1) * 85 / 2 = -170, so the centres
  // run from -170 to 170.
  const float left = -(n - 1) * kSlotStep / 2;
  std::map<std::string, size_t> seen;  // equal letters take their positions in shuffled order
  for (int i = 0; i < n; ++i) {
    const float x = left + i * kSlotStep;
    // The upper row at -160 is kept in slots_ as the flight targets; the lower row at +160 only
    // backs the tiles and stays behind when they leave.
    auto slot = engine::make<engine::Image>(block_.get(), kSlot, 85, 87);
    slot->id = "slot_" + std::to_string(i + 1);
    slot->setPosition(x, -kRowGap / 2);
    slots_.push_back(slot);
    auto base = engine::make<engine::Image>(block_.get(), kSlot, 85, 87);
    base->setPosition(x, kRowGap / 2);
  }
  for (int i = 0; i < n; ++i) {
    auto tile = LetterTile::init(*s.widgets, {.character = cuts[i].c, .indexs_array = cuts[i].positions});
    // The first p of "apple" in shuffled order becomes tile_2 and the second tile_3. The id only
    // names the tile; taps are judged by fits.
    const size_t nth = seen[cuts[i].c]++;
    tile->id = "tile_" + std::to_string(cuts[i].positions[std::min(nth, cuts[i].positions.size() - 1)]);
    tile->setPosition(left + i * kSlotStep, kRowGap / 2);
    block_->insert(tile);
    // The tile owns this listener, so a shared pointer captured here would keep the tile alive for
    // good.
    std::weak_ptr<LetterTile> weak = tile;
    tile->addTapListener([this, weak](const engine::TapEvent&) {
      if (auto t = weak.lock()) onTap(t);
      return true;
    });
    tiles_.push_back(tile);
  }
  block_->setPosition(g._w, g._h - 10);
  // Eight slots span 8 * 85 = 680 units, which the 0.88 scale brings down to about 598; the
  // picture gives up 0.1 of its own scale.
  if (static_cast<size_t>(n) >= kShrinkFrom) {
    block_->xScale = block_->yScale = kShrunk;
    pic->xScale = pic->yScale = rec.wordImage.scale - 0.1f;
  } else {
    pic->xScale = pic->yScale = rec.wordImage.scale;
  }
  raiseHomeButton();

  next_ = 1;
  // The second delay is 3000 - 600 = 2400 ms, so the word is spoken and input opens 3000 ms after
  // the build. Both stages use the same handle, so one cancel stops whichever is pending.
  startTimer_ = tasks().timer(kInstructionMs, [this] {
    playInstruction("spelling_instruction");
    startTimer_ = tasks().timer(kInputOpensMs - kInstructionMs, [this] {
      services().soundController->playWord(wordSoundId_);
      input_ = true;
    });
  });
  armHint();
}

// Restarts the 12-second wait. onTap calls this after right and wrong taps alike, but a tap
// ignored by its guard leaves the wait running.
void SpellingPlayActivity::armHint() {
  clearHintHand();
  engine::cancelAndReset(hintTimer_);
  hintTimer_ = tasks().timer(kHintMs, [this] { showHint(); });
}

void SpellingPlayActivity::showHint() {
  std::shared_ptr<LetterTile> target;
  for (auto& t : tiles_)
    if (!t->isPressed && t->fits(next_)) {
      target = t;
      break;
    }
  if (!target) return;
  // The tile sits in a block that is moved and perhaps scaled, so its centre is converted to
  // content units for the hand.
  hintAt_ = target->localToContent(0, 0);
  ++hints_;
  showHintHand({.startX = hintAt_.x + 100, .startY = hintAt_.y + 100, .endX = hintAt_.x, .endY = hintAt_.y});
  hintTimer_ = tasks().timer(kHintMs, [this] { showHint(); });
}

void SpellingPlayActivity::onTap(const std::shared_ptr<LetterTile>& tile) {
  if (!input_ || tile->isPressed) return;
  Services& s = services();
  if (tile->fits(next_)) {
    input_ = false;
    const engine::Point at = tile->localToContent(0, 0);
    s.particleSpark->onStartParticleSpark(at.x, at.y, "spark_1");
    s.particleSpark->onStartParticleSpark(at.x, at.y, "spark_2");
    s.soundController->playSFX("correct");
    // Set before the flight, so this tile can be neither tapped again nor picked by showHint.
    tile->isPressed = true;
    tile->toFront();
    // Slot and tile share the block as parent, so the slot's coordinates serve as the target
    // unconverted. next_ advances only on arrival.
    const auto& slot = slots_[next_ - 1];
    tile->moveTo(slot->x, slot->y, [this] { arrived(); });
  } else {
    s.soundController->playSFX("wrong");
  }
  armHint();
}

void SpellingPlayActivity::arrived() {
  // After the last letter input stays closed, and the hint that the final tap armed is cancelled
  // so that no hand shows up during the ending.
  if (next_ >= static_cast<int>(tiles_.size())) {
    services().soundController->playWord(wordSoundId_);
    engine::cancelAndReset(hintTimer_);
    clearHintHand();
    endTimer_ = tasks().timer(kEndMs, [this] {
      input_ = false;
      celebrateThenNextRound([this] { buildRound(); });
    });
    return;
  }
  ++next_;
  input_ = true;
}

}  // namespace app
