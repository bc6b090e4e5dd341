/*
 * Builds a category's title card from a picture and a corner tag. The constructor gets the
 * picture's path from titlePicture, which consults a fixed table and otherwise composes a path
 * from the category id. The card has no timed behaviour of its own: its look is settled at
 * construction.
 */
#include "app/sceneWidgets/GameTitle.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/device.hpp"
#include "engine/display/Image.hpp"

namespace app {

const std::map<std::string, std::string>& GameTitle::titleTable() {
  static const std::map<std::string, std::string> table = {
      {"ai_games", "assets/main_menu_ui/stories_title.png"},
      {"fun_adventures_game", "assets/main_menu_ui/fun_adventures.png"},
      {"123_game", "assets/main_menu_ui/123_title.png"},
      {"abc_game", "assets/main_menu_ui/abc_title.png"},
      {"birds_game", "assets/main_menu_ui/birds_title.png"},
      {"colours_game", "assets/main_menu_ui/colours_title.png"},
      {"fruits_game", "assets/main_menu_ui/fruits_title.png"},
      {"first_word_game", "assets/main_menu_ui/first_word_title.png"},
      {"parts_of_body_game", "assets/main_menu_ui/parts_of_body_title.png"},
      {"shapes_game", "assets/main_menu_ui/shapes_title.png"},
      {"transport_game", "assets/main_menu_ui/transport_title.png"},
      {"vegetables_game", "assets/main_menu_ui/vegetables_title.png"},
      {"match_game", "assets/main_menu_ui/matching_title.png"},
  };
  return table;
}

std::string GameTitle::titlePicture(const std::string& categoryId) {
  auto it = titleTable().find(categoryId);
  // Table paths are not simply the id plus a suffix: "birds_game" maps to birds_title.png, while
  // an unlisted "sea_game" would give sea_game_title.png.
  return it != titleTable().end() ? it->second : "assets/main_menu_ui/" + categoryId + "_title.png";
}

std::shared_ptr<GameTitle> GameTitle::init(const WidgetContext& context, const GameTitleDef& def) {
  return std::shared_ptr<GameTitle>(new GameTitle(context, def));
}

GameTitle::GameTitle(const WidgetContext& context, const GameTitleDef& o) : WidgetGroup(context.runtime) {
  const Device& device = context.device;
  id = o.id;
  picture_ = engine::make<engine::Image>(this, titlePicture(o.id), o.width, o.height);
  picture_->id = "title_picture";
  newTag_ = engine::make<engine::Image>(this, kNewTag, o.newTagWidth, o.newTagHeight);
  newTag_->id = "title_new_tag";
  // Its bottom-right corner a little inside the card's.
  const float right = device.is_iPad ? 3.8f : 4.2f, bottom = device.is_iPad ? 2.0f : 3.0f;
  // With the anchor at the tag's bottom-right corner, the position below places that corner. The
  // default 361 by 179 card puts it at (176.7, 87.5) on an iPad and at (176.3, 86.5) elsewhere.
  newTag_->setAnchor(1, 1);
  newTag_->setPosition(o.width / 2 - right, o.height / 2 - bottom);
  // The tag is made for old categories too and merely hidden, so newTag() is set for every card.
  newTag_->isVisible = o.isNewGame;
}

}  // namespace app
