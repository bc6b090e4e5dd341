/*
 * Deals a grid of card pairs, follows taps to a match or a mismatch, and starts the next deal when
 * all pairs are found. A tap goes from onTap() through the card's opening to opened(), with held_
 * keeping the first card of a pair in between. input_ is the lock on taps: onTap() shuts it while
 * a card turns and opened() sees to its reopening. Three timers, for the instruction and input,
 * the hint and the end of the round, are cancelled at each deal and in stopContent().
 */
#include "app/scene/MatchingPairPlayActivity.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
  p.background = "assets/background/bg_matching_pair.jpg";
  p.whiteUnderlay = true;
  p.contentStarts = ContentStart::OnCreate;
  p.home = HomeAction::FirstParentGame;
  return p;
}
std::string instructionFor(const std::string& id) {
  if (id == "123_pair_matching_game") return "match_pair_instruction_number";
  if (id == "abc_pair_matching_game") return "match_pair_instruction_letter";
  return "match_pair_instruction_object";
}
}  // namespace

MatchingPairPlayActivity::MatchingPairPlayActivity(Services& services) : ActivityScene(services, form()) {}

void MatchingPairPlayActivity::buildContent(const engine::SceneOptions&) {
  table_ = MatchingPairGamePlayPrms::load(*services().fileUtility);
  deal();
}

void MatchingPairPlayActivity::stopContent() {
  for (auto& c : cards_) c->stop();
  engine::cancelAndReset(startTimer_);
  engine::cancelAndReset(hintTimer_);
  engine::cancelAndReset(endTimer_);
  input_ = false;
}

// Serves the first round and the later ones, so whatever the last round left is cleared first.
// Without a current game or a level it returns early, with an empty board and none of the three
// timers set.
void MatchingPairPlayActivity::deal() {
  Services& s = services();
  for (auto& c : cards_) c->stop();
  cards_.clear();
  held_.reset();
  if (board_) board_->removeSelf();
  board_ = engine::make<engine::Group>(&content());
  board_->id = "board";
  engine::cancelAndReset(startTimer_);
  engine::cancelAndReset(hintTimer_);
  engine::cancelAndReset(endTimer_);
  clearHintHand();
  ++rounds_;

  GamePtr game = s.GameController->getCurrentGame();
  if (!game) return;
  std::optional<int> L = choice_.next(*s.utility, static_cast<int>(game->getLevels().size()), game->getId());
  if (!L) return;
  level_ = *L;
  std::vector<MatchingPairGamePlayPrms::Face> faces = MatchingPairGamePlayPrms::faces(table_, game->getId());
  // Level 1 is two pairs, four cards. Level 6 is seven pairs, fourteen cards, the count from which
  // the board is shrunk.
  int pairs = level_ + 1;
  if (static_cast<int>(faces.size()) < pairs) {
    std::fprintf(stderr, "%s: level %d asks for %d pairs but the table has %zu faces; dealing %zu\n",
                 game->getId().c_str(), level_, pairs, faces.size(), faces.size());
    pairs = static_cast<int>(faces.size());
  }
  // Only the first faces, one per pair, are used, so this shuffle picks which ones appear; the
  // shuffle of recs decides where the cards lie.
  s.utility->shuffleTable(faces);
  struct Rec {
    int pair;
    char side;
  };
  std::vector<Rec> recs;
  for (int i = 1; i <= pairs; ++i) recs.insert(recs.end(), {{i, 'a'}, {i, 'b'}});
  s.utility->shuffleTable(recs);

  const int n = static_cast<int>(recs.size());
  const int perRow = MatchingPairGamePlayPrms::cardsPerRow(n);
  const int rows = n == 0 ? 0 : (n + perRow - 1) / perRow;
  const float stepX = PairCard::kWidth + kGap, stepY = PairCard::kHeight + kGap;
  for (int i = 0; i < n; ++i) {
    const int row = i / perRow, col = i % perRow;
    const int inRow = std::min(perRow, n - row * perRow);
    auto card = PairCard::init(*s.widgets, {.objsPrms = faces[recs[i].pair - 1], .id = recs[i].pair});
    card->id = "card_" + std::to_string(recs[i].pair) + "_" + recs[i].side;
    // Each row is centred on its own count, so a short last row sits in the middle. Ten cards at
    // four per row would make 3 rows at -1, 0 and 1 steps; the full rows run from -1.5 to 1.5
    // steps and the last two cards sit at -0.5 and 0.5.
    card->setPosition((col - (inRow - 1) / 2.f) * stepX, (row - (rows - 1) / 2.f) * stepY);
    board_->insert(card);
    // The card holds this listener, so a shared pointer to the card in it would keep the card
    // alive for good.
    std::weak_ptr<PairCard> weak = card;
    card->addTapListener([this, weak](const engine::TapEvent&) {
      if (auto c = weak.lock()) onTap(c);
      return true;
    });
    cards_.push_back(card);
  }
  const Geometry& g = s.geometry;
  board_->setPosition(g._w, g._h);
  if (n >= kShrinkFrom) board_->xScale = board_->yScale = kShrunk;
  raiseHomeButton();

  const std::string instruction = instructionFor(game->getId());
  startTimer_ = tasks().timer(kInstructionMs, [this, instruction] {
    playInstruction(instruction);
    // The first timer has run out by now, so its handle is reused and one cancel covers either
    // stage.
    startTimer_ = tasks().timer(kInputOpensMs - kInstructionMs, [this] { input_ = true; });
  });
  armHint();
}

