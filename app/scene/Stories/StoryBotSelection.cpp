/*
 * Lists the stored stories and handles opening, deleting and creating them. list_ is the copy that
 * all of this works on: buildList() turns it into rows, and a row reports back with its index into
 * list_, so a change to list_ has to be followed by a rebuild. For a creation, onField() checks
 * the title, create() raises the spinner and sends the request, and created() lowers the spinner
 * and opens the story or reports the failure. openStory() is the way into the reader for both a
 * tapped row and a new story.
 */
#include "app/scene/Stories/StoryBotSelection.hpp"

#include "app/Geometry.hpp"
#include "app/Services.hpp"
#include "app/game/GameController.hpp"
#include "app/sceneWidgets/Stories/StoryBotController.hpp"
#include "app/sceneWidgets/Stories/StorySpinner.hpp"
#include "app/sceneWidgets/Stories/StoryTitleBox.hpp"
#include "app/sceneWidgets/Stories/StoryTitleField.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/AmplitudeUtil.hpp"
#include "app/utilities/ButtonUtility.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

namespace sb = StoryBotController;

namespace {
constexpr const char* kCreateFont = "fonts/KnicknackRegular.otf";
constexpr const char* kFailedText =
    "We're sorry, Your story can not be created at this moment. Please ensure your internet connection is "
    "active. If you encounter this error repeatedly, kindly send us a screenshot for further assistance";

ActivitySceneParams form() {
  ActivitySceneParams p;
  p.contentStarts = ContentStart::OnCreate;
  return p;
}
}  // namespace

StoryBotSelection::StoryBotSelection(Services& services) : ActivityScene(services, form()) {}

void StoryBotSelection::buildBackground() {
  const Geometry& g = services().geometry;
  auto bg = engine::make<engine::Rect>(view.get(), g._WC, g._HC);
  bg->id = "background";
  bg->setFillColor({202 / 255.0f, 240 / 255.0f, 248 / 255.0f, 1});
  bg->setPosition(g._w, g._h);
  // Inserted after the background so that it is drawn over it.
  auto band = engine::make<engine::Rect>(view.get(), g._WC, kBandH);
  band->id = "story_band";
  band->setFillColor({78 / 255.0f, 178 / 255.0f, 212 / 255.0f, 1});
  band->setPosition(g._w, kBandH / 2);
}

void StoryBotSelection::buildContent(const engine::SceneOptions& options) {
  Services& s = services();
  const WidgetContext& c = *s.widgets;
  const Geometry& g = s.geometry;
  // Present when the reader sends the child back; buildList() applies it once the rows stand.
  // Otherwise the offset stays 0.
  if (auto it = options.params.find("scrollY"); it != options.params.end() && it->is_number())
    scrollY_ = it->get<float>();
  list_ = sb::getStoriesList(StoryBotBinding::from(s));

  ButtonUtility::ButtonDef d;
  d.id = kCreateId;
  d.width = 923;
  d.height = 103;
  d.defaultFile = "assets/ai_stories/create_button.png";
  d.overRadius = 18;
  d.label = "Create Your Own Story +";
  d.font = kCreateFont;
  d.fontSize = 45;
  d.onRelease = [this](const engine::ButtonEvent&) {
    if (!stopped()) showCreateButton(false);
    return true;
  };
  create_ = ButtonUtility::newButton(c.touch, c.fonts, d);
  // newButton() hands back a plain group, so the label can only be reached through the concrete
  // overlay type; for another type the colour is left alone.
  if (auto* b = dynamic_cast<ButtonUtility::OverlayButton*>(create_.get())) {
    // The label is white on the button's picture.
    for (const auto& child : b->children())
      if (auto* t = dynamic_cast<engine::Text*>(child.get())) t->color = engine::Color{1, 1, 1, 1};
  }
  create_->setPosition(g._w, 130);
  content().insert(create_);

  field_ = addWidget(StoryTitleField::init(c, {.callback = [this](const StoryTitleFieldEvent& e) {
                                             if (!stopped()) onField(e);
                                           }}));
  // Shares the create button's spot. The two are swapped by visibility in showCreateButton(), and
  // the entry starts hidden.
  field_->setPosition(g._w, 130);
  field_->activate();
  field_->setVisibility(false);

  // The viewport fills the screen below the band: its height is the screen's less 210, and its
  // centre lies half of that below the band's edge.
  scroll_ = std::make_shared<engine::ScrollView>(s.engine, g._W, g._H - kBandH);
  scroll_->id = "story_list";
  scroll_->horizontalScroll = false;
  scroll_->verticalScroll = true;
  scroll_->hideBackground();
  scroll_->setPosition(g._w, kBandH + (g._H - kBandH) / 2);
  content().insert(scroll_);
  buildList();
}

