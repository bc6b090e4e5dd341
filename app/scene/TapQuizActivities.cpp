/*
 * Builds three small quizzes from the pictures, letters and questions in QuizContent; each draws
 * its options at random, lays them out around a local origin and then centres the whole group on
 * the screen. A touch that ends on an option passes through onEnded() to its quiz, which ignores
 * it once the scene has stopped. Only the colour quiz has further rounds: its tiles carry the
 * pressed and animating flags that its onTap() uses to gate input, and a timer leads back to
 * buildRound(). The other two build everything once in buildContent().
 */
#include "app/scene/TapQuizActivities.hpp"

#include <algorithm>

#include "app/Services.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/platform/Console.hpp"
#include "engine/render/Fonts.hpp"

namespace app {

namespace {
using engine::TouchEvent;

// A listener that answers a touch ending on the object and takes every phase, so that what lies
// below never sees it.
engine::TouchListener onEnded(std::function<void()> fn) {
  return [fn = std::move(fn)](const TouchEvent& e) {
    if (e.phase == TouchEvent::Ended) fn();
    return true;
  };
}

std::shared_ptr<engine::Image> picture(engine::Group* parent, const QuizContent::Picture& p) {
  auto img = engine::make<engine::Image>(parent, p.path, p.width, p.height);
  // The picture keeps its nominal width and height and is scaled as an object, so layout code has
  // to multiply by the scale itself.
  img->xScale = img->yScale = p.scale;
  return img;
}

// Moves a group so that the bounds of its children are centred on (x, y) of its parent.
void centreOn(engine::Group& g, float x, float y) {
  // Children reaching from -50 to 250 have their middle at 100; to centre them on x = 400 the
  // group goes to 300. This holds for an unscaled group.
  const engine::Bounds b = g.childrenBounds();
  g.setPosition(x - (b.xMin + b.xMax) / 2, y - (b.yMin + b.yMax) / 2);
}

std::shared_ptr<engine::Text> blackText(engine::Group* parent, engine::Fonts& fonts, const std::string& s,
                                        float size) {
  auto t = engine::make<engine::Text>(parent, fonts, s, engine::Fonts::kSystemFont, size);
  t->setFillColor({0, 0, 0, 1});
  return t;
}
}  // namespace

// ---- the colour quiz

void ColourTile::setPressed(Tasks& tasks) {
  // Set at the tap, not at the end of the fade, so that isAllAnswersTapped() already counts this
  // tile when onTap() asks right afterwards.
  isPressed = true;
  isAnimInProcess = true;
  engine::TransitionParams p;
  p.xScale = p.yScale = kSwellScale;
  p.alpha = 0;
  p.time = kSwellMs;
  p.onComplete = [this](engine::DisplayObject&) { isAnimInProcess = false; };
  // Must come before the new transition is stored, because stop() cancels whatever transition_
  // holds.
  stop();
  transition_ = tasks.to(std::static_pointer_cast<engine::DisplayObject>(shared_from_this()), p);
}

void ColourTile::playWrong(Tasks& tasks) {
  isAnimInProcess = true;
  stop();
  // The three steps laid out on one timeline, so that the wobble takes its 160 ms whatever the
  // frame rate rounds each step to.
  static constexpr float to[3] = {kWobbleDegrees, -kWobbleDegrees, 0};
  engine::Ms delay = 0;
  for (int step = 0; step < 3; ++step) {
    engine::TransitionParams p;
    p.rotation = to[step];
    p.time = kWobbleMs[step];
    // The delays come out as 0, 40 and 120 ms, so the last step ends at 160.
    p.delay = delay;
    delay += kWobbleMs[step];
    // Only the last step clears the flag, which keeps the whole board closed to taps until the
    // wobble is over.
    if (step == 2) p.onComplete = [this](engine::DisplayObject&) { isAnimInProcess = false; };
    wobble_[step] = tasks.to(std::static_pointer_cast<engine::DisplayObject>(shared_from_this()), p);
  }
}

void ColourTile::stop() {
  if (transition_) transition_->cancel();
  transition_.reset();
  for (auto& w : wobble_) {
    if (w) w->cancel();
    w.reset();
  }
}

ColorsGameActivity1::ColorsGameActivity1(Services& services) : QuizScene(services) {}

void ColorsGameActivity1::buildContent(const engine::SceneOptions&) {
  buildRound();
}

// Cancelling the timer matters as much as stopping the tiles: otherwise a new round could be built
// on a stopped scene.
void ColorsGameActivity1::stopContent() {
  for (auto& t : tiles_) t->stop();
  if (next_) next_->cancel();
  next_.reset();
}

// onTap() marks only answers as pressed, so a plain count of pressed tiles is enough to compare
// with right_.
bool ColorsGameActivity1::isAllAnswersTapped() const {
  return std::count_if(tiles_.begin(), tiles_.end(), [](const auto& t) { return t->isPressed; }) == right_;
}

void ColorsGameActivity1::buildRound() {
  Services& s = services();
  // The completion callbacks hold a bare pointer to their tile, so the transitions are cancelled
  // before the tiles are let go.
  for (auto& t : tiles_) t->stop();
  tiles_.clear();
  engine::Group& round = newRound();
  ++rounds_;
  const auto& colours = QuizContent::colours();
  const QuizContent::Colour& asked = colours.front();  // every round asks for black
  const Geometry& g = s.geometry;
  title("Tap on all the " + asked.colorId + " objects", g._w, 70);

  Utility& u = *s.utility;
  std::vector<QuizContent::Picture> right, wrong;
  // Three copies of each black picture make the pool large enough for up to five answers: two
  // pictures already give six. The same picture can therefore appear up to three times on a board.
  for (int k = 0; k < 3; ++k)
    for (const auto& p : asked.objs) right.push_back(p);
  u.shuffleTable(right);
  // Starts at 1 to leave out the asked colour. The pool must hold at least 12 pictures, the number
  // needed when only three answers are drawn.
  for (size_t c = 1; c < colours.size(); ++c)
    for (const auto& p : colours[c].objs) wrong.push_back(p);
  u.shuffleTable(wrong);
  right_ = u.randomInt(3, 5);
  struct Pick {
    QuizContent::Picture picture;
    bool answer;
  };
  std::vector<Pick> picks;
  for (int i = 0; i < right_; ++i) picks.push_back({right[i], true});
  for (int i = 0; i < kTiles - right_; ++i) picks.push_back({wrong[i], false});
  // Mixes answers and options; until here all the answers stand first.
  u.shuffleTable(picks);

  auto board = engine::make<engine::Group>(&round);
  board->id = "board";
  // x and y are tile centres and the first tile is at (0, 0). With tiles of 100 by 100 the columns
  // are 120 apart, the first row ends at 50, and the second is centred at 50 + 20 + 50 = 120.
  float x = 0, y = 0, rowBottom = 0;
  for (int i = 0; i < kTiles; ++i) {
    const QuizContent::Picture& p = picks[i].picture;
    const float w = p.width * p.scale, h = p.height * p.scale;
    if (i > 0 && i % kPerRow == 0) {  // the sixth and the eleventh start a row
      x = 0;
      y = rowBottom + kGap + h / 2;
    } else if (i > 0) {
      x += kGap + w;  // the previous tile's half width and this one's: tiles of one size
    }
    // Keeps the lowest edge so far, so a row clears the tallest tile of the row above.
    rowBottom = std::max(rowBottom, y + h / 2);
    auto tile = engine::make<ColourTile>(board.get());
    tile->id = picks[i].answer ? "answer" : "option";
    tile->isAnswer = picks[i].answer;
    picture(tile.get(), p);
    tile->setPosition(x, y);
    // The tile owns this listener; a shared pointer in it would make the tile keep itself alive.
    std::weak_ptr<ColourTile> weak = tile;
    tile->addTouchListener(onEnded([this, weak] {
      if (auto t = weak.lock()) onTap(t);
    }));
    tiles_.push_back(tile);
  }
  centreOn(*board, g._w, g._h + 40);
}

void ColorsGameActivity1::onTap(const std::shared_ptr<ColourTile>& tile) {
  if (stopped() || tile->isPressed) return;
  // No tap counts while any tile's feedback runs.
  for (const auto& t : tiles_)
    if (t->isAnimInProcess) return;
  if (!tile->isAnswer) {
    tile->playWrong(tasks());
    engine::consoleLine("wrong answer pressed");
    return;
  }
  tile->setPressed(tasks());
  engine::consoleLine("right answer pressed");
  if (!isAllAnswersTapped()) return;
  engine::consoleLine("level complete play level finish and start next level");
  // The wait counts from the last right tap, so it includes the 200 ms fade. Wrong tiles can still
  // wobble meanwhile; buildRound() cancels that.
  next_ = tasks().timer(kNextRoundMs, [this] { buildRound(); });
}

// ---- the missing-letter quiz

AlphabetGameActivity2::AlphabetGameActivity2(Services& services) : QuizScene(services) {}

void AlphabetGameActivity2::buildContent(const engine::SceneOptions&) {
  Services& s = services();
  engine::Fonts& fonts = s.engine.fonts();
  Utility& u = *s.utility;
  const Geometry& g = s.geometry;
  engine::Group& round = newRound();
  title("Tap on the missing letter", g._w, 70);

  const auto& letters = QuizContent::letters();
  const QuizContent::Letter& asked = letters.front();  // always the first entry: a, apple
  letter_ = asked.letterId;
  // A longer word is cut to 12 letters so that the slots keep to their row.
  word_ = asked.objName.substr(0, kMostLetters);

  // The draw runs from 1 to the size, hence the -1. The entry needs at least one picture.
  const QuizContent::Picture& shown = asked.objs[u.randomInt(1, static_cast<int>(asked.objs.size())) - 1];
  auto pic = engine::make<engine::Image>(&round, shown.path, shown.width * 2, shown.height * 2);
  pic->id = "word_image";
  pic->setPosition(g._w, g._h);

  board_ = engine::make<engine::Group>(&round);
  board_->id = "board";
  // Centres the slots on 0: five letters give -(5 - 1) * 70 / 2 = -140, so the slots stand at
  // -140, -70, 0, 70 and 140.
  const float left = -(static_cast<float>(word_.size()) - 1) * kSlotStep / 2;
  for (size_t k = 0; k < word_.size(); ++k) {
    const float x = left + static_cast<float>(k) * kSlotStep;
    auto slot = engine::make<engine::Rect>(board_.get(), 60, 70);
    slot->id = "slot_" + std::to_string(k + 1);
    slot->setFillColor({1, 1, 1, 1});
    slot->setPosition(x, 0);
    auto t = blackText(board_.get(), fonts, k == 0 ? "_" : std::string(1, word_[k]), 60);
    t->setPosition(x, 0);
    // The underscore is kept because the right letter later replaces it and glides to its place.
    if (k == 0) gap_ = t;
  }

  std::vector<std::string> wrong;
  for (const auto& l : letters)
    if (l.letterId != asked.letterId) wrong.push_back(l.letterId);
  u.shuffleTable(wrong);
  // At most four wrong letters, fewer if the content has fewer; the asked one is added afterwards
  // and so is always on offer.
  std::vector<std::string> options(wrong.begin(), wrong.begin() + std::min<size_t>(4, wrong.size()));
  options.push_back(asked.letterId);
  u.shuffleTable(options);
  // The same centring as for the slots: five squares run from -240 to 240 in steps of 120.
  const float squaresLeft = -(static_cast<float>(options.size()) - 1) * kSquareStep / 2;
  for (size_t i = 0; i < options.size(); ++i) {
    // Only the label and the id are in upper case. The listener keeps the letter as the content
    // has it, since onTap() compares it with letter_.
    std::string upper = options[i];
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto square = engine::make<engine::Rect>(board_.get(), 100, 100);
    square->id = "letter_" + upper;
    square->setFillColor({1, 1, 1, 1});
    square->setPosition(squaresLeft + static_cast<float>(i) * kSquareStep, kRowsApart);
    auto t = blackText(board_.get(), fonts, upper, 60);
    t->setPosition(square->x, square->y);
    std::weak_ptr<engine::Text> weak = t;
    square->addTouchListener(onEnded([this, letter = options[i], weak] { onTap(letter, weak.lock()); }));
  }
  centreOn(*board_, g._w, g._h + 30);
}

void AlphabetGameActivity2::onTap(const std::string& letter, const std::shared_ptr<engine::Text>& text) {
  if (stopped() || answered_) return;
  answered_ = true;  // only the first answer counts, right or wrong
  // A label that no longer exists cannot glide, so it ends here as well.
  if (letter != letter_ || !text) {
    engine::consoleLine("wrong answer pressed");
    return;
  }
  if (gap_) gap_->isVisible = false;
  // Raised above its siblings, so the letter is not hidden behind squares or slots on its way.
  text->toFront();
  engine::TransitionParams p;
  // Usable without conversion because the letter and the gap are both children of board_.
  p.x = gap_ ? gap_->x : text->x;
  p.y = gap_ ? gap_->y : text->y;
  p.time = kGlideMs;
  tasks().to(text, p);
  engine::consoleLine("play the next level");
}

// ---- the counting quiz

NumbersGameActivity1::NumbersGameActivity1(Services& services) : QuizScene(services) {}

void NumbersGameActivity1::buildContent(const engine::SceneOptions&) {
  Services& s = services();
  Utility& u = *s.utility;
  const Geometry& g = s.geometry;
  engine::Group& round = newRound();
  title("Count and tap on the right number", g._w, 80);

  const auto& questions = QuizContent::countQuestions();
  const QuizContent::CountQuestion& q = questions[u.randomInt(1, static_cast<int>(questions.size())) - 1];
  answer_ = q.answerId;
  auto balls = engine::make<engine::Group>(&round);
  balls->id = "balls";
  // Each ball keeps the position its question gives it; only the group as a whole is moved, to the
  // left of the middle.
  for (const auto& b : q.balls) picture(balls.get(), b)->setPosition(b.x, b.y);
  centreOn(*balls, g._w - 300, g._h);

  options_ = u.getRandomArray(4, 10, answer_);
  // Added after the draw, so the right number is in the row; the shuffle then hides that it came
  // last.
  options_.push_back(answer_);
  u.shuffleTable(options_);
  auto row = engine::make<engine::Group>(&round);
  row->id = "numbers";
  // The right edge of the last number placed. Numbers differ in width, so each is set from that
  // edge: widths of 20 and 40 give centres at 10 and 20 + 20 + 20 = 60.
  float right = 0;
  for (size_t i = 0; i < options_.size(); ++i) {
    const int n = options_[i];
    auto t = engine::make<engine::Text>(row.get(), s.engine.fonts(), std::to_string(n),
                                        engine::Fonts::kSystemFont, kNumberSize);
    t->id = "number_" + std::to_string(n);
    t->setFillColor({1, 1, 1, 1});
    const float w = t->width();
    t->setPosition(i == 0 ? w / 2 : right + kNumberGap + w / 2, 0);
    right = t->x + w / 2;
    // Keeps no answered flag, unlike the letter quiz, so a child can go on tapping after a right
    // or wrong number.
    t->addTouchListener(onEnded([this, n] {
      if (stopped()) return;
      engine::consoleLine(n == answer_ ? "user pressed the right answer" : "user pressed the wrong answer");
    }));
  }
  centreOn(*row, g._w + 300, g._h);
}

}  // namespace app
