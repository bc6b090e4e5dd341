/*
 * Runs the boards on which a line is drawn from a left item to its match on the right. buildBoard
 * drops the old state, starts a new round and calls the screen's drawBatch, which sets the areas
 * and fills the lists of starts and targets. A press on a start makes the line and a handle that
 * takes over the touch; the handle's moves then extend the line, end the attempt or accept the
 * match. One line exists at a time, guarded by drawing_. The last match calls boardComplete, which
 * the counting screen uses to move to its next batch.
 */
#include "app/scene/LineMatchingActivities.hpp"

#include <algorithm>

#include "app/Services.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Text.hpp"
#include "engine/platform/Console.hpp"
#include "engine/render/Fonts.hpp"

namespace app {

namespace {
using engine::TouchEvent;
constexpr engine::Color kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1}, kDotColour{1, 0, 0.5f, 1};
constexpr engine::Color kFaint{0, 0, 0, 0.01f};

// Turns an area given by its centre offset and size into edges around the content centre. With dx
// 10 and width 100 the box runs from _w - 40 to _w + 60.
engine::Bounds boundsOf(const QuizContent::Area& a, const Geometry& g) {
  const float cx = g._w + a.dx, cy = g._h + a.dy;
  return {cx - a.width / 2, cy - a.height / 2, cx + a.width / 2, cy + a.height / 2};
}

std::shared_ptr<engine::Rect> faintRect(engine::Group* parent, const engine::Bounds& b) {
  auto r = engine::make<engine::Rect>(parent, b.xMax - b.xMin, b.yMax - b.yMin);
  r->setFillColor(kFaint);
  r->setPosition((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  return r;
}

// A group of pictures at their offsets, placed by the centre of their bounding box. A picture
// record without a path is the counting ball.
std::shared_ptr<engine::Group> pictureGroup(engine::Group* parent,
                                            const std::vector<QuizContent::Picture>& pictures,
                                            engine::Point centre, float scale = 1) {
  auto g = engine::make<engine::Group>(parent);
  for (const auto& p : pictures) {
    const bool bare = p.path.empty();
    auto img = engine::make<engine::Image>(g.get(), bare ? QuizContent::kBall : p.path,
                                           bare ? QuizContent::kBallSize : p.width,
                                           bare ? QuizContent::kBallSize : p.height);
    img->setPosition(p.x, p.y);
    img->xScale = img->yScale = p.scale;
  }
  g->xScale = g->yScale = scale;
  // The pictures' offsets need not be balanced around the group's origin, so the group is shifted
  // back by the scaled centre of their box. With x bounds -10 to 50 and scale 0.92 the shift is
  // 0.92 * 40 / 2 = 18.4 units to the left.
  const engine::Bounds b = g->childrenBounds();
  g->setPosition(centre.x - scale * (b.xMin + b.xMax) / 2, centre.y - scale * (b.yMin + b.yMax) / 2);
  return g;
}
}  // namespace

// Rows lie 100 apart for five items, 120 for four and 180 for three. Other sizes get n zeros, so
// indexing by row stays in range but the items share one height.
std::vector<float> LineMatchingScene::rows(size_t n) {
  switch (n) {
    case 5:
      return {-160, -60, 40, 140, 240};
    case 4:
      return {-140, -20, 100, 220};
    case 3:
      return {-140, 40, 220};
    default:
      return std::vector<float>(n, 0);
  }
}

LineMatchingScene::LineMatchingScene(Services& services, std::string title)
    : QuizScene(services), title_(std::move(title)) {}

void LineMatchingScene::buildContent(const engine::SceneOptions&) {
  buildBoard();
}

void LineMatchingScene::buildBoard() {
  // Whatever was being drawn goes with the board it was drawn on.
  if (drawing_ && handle_) services().engine.touch().setFocus(nullptr);
  drawing_ = false;
  handle_.reset();
  line_.reset();
  startDisc_.reset();
  endDisc_.reset();
  starts_.clear();
  targets_.clear();
  // Everything drawn from here on is added to board(), which is the current round, so the new
  // round must exist before the title and the batch.
  newRound();
  ++boards_;
  const Geometry& g = services().geometry;
  title(title_, g._w, 70);
  drawBatch();
}

void LineMatchingScene::setAreas(const QuizContent::Areas& a) {
  const Geometry& g = services().geometry;
  redzone_ = boundsOf(a.redzoneRect, g);
  playable_ = boundsOf(a.playableRect, g);
  faintRect(&board(), redzone_)->id = "redzoneRect";
  faintRect(&board(), playable_)->id = "playableRect";
}

LineMatchingScene::End LineMatchingScene::makeEnd(const std::string& key, engine::Point dot,
                                                  const char* idPrefix) {
  auto ring = engine::make<engine::Circle>(&board(), kDotRadius);
  ring->paint.hasFill = false;
  ring->paint.stroke = kDotColour;
  ring->paint.strokeWidth = kDotStroke;
  ring->setPosition(dot.x, dot.y);
  // The hit circle, radius 30, shares the centre of the small visible ring, radius 8, and gives
  // the finger a larger place to press. A target's circle gets no listener; onHandle compares
  // coordinates with its dot instead.
  auto hit = engine::make<engine::Circle>(&board(), kHitRadius);
  hit->id = idPrefix + key;
  hit->alpha = 0.01f;
  hit->setPosition(dot.x, dot.y);
  return {.key = key, .dot = dot, .hit = hit, .isMatched = false};
}

void LineMatchingScene::addStart(const std::string& key, engine::Point item, engine::Point dotOffset) {
  starts_.push_back(makeEnd(key, {item.x + dotOffset.x, item.y + dotOffset.y}, "start_"));
  const size_t i = starts_.size() - 1;
  // The listener captures the index, not a reference, because later push_backs may move the
  // elements of starts_.
  starts_[i].hit->addTouchListener([this, i](const TouchEvent& e) { return onStart(i, e); });
}

void LineMatchingScene::addTarget(const std::string& key, engine::Point item, engine::Point dotOffset) {
  targets_.push_back(makeEnd(key, {item.x + dotOffset.x, item.y + dotOffset.y}, "target_"));
}

bool LineMatchingScene::inside(const engine::Bounds& b, engine::Point p) {
  return p.x >= b.xMin && p.x <= b.xMax && p.y >= b.yMin && p.y <= b.yMax;
}

bool LineMatchingScene::onStart(size_t start, const TouchEvent& e) {
  if (e.phase != TouchEvent::Began) return true;
  // A second finger can't start another line while one is being drawn, and a matched item can't be
  // used again.
  if (stopped() || drawing_ || start >= starts_.size() || starts_[start].isMatched) return true;
  drawing_ = true;
  drawingFrom_ = start;
  const engine::Point from = starts_[start].dot;
  line_ = engine::make<engine::Line>(&board(), from.x, from.y, e.x, e.y);
  line_->id = "line";
  line_->strokeWidth = kLineWidth;
  startDisc_ = engine::make<engine::Circle>(&board(), kDiscRadius);
  startDisc_->setPosition(from.x, from.y);
  endDisc_ = engine::make<engine::Circle>(&board(), kDiscRadius);
  endDisc_->setPosition(e.x, e.y);
  colourLine({e.x, e.y});
  handle_ = engine::make<engine::Rect>(&board(), kHandleSize, kHandleSize);
  handle_->id = "drag_handle";
  handle_->setFillColor(kFaint);
  handle_->setPosition(e.x, e.y);
  handle_->addTouchListener([this](const TouchEvent& ev) { return onHandle(ev); });
  // The start item's listener ignores all but the beginning of a touch. Giving the focus to the
  // handle sends the rest of this touch to onHandle.
  services().engine.touch().setFocus(handle_, e.id);
  return true;
}

void LineMatchingScene::colourLine(engine::Point at) {
  const engine::Color c = inside(playable_, at) ? kWhite : kRed;
  if (line_) line_->setStrokeColor(c);
  for (const auto& d : {startDisc_, endDisc_})
    if (d) d->setFillColor(c);
}

// Needs line_ and endDisc_ to be set; both are made in onStart and released together. The end disc
// sits on the second of the two points, so it stays at the tip of the line.
void LineMatchingScene::extend(engine::Point p) {
  line_->append(p.x, p.y);
  line_->append(p.x + kStep, p.y + kStep);
  endDisc_->setPosition(p.x + kStep, p.y + kStep);
}

bool LineMatchingScene::onHandle(const TouchEvent& e) {
  if (!drawing_ || !line_) return true;
  if (e.phase == TouchEvent::Ended || e.phase == TouchEvent::Cancelled) {
    endAttempt();
    return true;
  }
  if (e.phase != TouchEvent::Moved) return true;
  const engine::Point p{e.x, e.y};
  // Both areas are tested, so a point within either one keeps the attempt alive even where one
  // doesn't cover the other.
  if (!inside(redzone_, p) && !inside(playable_, p)) {
    endAttempt();  // at once, though the finger is still down
    return true;
  }
  colourLine(p);
  extend(p);
  handle_->setPosition(p.x, p.y);
  End& from = starts_[drawingFrom_];
  for (const End& t : targets_) {
    // Passing over a target with another key has no effect; the line simply goes on.
    if (t.key != from.key) continue;
    // Half the square is 30 and the edge counts as a hit: a finger 25 across and 30 down from the
    // dot matches, one 31 down doesn't.
    if (std::abs(p.x - t.dot.x) > kHitSquare / 2 || std::abs(p.y - t.dot.y) > kHitSquare / 2) continue;
    // The line is led on to the dot itself, so it ends there and not where the finger happened to
    // be, and it takes the colour for that place.
    extend(t.dot);
    from.isMatched = true;
    colourLine(t.dot);
    // The line and its discs stay on the board; the handle goes and the rest of the touch is idle.
    services().engine.touch().setFocus(nullptr, e.id);
    handle_->removeSelf();
    handle_.reset();
    line_->id = "line_" + from.key;
    // Letting go of the pointers without removing the objects is what keeps the accepted line on
    // the board: endAttempt and the next onStart can no longer reach it.
    line_.reset();
    startDisc_.reset();
    endDisc_.reset();
    drawing_ = false;
    if (std::all_of(starts_.begin(), starts_.end(), [](const End& s) { return s.isMatched; })) {
      engine::consoleLine("all the objects matched for this batch");
      // Called last and followed by a return, so neither `from` nor the loop over targets_ is used
      // after an override has run.
      boardComplete();
    }
    return true;
  }
  return true;
}

// Removes the unfinished line with its discs and handle. The start stays unmatched, so the child
// can try again from the same dot.
void LineMatchingScene::endAttempt() {
  if (handle_) {
    services().engine.touch().setFocus(nullptr);
    handle_->removeSelf();
  }
  for (const auto& o :
       std::initializer_list<std::shared_ptr<engine::DisplayObject>>{line_, startDisc_, endDisc_})
    if (o) o->removeSelf();
  handle_.reset();
  line_.reset();
  startDisc_.reset();
  endDisc_.reset();
  drawing_ = false;
}

// ---- the letters

AlphabetGameActivity1::AlphabetGameActivity1(Services& services)
    : LineMatchingScene(services, "Match object with letter") {}

// Takes up to five shuffled letters, with one random picture for each. The left column is a copy
// of the right, shuffled again, so both hold the same keys in independent orders and each picture
// has its match.
void AlphabetGameActivity1::drawBatch() {
  Services& s = services();
  Utility& u = *s.utility;
  const Geometry& g = s.geometry;
  setAreas(QuizContent::matchingAreas());
  std::vector<QuizContent::Letter> all = QuizContent::letters();
  u.shuffleTable(all);
  all.resize(std::min<size_t>(kItems, all.size()));
  struct Pick {
    std::string key;
    QuizContent::Picture picture;
  };
  std::vector<Pick> right;
  for (const auto& l : all)
    right.push_back({l.letterId, l.objs[u.randomInt(1, static_cast<int>(l.objs.size())) - 1]});
  u.shuffleTable(right);
  std::vector<Pick> left = right;
  u.shuffleTable(left);
  const std::vector<float> ys = rows(right.size());
  for (size_t i = 0; i < left.size(); ++i) {
    const engine::Point at{g._w + kLeftX, g._h + ys[i]};
    pictureGroup(&board(), {left[i].picture}, at, 0.92f);
    addStart(left[i].key, at, {80, 20});
  }
  for (size_t i = 0; i < right.size(); ++i) {
    const engine::Point at{g._w + kRightX, g._h + ys[i]};
    std::string pair = right[i].key;
    // Builds the capital and small pair, so "b" becomes "Bb", while the key stays "b". The cast
    // keeps toupper within the values it accepts.
    pair[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(pair[0])));
    pair += right[i].key;
    auto t = engine::make<engine::Text>(&board(), s.engine.fonts(), pair, engine::Fonts::kSystemFont, 60);
    t->setFillColor(kWhite);
    t->setPosition(at.x, at.y);
    addTarget(right[i].key, at, {-80, 20});
  }
}

// ---- the colours

ColorsGameActivity2::ColorsGameActivity2(Services& services)
    : LineMatchingScene(services, "Match by color") {}

void ColorsGameActivity2::drawBatch() {
  Services& s = services();
  Utility& u = *s.utility;
  const Geometry& g = s.geometry;
  setAreas(QuizContent::matchingAreas());
  std::vector<QuizContent::Colour> all = QuizContent::colours();
  u.shuffleTable(all);
  all.resize(std::min<size_t>(kItems, all.size()));
  // Key, colour and picture travel together through the shuffles, so a square's fill still belongs
  // to its key.
  struct Pick {
    std::string key;
    engine::Color code;
    QuizContent::Picture picture;
  };
  std::vector<Pick> right;
  for (const auto& c : all)
    right.push_back({c.colorId, c.colorCode, c.objs[u.randomInt(1, static_cast<int>(c.objs.size())) - 1]});
  u.shuffleTable(right);
  std::vector<Pick> left = right;
  u.shuffleTable(left);
  const std::vector<float> ys = rows(right.size());
  for (size_t i = 0; i < left.size(); ++i) {
    const engine::Point at{g._w + kLeftX, g._h + ys[i]};
    pictureGroup(&board(), {left[i].picture}, at, 0.92f);
    addStart(left[i].key, at, {80, 20});
  }
  for (size_t i = 0; i < right.size(); ++i) {
    const engine::Point at{g._w + kRightX, g._h + ys[i]};
    auto square = engine::make<engine::Rect>(&board(), 70, 70);
    square->setFillColor(right[i].code);
    square->setPosition(at.x, at.y);
    addTarget(right[i].key, at, {-80, 20});
  }
}

// ---- the counting batches

NumbersGameActivity2::NumbersGameActivity2(Services& services)
    : LineMatchingScene(services, "Count and match") {}

void NumbersGameActivity2::stopContent() {
  // Without this a pending timer could build a board after the content has stopped.
  if (next_) next_->cancel();
  next_.reset();
}

void NumbersGameActivity2::drawBatch() {
  Services& s = services();
  Utility& u = *s.utility;
  const Geometry& g = s.geometry;
  const auto& batches = QuizContent::batches();
  const QuizContent::Batch& batch =
      batch_ >= 1 && batch_ <= static_cast<int>(batches.size()) ? batches[batch_ - 1] : batches.front();
  engine::consoleLine("batchIdCount : " + std::to_string(batch_));
  engine::consoleLine("batchId : " + batch.id);
  setAreas(batch.areas);
  std::vector<QuizContent::BatchEntry> right = batch.entries;
  u.shuffleTable(right);
  struct Number {
    int answerId;
    engine::Point dot;
  };
  std::vector<Number> left;
  // The left column needs just the number and its dot offset, kept as a pair so that the shuffle
  // can't separate them.
  for (const auto& e : right) left.push_back({e.answerId, e.numberDot});
  u.shuffleTable(left);
  const std::vector<float> ys = rows(right.size());
  for (size_t i = 0; i < left.size(); ++i) {
    const engine::Point at{g._w + kLeftX, g._h + ys[i]};
    auto t = engine::make<engine::Text>(&board(), s.engine.fonts(), std::to_string(left[i].answerId),
                                        engine::Fonts::kSystemFont, 60);
    t->setFillColor(kWhite);
    t->setPosition(at.x, at.y);
    addStart(std::to_string(left[i].answerId), at, left[i].dot);
  }
  for (size_t i = 0; i < right.size(); ++i) {
    // Groups stand 20 units further right than the targets of the other boards. The dot is placed
    // from the same point, so it moves with them.
    const engine::Point at{g._w + kRightX + 20, g._h + ys[i]};
    pictureGroup(&board(), right[i].questionSection, at);
    addTarget(std::to_string(right[i].answerId), at, right[i].objsDot);
  }
}

void NumbersGameActivity2::boardComplete() {
  // Counted up before the pause, so batchNumber() already gives the next batch while the finished
  // board still shows. After the fifth, batch_ is 6, no timer starts and the last board stays.
  ++batch_;
  if (batch_ > kBatches) {
    engine::consoleLine("game play is completed show game end");
    return;
  }
  next_ = tasks().timer(kNextBatchMs, [this] { buildBoard(); });
}

}  // namespace app
