/*
 * Turns the decoded records file into five checked lists, in two stages. First each row is read on
 * its own by readRecord(), which gives either a full record or a reason for refusal; sprite rows
 * must also name a known sheet. Then the survivors of all five lists are checked against each
 * other, since a row may name an object from another list. Refusals go to the console and the rest
 * of the kitchen still loads, so bad data costs single rows rather than the whole scene.
 */
#include "app/sceneWidgets/Kitchen/KitchenParameters.hpp"

#include <iostream>
#include <set>

#include "app/utilities/device.hpp"
#include "engine/files/Files.hpp"
#include "engine/physics/Physics.hpp"

namespace app::kitchen {

using nlohmann::json;

namespace {

// A missing key, a value of another type and an empty string all come back as "", so callers test
// only for empty.
std::string text(const json& row, const char* key) {
  auto it = row.find(key);
  return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Keeps "not given" apart from 0, so a caller can apply its own default. A number written as a
// string counts as not given.
std::optional<float> number(const json& row, const char* key) {
  auto it = row.find(key);
  if (it == row.end() || !it->is_number()) return std::nullopt;
  return it->get<float>();
}

bool flag(const json& row, const char* key) {
  auto it = row.find(key);
  return it != row.end() && it->is_boolean() && it->get<bool>();
}

// Accepts a lone string as a one-entry list. Array entries that are not strings are skipped, which
// shortens the result: ["a", 5] gives one entry, and the length checks in readRecord() see that
// shorter length.
std::vector<std::string> texts(const json& row, const char* key) {
  std::vector<std::string> out;
  auto it = row.find(key);
  if (it == row.end()) return out;
  if (it->is_string()) out.push_back(it->get<std::string>());
  if (it->is_array())
    for (const json& v : *it)
      if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

// The list form, or the single form as a one-entry list.
std::vector<std::string> listOrOne(const json& row, const char* list, const char* one) {
  // The list form wins when both are present; the single form is read only when the list yields no
  // strings.
  std::vector<std::string> out = texts(row, list);
  if (out.empty()) out = texts(row, one);
  return out;
}

// The zIndex for a record that gives none. Wall spots and sprites share 4, above interactive
// objects at 3, buttons at 2 and furniture at 1.
int defaultLayer(Kind k) {
  switch (k) {
    case Kind::Static:
      return 1;
    case Kind::Button:
      return 2;
    case Kind::Dynamic:
      return 3;
    case Kind::PaintPapers:
      return 4;
    case Kind::Sprite:
      return 4;
  }
  return 1;
}

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Static:
      return "static furniture";
    case Kind::Dynamic:
      return "interactive object";
    case Kind::Button:
      return "on/off button";
    case Kind::PaintPapers:
      return "wall spot";
    case Kind::Sprite:
      return "sprite object";
  }
  return "";
}

void leftOut(const KitchenRecord& r, const std::string& why) {
  std::cerr << "kitchen: " << kindName(r.kind) << " '" << (r.id.empty() ? "(no id)" : r.id)
            << "' is left out: " << why << "\n";
}

// Nothing when the row is malformed (the reason in `why`).
std::optional<KitchenRecord> readRecord(const json& row, Kind kind, float lampY, std::string* why) {
  KitchenRecord r;
  r.kind = kind;
  // The row is copied whole before any check, because each kind reads its own further keys from it
  // later. The object check must come right after, as the lookups below expect an object.
  r.row = row;
  if (!row.is_object()) {
    *why = "not a record";
    return std::nullopt;
  }
  r.id = text(row, "id");
  if (r.id.empty()) {
    *why = "no id";
    return std::nullopt;
  }
  r.name = text(row, "name");
  // Buttons may go without a name because they are drawn from their 'on' and 'off' pictures, which
  // are required next.
  if (r.name.empty() && kind != Kind::Button) {
    *why = "'name' is not defined in parameters.";
    return std::nullopt;
  }
  if (kind == Kind::Button && (text(row, "on").empty() || text(row, "off").empty())) {
    *why = "a button needs its 'on' and 'off' pictures";
    return std::nullopt;
  }
  r.x = number(row, "x");
  // The string "lampY" stands for a height that depends on the device. With no y key the default
  // is a null value, which doesn't match, so number() then leaves r.y unset; any other string ends
  // the same way.
  if (row.value("y", json()) == "lampY")
    r.y = lampY;
  else
    r.y = number(row, "y");
  // The cast drops the fraction, so 2.7 becomes 2.
  if (auto z = number(row, "zIndex"))
    r.zIndex = static_cast<int>(*z);
  else
    r.zIndex = defaultLayer(kind);
  r.parentId = text(row, "parentId");
  r.action = text(row, "action");
  r.parentIds = texts(row, "parentIds");
  r.actions = texts(row, "actions");
  // An entry without an id is dropped silently, and a missing offset counts as 0. Whether the id
  // names a real object can be told only once every list is read.
  if (auto it = row.find("attachedWith"); it != row.end() && it->is_array())
    for (const json& f : *it)
      if (f.is_object() && !text(f, "id").empty())
        r.attachedWith.push_back(
            {text(f, "id"), number(f, "deltaX").value_or(0), number(f, "deltaY").value_or(0)});
  if (auto it = row.find("disabledElements"); it != row.end() && it->is_array())
    for (const json& d : *it)
      if (d.is_object()) r.disabledElements.push_back({text(d, "id"), text(d, "parentId")});
  r.touchBeganActions = texts(row, "touchBeganAction");
  r.touchRotateParentIds = listOrOne(row, "touchRotateParentIds", "touchRotateParentId");
  r.touchRotateActions = listOrOne(row, "touchRotateActions", "touchRotateAction");
  r.touchEndParentIds = listOrOne(row, "touchEndParentIds", "touchEndParentId");
  r.touchEndActions = listOrOne(row, "touchEndActions", "touchEndAction");
  r.collisionId = text(row, "collisionId");
  r.collisionAction = text(row, "collisionAction");
  r.collisionForce = number(row, "collisionForce");
  r.spriteCompleteAction = text(row, "spriteCompleteAction");
  r.reportParentOnComplete = flag(row, "reportParentOnComplete");
  r.parentDoorId = text(row, "parentDoorId");
  r.putBackParentId = text(row, "putBackParentId");
  r.doIgnoreParentVisibility = flag(row, "doIgnoreParentVisibility");
  r.doInverseParentVisibility = flag(row, "doInverseParentVisibility");

  // The two lists are paired by index, so a differing length would leave an id without its action
  // or an action without its id.
  if (r.parentIds.size() != r.actions.size()) {
    *why = "'parentIds' and 'actions' differ in length";
    return std::nullopt;
  }
  if (r.touchRotateParentIds.size() != r.touchRotateActions.size() ||
      r.touchEndParentIds.size() != r.touchEndActions.size()) {
    *why = "a touch list and its actions differ in length";
    return std::nullopt;
  }
  // Without the key r.shapes stays unset, while an empty array sets it to a list of no polygons,
  // so the two cases remain distinguishable.
  if (auto it = row.find("shapes"); it != row.end()) {
    if (!it->is_array()) {
      *why = "'shapes' is not a list of polygons";
      return std::nullopt;
    }
    std::vector<std::vector<engine::Point>> shapes;
    for (const json& p : *it) {
      std::vector<engine::Point> pts;
      // Points are written flat: [0, 0, 10, 0, 10, 10] makes the three points (0,0), (10,0) and
      // (10,10). An odd count fails here and the loop never runs; a pair that isn't numeric stops
      // it early.
      bool ok = p.is_array() && p.size() % 2 == 0;
      for (size_t i = 0; ok && i + 1 < p.size(); i += 2) {
        ok = p[i].is_number() && p[i + 1].is_number();
        if (ok) pts.push_back({p[i].get<float>(), p[i + 1].get<float>()});
      }
      // checkPolygon() is asked only about well-formed pairs; an empty answer means the polygon is
      // accepted. One refused polygon refuses the whole row.
      std::string bad = ok ? engine::physics::checkPolygon(pts) : "not a flat list of x, y pairs";
      if (!bad.empty()) {
        *why = "polygon " + std::to_string(shapes.size() + 1) + ": " + bad;
        return std::nullopt;
      }
      shapes.push_back(std::move(pts));
    }
    r.shapes = std::move(shapes);
  }
  return r;
}

}  // namespace

const std::vector<std::string>& sheetNames() {
  // Built once, on the first call, so the returned reference stays good for the rest of the run.
  // Sprite names are matched against these exactly, spelling and case included.
  static const std::vector<std::string> names = {"appleJuice",
                                                 "bananaJuice",
                                                 "chickenLegAnim",
                                                 "coffeeDropAnim",
                                                 "coffeeMug",
                                                 "cornFilling",
                                                 "eggAnim",
                                                 "exastSteam",
                                                 "fillingBowl01",
                                                 "fillingCup01",
                                                 "fillingGlass01",
                                                 "fingerFilling",
                                                 "fireAnim",
                                                 "fishAnim",
                                                 "flaming",
                                                 "freezerWave",
                                                 "fullChickenAnim",
                                                 "glass01Anim",
                                                 "glass02Anim",
                                                 "glass03Anim",
                                                 "glass04Anim",
                                                 "glass05Anim",
                                                 "glass06Anim",
                                                 "grapeJuice",
                                                 "kattleSteam",
                                                 "lemonJuice",
                                                 "lowerLeftSelfDoor",
                                                 "lowerRightSelfDoor",
                                                 "mangoJuice",
                                                 "meetAnim",
                                                 "mixer",
                                                 "openDoor",
                                                 "ovenDoor",
                                                 "ovenLightAnimation",
                                                 "panSteam",
                                                 "peeJuice",
                                                 "pomoJuice",
                                                 "potSoup",
                                                 "potatoFilling",
                                                 "refrigratrGlass",
                                                 "sauceDropAnim",
                                                 "waterAnimate",
                                                 "watermelonJuice",
                                                 "winCloth",
                                                 "windowAnim"};
  return names;
}

const std::vector<std::string>& shakerSheetNames() {
  static const std::vector<std::string> names = {"saltDropAnim", "pepperDropAnim"};
  return names;
}

// The references a record can't stand without. Followers are not among them, as a bad one is
// removed from its record instead. "ground" is exempt because it is accepted as a collision
// partner without being a record.
std::vector<std::pair<std::string, std::string>> requiredReferences(const KitchenRecord& r) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!r.parentId.empty()) out.push_back({"parentId", r.parentId});
  for (const auto& id : r.parentIds) out.push_back({"parentIds", id});
  for (const auto& id : r.touchRotateParentIds) out.push_back({"touchRotateParentIds", id});
  for (const auto& id : r.touchEndParentIds) out.push_back({"touchEndParentIds", id});
  if (!r.collisionId.empty() && r.collisionId != "ground") out.push_back({"collisionId", r.collisionId});
  return out;
}