// Throws away all rows and builds them anew from list_. Runs at the start and after each deletion,
// because a deletion shifts the index of every later row.
void StoryBotSelection::buildList() {
  const WidgetContext& c = *services().widgets;
  if (listGroup_) listGroup_->removeSelf();
  for (auto& r : rows_) r->stop();
  rows_.clear();
  listGroup_ = std::make_shared<engine::Group>();
  listGroup_->id = "story_rows";
  float y = 0, previousHalf = 0;
  for (size_t i = 0; i < list_.size(); ++i) {
    const engine::Json& entry = list_[i];
    // A malformed entry gets no row but still uses up its index, so def.index remains the position
    // in list_ that onRow() erases.
    if (!entry.is_object()) continue;
    StoryTitleBoxDef def;
    if (auto n = entry.find("name"); n != entry.end() && n->is_string()) def.title = n->get<std::string>();
    def.index = static_cast<int>(i);
    def.id = entry.value("id", std::string());
    def.notDeleteable = entry.value("notDeleteable", false);
    def.callback = [this](const StoryTitleBoxEvent& e) {
      if (!stopped()) onRow(e);
    };
    auto row = StoryTitleBox::init(c, std::move(def));
    const float half = row->height() / 2;
    // y is the centre of the current row, which lets rows differ in height. With two rows 100
    // high, the first is centred at 50 and the second at 50 + 50 + 20 + 50 = 170.
    y += rows_.empty() ? half : previousHalf + kRowGap + half;
    previousHalf = half;
    row->setPosition(0, y);
    listGroup_->insert(row);
    rows_.push_back(row);
  }
  listGroup_->setPosition(scroll_->width() / 2, kRowGap);
  scroll_->insert(listGroup_);
  // y stands at the last row's centre, so its lower half is added: 170 + 50 = 220 for two rows 100
  // high. One gap above and one below then make the scroll height 260.
  const float groupH = rows_.empty() ? 0 : y + previousHalf;
  scroll_->setScrollHeight(groupH + 2 * kRowGap);
  if (scrollY_ != 0) scroll_->setContentPosition(std::nullopt, scrollY_);
}

void StoryBotSelection::onRow(const StoryTitleBoxEvent& e) {
  Services& s = services();
  if (e.phase == StoryTitleBox::kDelete) {
    if (e.index < 0 || static_cast<size_t>(e.index) >= list_.size()) return;
    // A copy, not a reference: the erase below would leave a reference pointing at another entry,
    // and the id is still needed for the folder.
    const engine::Json entry = list_[static_cast<size_t>(e.index)];
    if (entry.value("notDeleteable", false)) return;
    list_.erase(list_.begin() + e.index);
    // Continues with the list that the store returns, which may differ from the one passed in.
    list_ = sb::updateStoriesList(StoryBotBinding::from(s), list_);
    // An old story's files must not show up in a later one of the same title.
    const std::string id = entry.value("id", std::string());
    if (!id.empty()) sb::removeStoryFolder(StoryBotBinding::from(s), id);
    // The offset belonged to the longer list that the scene was entered with.
    scrollY_ = 0;
    buildList();
  } else if (e.phase == StoryTitleBox::kGotoStory) {
    if (opening_) return;
    const std::string record = std::string(sb::kStoriesFolder) + "/" + e.storyId + "/" + sb::kRecordFile;
    // Only local stories are checked, as their files may still be on their way. The id is tested
    // first, so a malformed one is never looked up as a path.
    if (e.localStory && (!sb::isStoryId(e.storyId) || !s.platform.files().exists(record))) {
      s.platform.native().showAlert({"Wait", "Please wait 1-2 seconds. Your story is being copied.", {"Ok"}},
                                    {});
      return;
    }
    openStory(e.storyId);
  } else if (e.phase == StoryTitleBox::kPassTouch && e.touchEvent) {
    // The row gives up its touch to the scroll view, so a drag that starts on a row can move the
    // list.
    scroll_->takeFocus(*e.touchEvent);
  }
}

