/*
 * Builds the scrolling menu and turns touches on it into scrolling or into opening an activity.
 * create() lays out the view and calls buildRow() for each category, which gives every thumbnail
 * and touch catcher a PressTracker of its own and the common handler onPress(). A press begins in
 * onPress(), and the callbacks from pressRule() may pass it on to the list or the strip. If a
 * thumbnail still has it when the finger lifts, startActivity() runs. show() and hide() start and
 * stop the thumbnails around a visit.
 */
#include "app/scene/MainScrollMenu.hpp"

#include "app/Services.hpp"
#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/sceneWidgets/GameThumbnail.hpp"
#include "app/sceneWidgets/GameTitle.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/AmplitudeUtil.hpp"
#include "app/utilities/ButtonUtility.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/TailingStars.hpp"
#include "app/utilities/device.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/input/PressTracker.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/widgets/ScrollView.hpp"

namespace app {

void MainScrollMenu::create(const engine::SceneOptions&) {
  const Geometry& geo = s_.geometry;
  // Set before the first row is built, because buildRow() reads scale_. Gaps such as kThumbGap and
  // kTitleGap are not multiplied by it and stay the same on an iPad.
  const float s = scale_ = s_.device->is_iPad ? 0.75f : 1.0f;
  const float extra = geo.androidExtraSidesWidth;

  auto white = engine::make<engine::Rect>(view.get(), geo._WC, geo._HC);
  white->id = "menu_background";
  white->setPosition(geo._w, geo._h);
  // Wholly under the opaque sky: kept in the tree but not drawn, a full-screen fill saved a frame.
  white->isVisible = false;
  auto sky = engine::make<engine::Rect>(view.get(), geo._WC, geo._HC);
  sky->id = "menu_sky";
  sky->setFillColor({101 / 255.0f, 238 / 255.0f, 254 / 255.0f, 1});
  sky->setPosition(geo._w, geo._h);
  // From the real left edge, also on wide Android screens.
  auto band = engine::make<engine::Rect>(view.get(), kLeftColumn * s, geo._HC);
  band->id = "menu_left_band";
  band->setFillColor({254 / 255.0f, 236 / 255.0f, 170 / 255.0f, 1});
  band->setPosition(kLeftColumn / 2 * s - extra / 2, geo._h);

  stars_ = TailingStars::init(*s_.widgets);

  list_ = std::make_shared<engine::ScrollView>(s_.engine, geo._W + extra, geo._H);
  list_->id = "menu_list";
  list_->horizontalScroll = false;
  list_->hideBackground();
  list_->setAnchor(0.5f, 0.5f);
  list_->setPosition(geo._w, geo._h);
  list_->addTouchListener([this](const engine::TouchEvent& e) {
    if (e.phase == engine::TouchEvent::Began || e.phase == engine::TouchEvent::Moved) stars_->play(e);
    return true;
  });
  view->insert(list_);

  // buildRow() moves titleTop on by a title and a gap, so taking the gap off again gives the
  // bottom of that row's title. At scale 1 the first title runs from 100 to 279 and the next
  // starts at 319; with two categories the last bottom is 498 and the scroll height 533.
  float titleTop = kFirstTitleTop;
  float lastTitleBottom = 0;
  for (const GamePtr& category : s_.GAMESLIST->getGames()) {
    buildRow(category, titleTop);
    lastTitleBottom = titleTop - kTitleGap;
  }
  list_->setScrollHeight(lastTitleBottom + kScrollBelowLastTitle);

  ButtonUtility::ButtonDef gear;
  gear.id = "setting";
  gear.defaultFile = "assets/setting_icon.png";
  gear.overFile = "assets/setting_icon_over.png";
  gear.noOverState = true;
  gear.width = gear.height = 90;
  gear.onRelease = [this](const engine::ButtonEvent&) {
    openSettings();
    return true;
  };
  gear_ = ButtonUtility::newButton(s_.engine.touch(), s_.engine.fonts(), gear);
  gear_->setPosition(53, 53);
  // Inserted into the view after the list, so the gear sits over the rows and stays put while they
  // scroll.
  view->insert(gear_);
}

// Adds one category to the list and leaves titleTop at the top of the next title. Thumbnails are
// stored twice, in their Row and in thumbnails_, the flat list that show(), hide() and destroy()
// walk.
void MainScrollMenu::buildRow(const GamePtr& category, float& titleTop) {
  const float s = scale_;
  Row row;
  GameTitleDef to;
  to.id = category->getId();
  to.isNewGame = category->isNewGame();
  to.width = kTitleWidth * s;
  to.height = kTitleHeight * s;
  to.newTagWidth = kTitleNewTagWidth * s;
  to.newTagHeight = kTitleNewTagHeight * s;
  row.title = GameTitle::init(*s_.widgets, to);
  const float titleCentreY = titleTop + to.height / 2;
  row.title->setPosition(to.width / 2 - 2, titleCentreY);  // 2 units past the left edge
  titleTop += to.height + kTitleGap;

  auto strip = row.strip =
      std::make_shared<engine::ScrollView>(s_.engine, list_->width() - kLeftColumn * s, kStripHeight * s);
  strip->id = "strip_" + category->getId();
  strip->verticalScroll = false;
  strip->hideBackground();
  strip->setAnchor(0, 0.5f);
  // At scale 1 the title card reaches to 359 and the strip starts at 260, so they overlap by 99
  // units. The first thumbnail, 122 into the strip, stands at 382 and clears the card by 23.
  strip->setPosition(kLeftColumn * s, titleCentreY + kStripBelowTitleCentre);
  strip->addTouchListener([this](const engine::TouchEvent& e) {
    if (e.phase == engine::TouchEvent::Began || e.phase == engine::TouchEvent::Moved) stars_->play(e);
    return true;
  });
  // The title card is drawn over the strip's left end.
  list_->insert(strip);
  list_->insert(row.title);

  const int sort = category->sort.value_or(0);
  const auto& levels = category->getLevels();
  // From one thumbnail's left edge to the next: 388 + 22 = 410 at scale 1, 291 + 22 = 313 on an
  // iPad.
  const float step = kFrameWidth * s + kThumbGap;
  for (size_t j = 0; j < levels.size(); ++j) {
    GameThumbnailDef o;
    o.id = levels[j].name;
    if (GamePtr activity = category->getSubGameById(levels[j].name)) {
      o.isComingSoon = activity->isComingSoon();
      o.isNewGame = activity->isNewGame();
    }
    o.frameWidth = kFrameWidth * s;
    o.frameHeight = kFrameHeight * s;
    o.thumbWidth = kThumbWidth * s;
    o.thumbHeight = kThumbHeight * s;
    // The category's sort number, 0 when it has none. With levelId, which counts from 1, it is
    // what startActivity() hands to openFromMenu().
    o.gameId = sort;
    o.levelId = static_cast<int>(j) + 1;
    o.scrollView = strip.get();
    auto thumb = GameThumbnail::init(*s_.widgets, o);
    thumb->setPosition(kFirstThumbLeft * s + step * static_cast<float>(j) + o.frameWidth / 2,
                       kThumbTop * s + o.frameHeight / 2);
    GameThumbnail* t = thumb.get();
    // The listener shares ownership of the tracker and so keeps it between events. The thumbnail
    // is captured as a plain pointer, since a shared one inside its own listener would be a cycle
    // that never frees it.
    auto press = std::make_shared<engine::PressTracker>(pressRule(t->isFocused, t->scrollView()));
    thumb->addTouchListener([this, t, press](const engine::TouchEvent& e) {
      return onPress(*t, t->isFocused, t->doIgnoreTouch, *press, t, e);
    });
    row.thumbnails.push_back(thumb);
    thumbnails_.push_back(thumb);
  }

  // Behind the thumbnails; its width sets the strip's scroll range.
  const float thumbsWidth = levels.empty() ? 0 : step * static_cast<float>(levels.size()) - kThumbGap;
  // Reaches a little past the last thumbnail: three levels at scale 1 give 3 * 410 - 22 = 1208,
  // plus 146 makes 1354, while the last thumbnail ends at 122 + 1208 = 1330. A category without
  // levels still gets a catcher 146 wide.
  row.catcher = std::make_shared<TouchCatcher>(thumbsWidth + kCatcherExtra * s, kStripHeight * s);
  row.catcher->id = "touch_catcher";
  row.catcher->setAnchor(0, 0);
  row.catcher->setFillColor({0, 1, 0, 1});
  row.catcher->alpha = 0.01f;
  // Invisible at that alpha anyway: not drawn (a blended fill under every row each frame), still
  // touched.
  row.catcher->isVisible = false;
  row.catcher->isHitTestable = true;
  row.catcher->scrollView = strip.get();
  TouchCatcher* c = row.catcher.get();
  auto press = std::make_shared<engine::PressTracker>(pressRule(c->isFocused, c->scrollView));
  row.catcher->addTouchListener([this, c, press](const engine::TouchEvent& e) {
    return onPress(*c, c->isFocused, c->doIgnoreTouch, *press, nullptr, e);
  });
  strip->insert(row.catcher);
  for (auto& thumb : row.thumbnails) strip->insert(thumb);
  strip->setScrollWidth(row.catcher->width());
  rows_.push_back(std::move(row));
}

// The vertical callback keeps isFocused by reference, so it must be a field of the pressed object
// and not a local.
engine::PressTrackerDef MainScrollMenu::pressRule(bool& isFocused, engine::ScrollView* strip) {
  engine::PressTrackerDef d;
  d.slop = kPressTravel;
  d.order = engine::PressAxisOrder::VerticalFirst;
  // Clearing isFocused makes onPress() ignore the rest of this touch, so a press that became a
  // scroll opens nothing when lifted. The old focus is dropped before the list takes the touch.
  d.vertical = [this, &isFocused](const engine::TouchEvent& e) {
    isFocused = false;
    s_.engine.touch().setFocus(nullptr, e.id);
    list_->takeFocus(e);
    return true;
  };
  d.horizontal = [strip](const engine::TouchEvent& e) {
    if (!strip || strip->removed()) return false;
    strip->takeFocus(e);  // the strip takes the touch's focus
    return true;
  };
  return d;
}

bool MainScrollMenu::onPress(engine::DisplayObject& object, bool& isFocused, bool doIgnoreTouch,
                             engine::PressTracker& press, GameThumbnail* thumb, const engine::TouchEvent& e) {
  engine::TouchInput& touch = s_.engine.touch();
  if (e.phase == engine::TouchEvent::Began) {
    touch.setFocus(object.shared_from_this(), e.id);
    isFocused = true;
    press.begin(e.xStart, e.yStart);
    if (thumb) thumb->play();
    return true;
  }
  if (!isFocused) return true;
  if (e.phase == engine::TouchEvent::Moved) {
    press.move(e);
    return true;
  }
  // The press is closed and its focus released before the activity opens. Catchers get no further
  // than the test below: they pass no thumbnail and have doIgnoreTouch set.
  isFocused = false;
  press.end();
  touch.setFocus(nullptr, e.id);
  if (!doIgnoreTouch && thumb) startActivity(*thumb);
  return true;
}

void MainScrollMenu::startActivity(const GameThumbnail& thumb) {
  // While an activity is pushed or a scene change runs, a tap would select from the wrong record
  // (the second tap of a double tap lands during the fade).
  if (s_.GAMESLIST->depth() != 0 || s_.engine.scenes().transitioning()) return;
  if (manager().currentSceneName() != kName) return;
  GamePtr activity = s_.GameController->openFromMenu(thumb.gameId(), thumb.levelId());
  if (!activity) return;
  s_.amplitudeUtil->logEvent("Main Menu Game Selected", {{"game_id", activity->getId()}});
}

void MainScrollMenu::openSettings() {
  engine::SceneManager& scenes = manager();
  s_.utility->parentalCheck(s_, [&scenes](bool answeredRight) {
    if (!answeredRight) return;
    engine::SceneOptions o;
    o.effect = "fade";
    o.time = 400;
    scenes.gotoScene(kParentsScene, o);
  });
}

void MainScrollMenu::show(engine::ScenePhase phase, const engine::SceneOptions&) {
  if (phase == engine::ScenePhase::Will) {
    s_.amplitudeUtil->logEvent("Screen Opened", {{"screen_name", "MainScrollMenu"}});
    // Two passes, so that every thumbnail has been reset before the first one plays.
    for (auto& t : thumbnails_) t->reset();
    for (auto& t : thumbnails_) t->playThumb();
    return;
  }
  s_.soundController->playBgMusic();
  s_.soundController->set_Bg_Volume(0.4f);
  s_.utility->showRateUsPopup(s_);
}

void MainScrollMenu::hide(engine::ScenePhase phase) {
  if (phase == engine::ScenePhase::Will)
    for (auto& t : thumbnails_) t->stop();
}

void MainScrollMenu::destroy() {
  for (auto& t : thumbnails_) t->stop();
  if (stars_) {
    stars_->stop();
    stars_->removeSelf();
  }
}

}  // namespace app