KitchenLists readKitchenParameters(const json& doc, bool isIPad) {
  KitchenLists lists;
  if (!doc.is_object()) {
    std::cerr << "kitchen: the records file holds no lists; the kitchen opens empty\n";
    return lists;
  }
  // The built-in height holds unless the file's lampY object has a number for this device class:
  // on another device, {"iPad": 35} alone leaves 70.
  float lampY = isIPad ? 40 : 70;
  if (auto it = doc.find("lampY"); it != doc.end() && it->is_object())
    lampY = number(*it, isIPad ? "iPad" : "other").value_or(lampY);
  // Ties each JSON key to its kind and its target list, so both stages below walk the same table.
  // The pointers lead into the local lists, which must outlive it.
  struct Source {
    const char* key;
    Kind kind;
    std::vector<KitchenRecord>* into;
  } sources[] = {{"staticImages", Kind::Static, &lists.staticImages},
                 {"interactiveImages", Kind::Dynamic, &lists.interactiveImages},
                 {"onOffImages", Kind::Button, &lists.onOffImages},
                 {"wallPaintings", Kind::PaintPapers, &lists.wallPaintings},
                 {"sprites", Kind::Sprite, &lists.sprites}};
  std::set<std::string> sheets(sheetNames().begin(), sheetNames().end());
  sheets.insert(shakerSheetNames().begin(), shakerSheetNames().end());
  for (const Source& s : sources) {
    auto it = doc.find(s.key);
    if (it == doc.end() || !it->is_array()) continue;
    for (const json& row : *it) {
      std::string why;
      auto r = readRecord(row, s.kind, lampY, &why);
      if (!r) {
        // A refused row yields no record, so a bare one with just the kind and whatever id can be
        // read is made up for the console line.
        KitchenRecord named;
        named.kind = s.kind;
        named.id = row.is_object() ? text(row, "id") : "";
        leftOut(named, why);
        continue;
      }
      if (s.kind == Kind::Sprite && !sheets.count(r->name)) {
        leftOut(*r, "no sprite sheet is named '" + r->name + "'");
        continue;
      }
      s.into->push_back(std::move(*r));
    }
  }
  // References, against every object that stands; leaving a row out can strand others, so
  // repeat until nothing changes.
  for (bool changed = true; changed;) {
    changed = false;
    std::set<std::string> ids;
    for (const Source& s : sources)
      for (const KitchenRecord& r : *s.into) ids.insert(r.id);
    for (const Source& s : sources) {
      std::vector<KitchenRecord> kept;
      for (KitchenRecord& r : *s.into) {
        std::string dangling;
        for (const auto& [key, id] : requiredReferences(r))
          if (!ids.count(id)) {
            dangling = key + " names '" + id + "', which is no object of the kitchen";
            break;
          }
        if (!dangling.empty()) {
          leftOut(r, dangling);
          changed = true;
          continue;
        }
        // Losing a follower strands no other row, so changed isn't set. A follower whose own row
        // is dropped in this pass is caught by the next one, which that removal forces.
        std::erase_if(r.attachedWith, [&](const Follower& f) {
          if (ids.count(f.id)) return false;
          std::cerr << "kitchen: '" << r.id << "' loses its follower '" << f.id << "', which is no object\n";
          return true;
        });
        kept.push_back(std::move(r));
      }
      *s.into = std::move(kept);
    }
  }
  return lists;
}

// On a failed load the constructor returns early and lists_ keeps its five empty lists, so the
// getters work either way.
KitchenParameters::KitchenParameters(const engine::Files& files, const Device& device) {
  auto doc = files.loadJson(kFile, engine::Folder::Resource);
  if (!doc) {
    std::cerr << "kitchen: " << kFile << " is missing or not JSON; the kitchen opens empty\n";
    return;
  }
  lists_ = readKitchenParameters(*doc, device.is_iPad);
}

}  // namespace app::kitchen