// opening_ is set once and not cleared in this class, so a second tap during the fade, or a
// creation finishing then, cannot start another scene change. The offset is read here because the
// reader has to hand it back.
void StoryBotSelection::openStory(const std::string& id) {
  if (opening_) return;
  opening_ = true;
  const float offset = scroll_->getContentPosition().y;
  sb::updateStoryJsonFile(StoryBotBinding::from(services()), id);
  engine::SceneOptions o;
  o.effect = "fade";
  o.time = GameController::kFadeMs;
  o.params = {{"storyId", id}, {"scrollContentY", offset}};
  manager().gotoScene(kReader, o);
}

void StoryBotSelection::showCreateButton(bool shown) {
  field_->setVisibility(!shown);
  create_->isVisible = shown;
}

void StoryBotSelection::onField(const StoryTitleFieldEvent& e) {
  if (e.phase == StoryTitleField::kBack) {
    showCreateButton(true);
    return;
  }
  // A second submit while a creation runs is dropped without a message.
  if (e.phase != StoryTitleField::kSubmit || creating_) return;
  engine::NativeServices& native = services().platform.native();
  const std::string id = sb::storyIdFromTitle(e.title);
  // Compares ids derived from the titles, not the titles themselves, so two spellings that give
  // the same id count as the same story. They would share one folder.
  for (const auto& entry : list_) {
    if (entry.is_object() && entry.value("id", std::string()) == id) {
      native.showAlert({"Title Already Exists",
                        "We apologize, but a story with the title \"" + e.title +
                            "\" already exists. Please delete the previous story before creating a new one "
                            "with the same title.",
                        {"Ok"}},
                       {});
      return;
    }
  }
  // With 59 entries one more is accepted; with 60 it is refused. Every entry in list_ counts, the
  // ones that cannot be deleted included.
  if (list_.size() >= kStoryLimit) {
    native.showAlert(
        {"Story Limit Reached",
         "We apologize, but you have reached your story creation limit. Kindly delete a previous "
         "one to make room for the new addition.",
         {"Ok"}},
        {});
    return;
  }
  create(e.title);
}

void StoryBotSelection::create(const std::string& title) {
  Services& s = services();
  creating_ = true;
  if (spinner_) spinner_->hide();
  spinner_ = StorySpinner::init(*s.widgets);
  // Above the whole screen, the home button included.
  s.engine.stage().insert(spinner_);
  spinner_->show();
  field_->hideFieldAndShowDummyText();
  // The answer may come after the scene is destroyed. alive_ dies with the scene, so an expired
  // pointer tells the callback not to touch this.
  std::weak_ptr<bool> alive = alive_;
  sb::createStory(StoryBotBinding::from(s), title, [this, alive, title](const StoryStatus& r) {
    if (alive.expired()) return;
    created(title, r);
  });
}

void StoryBotSelection::created(const std::string&, const StoryStatus& r) {
  // The flag and the spinner are cleared before the stopped() test, since the spinner hangs on the
  // stage and must go even if the scene has ended. A stopped scene then opens nothing and shows no
  // alert.
  creating_ = false;
  if (spinner_) {
    spinner_->hide();
    spinner_.reset();
  }
  if (stopped()) return;
  field_->showFieldAndHideDummyText();
  Services& s = services();
  AmplitudeUtil* analytics = s.amplitudeUtil;
  // Both must hold: a true status with any other phase falls through to the failure alert.
  if (r.status && r.phase == sb::kStoryCreated) {
    openStory(r.storyId);
    if (analytics) analytics->logEvent("AI Story Creation Success", {{"story_id", r.storyId}});
    return;
  }
  // The reason is shown only for a false status with a non-empty text; other failures show the
  // bare message and are logged as "General Error".
  const bool withReason = !r.status && !r.reason.empty();
  s.platform.native().showAlert(
      {"Error",
       withReason ? std::string(kFailedText) + ". \nReason : " + r.reason : std::string(kFailedText),
       {"Ok"}},
      {});
  if (analytics)
    analytics->logEvent("AI Story Creation Failed",
                        {{"story_failed_reason", withReason ? r.reason : std::string("General Error")}});
}

void StoryBotSelection::onShow(engine::ScenePhase phase, const engine::SceneOptions&) {
  if (phase != engine::ScenePhase::Will) return;
  if (AmplitudeUtil* analytics = services().amplitudeUtil)
    analytics->logEvent("Screen Opened", {{"screen_name", "StoryBotSelection"}});
}

void StoryBotSelection::stopContent() {
  field_->deactivate();
  for (auto& r : rows_) r->stop();
  // The spinner is a child of the stage, not of this scene, so it would stay on screen if it were
  // not hidden here.
  if (spinner_) {
    spinner_->hide();
    spinner_.reset();
  }
}

}  // namespace app
