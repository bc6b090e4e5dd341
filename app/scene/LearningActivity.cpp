/*
 * Runs the learning levels as a chain of timed steps, each started by the end of the one before.
 * buildLevel() clears the old level, copies its record and makes the cards, most of them hidden. A
 * level with characters goes through openCharacters(), dragPhase(), checkAllPlaced() and reveal();
 * one with only a picture goes through openPicture(), dragPhase() and pictureRevealed(). Both
 * paths end at startEndTimer(), which celebrates and builds the next level. The card pointers,
 * record_ and three timer handles are shared by all steps, so clearLevel() must stop everything
 * before replacing them.
 */
#include "app/scene/LearningActivity.hpp"

#include <algorithm>
#include <array>
#include <map>

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/platform/Console.hpp"

namespace app {

namespace {

constexpr const char* kLearnNumbers = "123_learn_game";
constexpr const char* kLearnLetters = "abc_learn_game";
constexpr float kOutlineGrey = 200 / 255.0f;

ActivitySceneParams form() {
  ActivitySceneParams p;
  p.background = LearningActivity::kBackground;
  p.whiteUnderlay = true;
  p.contentStarts = ContentStart::OnCreate;
  p.home = HomeAction::GameplayBackScene;
  return p;
}

// The letter cards' adjustments, by level name, for the first and the second character.
struct Adjustment {
  float fontFactor = 0, x = 0, y = 0, startX = 0, startY = 0;
};
// layoutFor() adds these to its base values; a level without an entry keeps the base layout. The x
// and y parts move the hidden and final points together, so a card and its outline stay aligned,
// while startX and startY move the opening and last points.
const std::map<std::string, std::array<Adjustment, 2>>& letterAdjustments() {
  static const std::map<std::string, std::array<Adjustment, 2>> table = {
      {"level_7", {Adjustment{.fontFactor = -40}, Adjustment{.fontFactor = -40, .y = -60, .startY = -30}}},
      {"level_10", {Adjustment{.fontFactor = -40}, Adjustment{.fontFactor = -60, .y = -40, .startY = -30}}},
      {"level_16", {Adjustment{}, Adjustment{.fontFactor = -40, .y = -40, .startY = -50}}},
      {"level_17", {Adjustment{}, Adjustment{.fontFactor = -45, .y = -45, .startY = -50}}},
      {"level_25", {Adjustment{.y = 10}, Adjustment{.fontFactor = -45, .y = -45, .startY = -50}}},
  };
  return table;
}

std::vector<float> components(const engine::Color& c) {
  return {c.r, c.g, c.b};
}

}  // namespace

// Built once on first use from 0 to 255 components, so 255 becomes 1 and 102 becomes 0.4.
const std::vector<engine::Color>& LearningActivity::textColors() {
  static const std::vector<engine::Color> colors = [] {
    const int rgb[6][3] = {{237, 112, 107}, {255, 102, 102}, {242, 165, 75},
                           {110, 214, 214}, {255, 179, 230}, {174, 123, 255}};
    std::vector<engine::Color> out;
    for (const auto& c : rgb) out.push_back({c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1});
    return out;
  }();
  return colors;
}

// The table is read once here; buildLevel() only looks records up in it.
LearningActivity::LearningActivity(Services& services) : ActivityScene(services, form()) {
  table_ = LearningGamePlayPrms::load(*services.fileUtility, services.geometry);
}

void LearningActivity::buildBackground() {
  // The base draws the background set in form() first, so the frame added afterwards lies over it.
  ActivityScene::buildBackground();
  const Geometry& geo = s_.geometry;
  auto frame = engine::make<engine::Image>(view.get(), kFrame, kFrameWidth, kFrameHeight);
  frame->id = "frame";
  frame->setPosition(geo._w, geo._h);
}

// An empty key is silently skipped, which lets callers pass value_or("") for a sound the record
// may lack.
void LearningActivity::say(const std::string& key) {
  if (!stopped() && !key.empty()) s_.soundController->playWord(key);
}

void LearningActivity::sfx(const std::string& key) {
  if (!stopped()) s_.soundController->playSFX(key);
}

// Gives the stations of one character card: where it opens, where it waits to be dragged, where it
// belongs and where it returns at the reveal. A pair is split 120 to each side of the centre, with
// the first character's drag row 130 above the middle and the second's 130 below.
LearningActivity::Layout LearningActivity::layoutFor(size_t count, size_t index) const {
  const Geometry& g = s_.geometry;
  const float w = g._w, h = g._h;
  Layout l{};
  if (count == 1) {
    l = {w, h, w + 200, h, w - 200, h, w, h - 130};
    // A lone number comes back at the left in reveal(), which leaves the right side to the word
    // card at w + 200.
    if (activityId_ == kLearnNumbers) l.lastX = w - 200;
  } else if (index == 0) {
    l = {w - 120, h, w + 200, h - 130, w - 200, h - 130, w - 120, h - 130};
  } else {
    l = {w + 120, h, w + 200, h + 130, w - 200, h + 130, w + 120, h - 130};
  }
  if (activityId_ == kLearnLetters) {
    // The index check matters because each table entry holds adjustments for two characters only.
    if (auto it = letterAdjustments().find(levelName_); it != letterAdjustments().end() && index < 2) {
      const Adjustment& a = it->second[index];
      l.fontFactor = a.fontFactor;
      l.hiddenX += a.x, l.hiddenY += a.y, l.finalX += a.x, l.finalY += a.y;
      l.startX += a.startX, l.startY += a.startY, l.lastX += a.startX, l.lastY += a.startY;
    }
  }
  return l;
}

// Needs level_ to exist already, since the new card is inserted there; removing that group then
// takes all the cards off the screen together.
std::shared_ptr<LearningObject> LearningActivity::card(LearningObjectDef def, const std::string& id) {
  auto c = LearningObject::init(*s_.widgets, std::move(def));
  c->id = id;
  level_->insert(c);
  return c;
}

void LearningActivity::stopPieces() {
  for (auto& c : chars_) c->stop();
  for (auto& c : outlines_) c->stop();
  for (auto* c : {&word_, &picture_, &shadow_})
    if (*c) (*c)->stop();
  if (counting_) counting_->stop();
}

// Timers and card motions are stopped before the pointers are dropped, because their callbacks use
// chars_, word_, picture_ and shadow_ without checking each of them.
void LearningActivity::clearLevel() {
  for (auto* t : {&introTimer_, &stepTimer_, &endTimer_})
    if (*t) (*t)->cancel();
  clearHintHand();
  stopPieces();
  if (level_) level_->removeSelf();
  level_.reset();
  chars_.clear();
  outlines_.clear();
  word_.reset();
  picture_.reset();
  shadow_.reset();
  counting_.reset();
  revealed_ = false;
  handShown_ = false;
  record_ = {};
}

// Unlike clearLevel(), this leaves the cards on screen and only halts their motion and the pending
// steps.
void LearningActivity::stopContent() {
  for (auto* t : {&introTimer_, &stepTimer_, &endTimer_})
    if (*t) (*t)->cancel();
  stopPieces();
}

void LearningActivity::buildLevel() {
  clearLevel();
  ++levelsBuilt_;
  level_ = engine::make<engine::Group>(&content());
  level_->id = "learning_level";
  GamePtr game = s_.GameController->getCurrentGame();
  activityId_ = game ? game->getId() : "";
  levelIndex_ = game ? game->getCurrentLevel() : 0;
  const auto& levels = game ? game->getLevels() : std::vector<LevelPrms>{};
  // Levels count from 1: with ten levels, 1 to 10 map to entries 0 to 9, and anything else gives
  // an empty name.
  levelName_ =
      levelIndex_ >= 1 && levelIndex_ <= static_cast<int>(levels.size()) ? levels[levelIndex_ - 1].name : "";

  const LearningGamePlayPrms::LevelPrms* found = LearningGamePlayPrms::find(table_, activityId_, levelName_);
  // This return and the one for a record with nothing to show both come before introTimer_ is set,
  // so no sound plays and the level does not move on by itself.
  if (!found) {
    engine::consoleLine("LearningActivity: " + activityId_ + " " + levelName_ +
                        " has no record; the screen shows its frame only");
    return;
  }
  // A copy, so the later callbacks read record_ and do not depend on the table entry.
  record_ = *found;
  const bool characters = record_.letterText && !record_.letterText->empty();
  if (record_.letterText && record_.letterText->size() > 2)
    engine::consoleLine("LearningActivity: " + activityId_ + " " + levelName_ + " has " +
                        std::to_string(record_.letterText->size()) +
                        " characters; the first two are laid out");
  if (!characters && !record_.wordImage) {
    engine::consoleLine("LearningActivity: " + activityId_ + " " + levelName_ +
                        " has neither characters nor a picture; the screen shows its frame only");
    return;
  }

  const Geometry& g = s_.geometry;
  // A roll of 1 to 6 becomes index 0 to 5. The argument of value_or is evaluated in any case, so a
  // roll is drawn even when the record names its own colour.
  const engine::Color color = record_.fontColor.value_or(textColors()[s_.utility->randomInt(1, 6) - 1]);
  const bool numbers = activityId_ == kLearnNumbers;

  // The word card, hidden until the reveal.
  word_ = card({.textPrms = LearningObjectDef::TextPrms{.text = record_.wordText.text,
                                                        .fontSize = record_.wordText.fontSize,
                                                        .color = components(color)},
                .listener = [this](const LearningObjectEvent& e) { onWord(e); }},
               "word");
  word_->soundId = record_.wordSoundId;
  word_->setPosition(g._w + 200, numbers ? g._h - 120 : g._h + 180);
  word_->alpha = 0;
  word_->addTouch();

  // The picture: the counting objects of a number level, else the word's picture.
  if (numbers && record_.countingPrms) {
    counting_ = CountingObjects::get123Objects(*s_.widgets, *record_.countingPrms);
    counting_->id = "picture";
    counting_->alpha = 0;
    level_->insert(counting_);
    // Returning false until the objects accept touches leaves early taps without effect. After
    // that only the end of a touch acts, and it also restarts the wait before the level ends.
    counting_->addTouchListener([this](const engine::TouchEvent& e) {
      if (!counting_ || !counting_->isTouchAllowed()) return false;
      if (e.phase == engine::TouchEvent::Ended) {
        counting_->scaleUpDown();
        say(record_.characterSoundId);
        startEndTimer();
      }
      return true;
    });
  } else if (record_.wordImage) {
    // Only a picture level has a shadow, as the target of the drag. It must be made and placed
    // before the picture, whose final point is copied from it below.
    if (!characters) {
      shadow_ = card({.imagePrms = LearningObjectDef::ImagePrms{.path = record_.wordImage->path,
                                                                .scale = record_.wordImage->scale,
                                                                .color = engine::Color{0, 0, 0, 0.4f}}},
                     "shadow");
      shadow_->setPosition(g._w - 200, g._h);
      shadow_->alpha = 0;
    }
    picture_ = card({.imagePrms = LearningObjectDef::ImagePrms{.path = record_.wordImage->path,
                                                               .scale = record_.wordImage->scale},
                     .listener = [this](const LearningObjectEvent& e) { onPicture(e); }},
                    "picture");
    picture_->soundId = record_.characterSoundId;
    picture_->addTouch();
    if (characters) {
      picture_->setPosition(g._w - 200, g._h + 120);
      picture_->alpha = 0;
    } else {
      picture_->setPosition(g._w, g._h);
      // The picture opens at the centre, but its resting point for the drag is 200 to the right,
      // where openPicture() fades it back in.
      picture_->initalX = picture_->hiddenAppearnceX = g._w + 200;
      picture_->initalY = picture_->hiddenAppearnceY = g._h;
      picture_->finalX = shadow_->x;
      picture_->finalY = shadow_->y;
    }
  }

  if (characters) {
    // Layouts exist for one or two characters, so further ones are left out: a text of three gives
    // two cards.
    const size_t n = std::min<size_t>(record_.letterText->size(), 2);
    // All outlines are made before any character card, so that both outlines lie beneath both
    // cards; a single loop would put the second outline above the first card.
    for (size_t i = 0; i < n; ++i) {
      const Layout l = layoutFor(n, i);
      const std::string& ch = (*record_.letterText)[i];
      const float size = kCharacterFontSize + l.fontFactor;
      auto outline = card(
          {.textPrms = LearningObjectDef::TextPrms{.text = ch, .fontSize = size, .color = {kOutlineGrey}}},
          "outline_" + std::to_string(i + 1));
      outline->setPosition(l.finalX, l.finalY);
      outline->alpha = 0;
      outlines_.push_back(outline);
    }
    for (size_t i = 0; i < n; ++i) {
      const Layout l = layoutFor(n, i);
      const std::string& ch = (*record_.letterText)[i];
      auto c = card({.textPrms = LearningObjectDef::TextPrms{.text = ch,
                                                             .fontSize = kCharacterFontSize + l.fontFactor,
                                                             .color = components(color)}},
                    "char_" + std::to_string(i + 1));
      c->soundId = record_.letterSoundId.value_or("");
      c->setPosition(l.startX, l.startY);
      // The point where the card reappears is also its starting point for the drag, so both pairs
      // take the same values.
      c->hiddenAppearnceX = c->initalX = l.hiddenX;
      c->hiddenAppearnceY = c->initalY = l.hiddenY;
      c->finalX = l.finalX;
      c->finalY = l.finalY;
      c->lastX = l.lastX;
      c->lastY = l.lastY;
      chars_.push_back(c);
    }
  }
  // The characters' listeners are set once the cards exist: each names its own card.
  for (auto& c : chars_) {
    // The card holds this listener, so a shared pointer inside it would make the card keep itself
    // alive. The weak one lets clearLevel() free it.
    std::weak_ptr<LearningObject> weak = c;
    c->setListener([this, weak](const LearningObjectEvent& e) {
      if (auto card = weak.lock()) onCharacter(*card, e);
    });
    c->addTouch();
  }

  raiseHomeButton();
  introTimer_ = tasks().timer(kSoundDelayMs, [this, characters] {
    say(record_.letterSoundId.value_or(record_.wordSoundId));
    // The second wait reuses the same handle, so cancelling introTimer_ stops the opening at
    // either stage.
    introTimer_ = tasks().timer(kOpeningDelayMs, [this, characters] {
      if (characters)
        openCharacters();
      else
        openPicture();
    });
  });
}

// Breaks up all the cards at once but lets only the last one's callbacks act, so the return and
// the explosion sound happen once per level. With a single character, that card is also the last.
void LearningActivity::openCharacters() {
  const size_t n = chars_.size();
  for (size_t i = 0; i < n; ++i) {
    const bool last = i + 1 == n;
    chars_[i]->breakAndMoveOut(
        [this, last] {
          if (!last) return;
          // Every card comes back beside the outlines; the last to fade in opens the drag phase.
          for (size_t k = 0; k < chars_.size(); ++k) {
            auto& c = chars_[k];
            // Stays empty for every card but the last, so the drag phase is opened only once.
            std::function<void()> done;
            if (k + 1 == chars_.size())
              done = [this] {
                dragPhase(chars_[0]->hiddenAppearnceX, chars_[0]->hiddenAppearnceY, chars_[0]->finalX,
                          chars_[0]->finalY, [this] {
                            for (auto& c : chars_) {
                              c->setTouchStatus(true);
                              c->setDragTouch(true);
                            }
                          });
              };
            c->fadeIn(c->hiddenAppearnceX, c->hiddenAppearnceY, done);
          }
          for (auto& o : outlines_) o->fadeIn(o->x, o->y);
        },
        [this, last] {
          if (last) sfx("explosion");
        });
  }
}

void LearningActivity::dragPhase(float fromX, float fromY, float toX, float toY,
                                 std::function<void()> allowDrags) {
  // The hand helps in levels 1 to 3 only, and once per built level, as clearLevel() resets the
  // flag: level 3 shows it, level 4 does not.
  if (levelIndex_ >= 1 && levelIndex_ <= 3 && !handShown_) {
    handShown_ = true;
    showHintHand({.startX = fromX, .startY = fromY, .endX = toX, .endY = toY});
  }
  std::string instruction = activityId_ == kLearnNumbers   ? "drag_number_correct_position"
                            : activityId_ == kLearnLetters ? "drag_letter_correct_position"
                                                           : "drag_object_correct_position";
  playInstruction(instruction);
  // Dragging is unlocked only after this wait, so the instruction has begun before a card can
  // move. The pending unlock sits in stepTimer_ and is cancelled with the level.
  stepTimer_ = tasks().timer(kDragAllowedMs, std::move(allowDrags));
}

// A touch that begins withdraws the hand and names a loose card. On release, a match leads to the
// placement check, and a tap on a card already in place makes it bounce and speak.
void LearningActivity::onCharacter(LearningObject& card, const LearningObjectEvent& e) {
  if (e.phase == LearningObject::kBegan) {
    clearHintHand();
    if (!card.isPlaced) say(record_.letterSoundId.value_or(""));
    return;
  }
  if (e.matched) {
    stepTimer_ = tasks().timer(kPlacedCheckMs, [this] { checkAllPlaced(); });
    return;
  }
  if (e.isPlaced && *e.isPlaced) {
    // A placed card tapped while another is loose, or after the reveal.
    card.scaleUpDown();
    say(record_.letterSoundId.value_or(""));
    if (revealed_) startEndTimer();
  }
}

void LearningActivity::checkAllPlaced() {
  // With two cards, the check after the first placement stops here, and the one after the second
  // goes on.
  if (!std::all_of(chars_.begin(), chars_.end(), [](const auto& c) { return c->isPlaced; })) return;
  for (auto& o : outlines_) o->isVisible = false;
  for (size_t k = 0; k < chars_.size(); ++k) {
    chars_[k]->setTouchStatus(false);
    // Only the last card carries reveal(), so it runs once however many cards fade out.
    chars_[k]->fadeOut(kPlacedStayMs, k + 1 == chars_.size() ? std::function<void()>([this] { reveal(); })
                                                             : std::function<void()>{});
  }
}

// The characters return at their last points together with the word. revealed() waits for the
// counting objects or the picture to finish fading in, or runs at once when the level has neither.
void LearningActivity::reveal() {
  for (auto& c : chars_) c->fadeIn(c->lastX, c->lastY);
  word_->fadeIn(word_->x, word_->y);
  if (counting_)
    counting_->fadeIn(0, 0, [this] { revealed(); });
  else if (picture_)
    picture_->fadeIn(picture_->x, picture_->y, [this] { revealed(); });
  else
    revealed();
}

// Opens the free tapping phase: the cards take touches again and the end timer starts, which each
// later tap on them pushes back.
void LearningActivity::revealed() {
  revealed_ = true;
  if (picture_) picture_->setTouchStatus(true);
  say(record_.instructionSoundId.value_or(record_.characterSoundId));
  for (auto& c : chars_) c->setTouchStatus(true);
  word_->setTouchStatus(true);
  startEndTimer();
}

void LearningActivity::onWord(const LearningObjectEvent& e) {
  if (e.phase != LearningObject::kReleased || !e.isPlaced) return;
  word_->scaleUpDown();
  say(record_.wordSoundId);
  startEndTimer();
}

// The picture has two roles, told apart by chars_: beside characters it only answers taps after
// the reveal, and without them it is the card being dragged.
void LearningActivity::onPicture(const LearningObjectEvent& e) {
  if (!picture_) return;
  if (!chars_.empty()) {
    // The picture beside the characters: a tap after the reveal.
    if (e.phase != LearningObject::kReleased || !e.isPlaced) return;
    picture_->scaleUpDown();
    say(record_.characterSoundId);
    startEndTimer();
    return;
  }
  // A picture level: the picture is what is dragged.
  if (e.phase == LearningObject::kBegan) {
    clearHintHand();
    // A loose picture says the word being learnt, and once in place it gives the character sound
    // instead.
    say(picture_->isPlaced ? record_.characterSoundId : record_.wordSoundId);
    return;
  }
  if (e.matched) {
    stepTimer_ = tasks().timer(kPlacedCheckMs, [this] { pictureRevealed(); });
    return;
  }
  if (e.isPlaced && *e.isPlaced && revealed_) {
    picture_->scaleUpDown();
    startEndTimer();
  }
}

// Needs both picture_ and shadow_. The picture leaves the centre, and after a pause the shadow
// appears at the left and the picture at the right; its arrival starts the drag phase. The
// geometry is captured by value, so the delayed callbacks hold their own copy.
void LearningActivity::openPicture() {
  const Geometry& g = s_.geometry;
  picture_->fadeOut(kPictureStayMs, [this, g] {
    stepTimer_ = tasks().timer(kPictureReturnMs, [this, g] {
      shadow_->fadeIn(shadow_->x, shadow_->y);
      picture_->fadeIn(g._w + 200, g._h, [this] {
        dragPhase(picture_->x, picture_->y, shadow_->x, shadow_->y, [this] {
          picture_->setTouchStatus(true);
          picture_->setDragTouch(true);
        });
      });
    });
  });
}

// Does for a picture level what checkAllPlaced() and reveal() do for characters. Touches are off
// while the picture fades out, and it then returns 60 above the centre together with the word
// card.
void LearningActivity::pictureRevealed() {
  const Geometry& g = s_.geometry;
  shadow_->isVisible = false;
  picture_->setTouchStatus(false);
  picture_->fadeOut(kPlacedStayMs, [this, g] {
    picture_->fadeIn(g._w, g._h - 60);
    picture_->setTouchStatus(true);
    word_->fadeIn(word_->x, word_->y);
    word_->setTouchStatus(true);
    say(record_.instructionSoundId.value_or(record_.characterSoundId));
    revealed_ = true;
    startEndTimer();
  });
}

// Each call cancels the previous wait, so the level ends kEndMs after the last tap that called it,
// not after the reveal.
void LearningActivity::startEndTimer() {
  if (endTimer_) endTimer_->cancel();
  endTimer_ = tasks().timer(kEndMs, [this] { celebrateThenNextRound([this] { buildLevel(); }); });
}

}  // namespace app
