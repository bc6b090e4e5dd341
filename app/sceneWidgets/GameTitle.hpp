#pragma once
// A category's title card at the left of its menu row: the category's title picture and, for a
// new category, the new tag in its bottom-right corner. The caller positions and inserts it.

#include <map>
#include <memory>
#include <string>

#include "app/sceneWidgets/WidgetGroup.hpp"

namespace engine {
class Image;
}

namespace app {

struct WidgetContext;

struct GameTitleDef {
  std::string id;  // the category id
  bool isNewGame = false;
  float width = 361, height = 179;              // units
  float newTagWidth = 150, newTagHeight = 135;  // units
};

class GameTitle : public WidgetGroup {
 public:
  static constexpr const char* kNewTag = "assets/main_menu_ui/title_new_tag.png";

  // Category id to title picture, for the thirteen categories that may be shown.
  static const std::map<std::string, std::string>& titleTable();
  // The title picture of a category; a category without a row gets a picture named after it,
  // which draws as the missing-picture placeholder.
  static std::string titlePicture(const std::string& categoryId);

  static std::shared_ptr<GameTitle> init(const WidgetContext& context, const GameTitleDef& def);

  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  const std::shared_ptr<engine::Image>& newTag() const { return newTag_; }

 private:
  GameTitle(const WidgetContext& context, const GameTitleDef& def);
  std::shared_ptr<engine::Image> picture_, newTag_;
};

}  // namespace app
