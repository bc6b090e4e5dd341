#pragma once
// The kitchen as data: five lists of object records, read once from
// "sceneWidgets/Kitchen/KitchenParameters.json". Each record keeps the keys every kind shares as
// fields, and the whole row as written, from which each kind's module reads its own keys.
//
// Reading checks what would otherwise fail later: a row without `name` (where its kind needs
// one) or with a polygon that makes no hull, and rows naming an object that does not exist, get a
// console line with their id and are left out; a follower entry naming no object is dropped from
// `attachedWith`. A missing or undecodable file gives one line and empty lists.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Geometry.hpp"

namespace engine {
class Files;
}

namespace app {

struct Device;

namespace kitchen {

struct Follower {
  std::string id;
  float deltaX = 0, deltaY = 0;
};

struct DisabledElement {
  std::string id, parentId;
};

enum class Kind { Static, Dynamic, Button, PaintPapers, Sprite };

// The keys any record may carry (the relation keys are copied onto the object as built).
struct KitchenRecord {
  Kind kind = Kind::Static;
  std::string id;
  std::string name;
  std::optional<float> x, y;
  int zIndex = 1;  // default per kind
  std::string parentId, action;
  std::vector<std::string> parentIds, actions;
  std::vector<Follower> attachedWith;
  std::vector<DisabledElement> disabledElements;
  std::vector<std::string> touchBeganActions;
  // The single forms (`touchRotateParentId`, `touchEndAction`, ...) become one-entry lists.
  std::vector<std::string> touchRotateParentIds, touchRotateActions;
  std::vector<std::string> touchEndParentIds, touchEndActions;
  std::string collisionId, collisionAction;
  std::optional<float> collisionForce;
  std::string spriteCompleteAction;
  bool reportParentOnComplete = false;
  std::string parentDoorId, putBackParentId;
  bool doIgnoreParentVisibility = false, doInverseParentVisibility = false;
  // Polygons relative to the centre; absent: no `shapes` key.
  std::optional<std::vector<std::vector<engine::Point>>> shapes;
  nlohmann::json row;  // the record as written
};

struct KitchenLists {
  std::vector<KitchenRecord> staticImages, interactiveImages, onOffImages, wallPaintings, sprites;
};

// The 45 packed sprite sheets, and the two shakers' sheets beside them: the sheets a sprite
// record may name.
const std::vector<std::string>& sheetNames();
const std::vector<std::string>& shakerSheetNames();

// Reads and checks the lists from a decoded file (the lamps' y from is_iPad). Lines for what is
// left out go to the console.
KitchenLists readKitchenParameters(const nlohmann::json& doc, bool isIPad);

// `sceneWidgets.Kitchen.KitchenParameters`: the lists, read once on first use and the same lists
// at every call after.
class KitchenParameters {
 public:
  static constexpr const char* kFile = "sceneWidgets/Kitchen/KitchenParameters.json";
  KitchenParameters(const engine::Files& files, const Device& device);

  const std::vector<KitchenRecord>& getStaticImages() const { return lists_.staticImages; }
  const std::vector<KitchenRecord>& getInteractiveImages() const { return lists_.interactiveImages; }
  const std::vector<KitchenRecord>& getOnOffImages() const { return lists_.onOffImages; }
  const std::vector<KitchenRecord>& getWallPaintings() const { return lists_.wallPaintings; }
  const std::vector<KitchenRecord>& getSprites() const { return lists_.sprites; }

 private:
  KitchenLists lists_;
};

// Every id a record names that must name an object ("ground" aside), with the key naming it.
std::vector<std::pair<std::string, std::string>> requiredReferences(const KitchenRecord& r);

}  // namespace kitchen
}  // namespace app