void MatchingPairPlayActivity::armHint() {
  clearHintHand();
  engine::cancelAndReset(hintTimer_);
  hintTimer_ = tasks().timer(kHintMs, [this] { showHint(); });
}

void MatchingPairPlayActivity::showHint() {
  std::shared_ptr<PairCard> target;
  // With one card turned up the hint points at its partner, otherwise at the first unopened card.
  // When there is no target the hints pause until a tap or a deal arms them again.
  if (held_) {
    for (auto& c : cards_)
      if (c != held_ && c->pairId == held_->pairId && !c->isCompleted) target = c;
  } else {
    for (auto& c : cards_)
      if (!c->isOpened) {
        target = c;
        break;
      }
  }
  if (!target) return;
  hintAt_ = target->localToContent(0, 0);
  ++hints_;
  showHintHand({.startX = hintAt_.x + 100, .startY = hintAt_.y + 100, .endX = hintAt_.x, .endY = hintAt_.y});
  hintTimer_ = tasks().timer(kHintMs, [this] { showHint(); });
}

void MatchingPairPlayActivity::onTap(const std::shared_ptr<PairCard>& card) {
  if (!input_ || card->isOpened) return;
  input_ = false;
  std::weak_ptr<PairCard> weak = card;
  card->open([this, weak] {
    if (auto c = weak.lock()) opened(c);
  });
  armHint();
}

void MatchingPairPlayActivity::opened(const std::shared_ptr<PairCard>& card) {
  Services& s = services();
  if (!held_) {
    held_ = card;
    input_ = true;
    return;
  }
  // Emptied before the outcome plays, so the next card opened counts as the first of a new pair.
  auto held = std::move(held_);
  held_.reset();
  if (held->pairId == card->pairId) {
    s.soundController->playSFX("correct");
    const engine::Point a = card->localToContent(0, 0), b = held->localToContent(0, 0);
    s.particleSpark->onStartParticleSpark(a.x, a.y, "spark_1");
    s.particleSpark->onStartParticleSpark(b.x, b.y, "spark_2");
    held->hide({});
    card->hide([this] {
      if (!std::all_of(cards_.begin(), cards_.end(), [](const auto& c) { return c->isCompleted; })) return;
      engine::cancelAndReset(hintTimer_);
      clearHintHand();
      endTimer_ = tasks().timer(kEndMs, [this] {
        input_ = false;
        celebrateThenNextRound([this] { deal(); });
      });
    });
    // Open at once after a match, so play can go on while the pair fades. After a mismatch the
    // lock stays until the held card has turned back.
    input_ = true;
  } else {
    s.soundController->playSFX("wrong");
    card->close({});
    held->close([this] { input_ = true; });
  }
}

}  // namespace app
