/*
 * Loads a matching set, made of targets and the things that belong to them by tag, and reduces it
 * to what can make a round. load picks the named set out of the resource and parse filters it in
 * two passes: first single rows with a bad picture or no tag, then targets whose counts of
 * matching and other things are too low. An empty set is the result whenever no round can be
 * built, so callers must expect one.
 */
#include "app/sceneWidgets/MatchingObject/MatchingData.hpp"

#include <algorithm>

#include "engine/files/Files.hpp"
#include "engine/platform/Console.hpp"

namespace app {

bool MatchingThing::belongsTo(const std::string& tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::vector<size_t> MatchingSet::matching(const std::string& tag) const {
  std::vector<size_t> out;
  for (size_t i = 0; i < answerImg.size(); ++i)
    if (answerImg[i].belongsTo(tag)) out.push_back(i);
  return out;
}

std::vector<size_t> MatchingSet::others(const std::string& tag) const {
  std::vector<size_t> out;
  for (size_t i = 0; i < answerImg.size(); ++i)
    if (!answerImg[i].belongsTo(tag)) out.push_back(i);
  return out;
}

// Applies the same limits as parse but only describes the breaches, one line each. A set that
// parse returned with targets in it gives no lines; an empty one is reported for its target count.
std::vector<std::string> MatchingSet::limitFaults() const {
  std::vector<std::string> out;
  if (questionImg.size() < kMinTargets)
    out.push_back(std::to_string(questionImg.size()) + " targets, fewer than " + std::to_string(kMinTargets));
  for (const MatchingTarget& t : questionImg) {
    if (matching(t.tag).size() < kMinMatching)
      out.push_back("target \"" + t.tag + "\" has " + std::to_string(matching(t.tag).size()) +
                    " things, fewer than " + std::to_string(kMinMatching));
    if (others(t.tag).size() < kMinOthers) out.push_back("every thing belongs to target \"" + t.tag + "\"");
  }
  return out;
}

MatchingSet MatchingData::load(const std::string& setName, const ItemCheck& check) {
  const std::string name = std::string(kResource) + " " + setName;
  std::optional<nlohmann::json> table;
  // Without a file source the table stays empty and takes the same path as a missing resource.
  if (check.files) table = check.files->loadJson(kResource, engine::Folder::Resource);
  if (!table || !table->is_object() || !table->contains(setName)) {
    engine::consoleLine(name + ": missing or malformed; no round can be built");
    return {};
  }
  return parse((*table)[setName], check, name);
}

MatchingSet MatchingData::parse(const nlohmann::json& set, const ItemCheck& check, const std::string& name) {
  MatchingSet out;
  if (!set.is_object()) {
    engine::consoleLine(name + ": not a record of questionImg and answerImg");
    return out;
  }
  // Returns a copy of the list, or an empty array when the key is absent or not an array, so the
  // loops below need no checks of their own.
  auto rows = [&](const char* key) {
    auto it = set.find(key);
    return it != set.end() && it->is_array() ? *it : nlohmann::json::array();
  };
  auto fault = [&](const char* list, size_t i, const std::string& why) {
    engine::consoleLine(name + " " + list + " row " + std::to_string(i + 1) + " dropped: " + why);
  };
  // Counts source rows, dropped ones included, so that the row number in a console line (i + 1)
  // matches the position in the file.
  size_t i = 0;
  for (const auto& row : rows("questionImg")) {
    MatchingTarget t{ImageSpec::fromJson(row),
                     row.is_object() ? row.value("tag", std::string()) : std::string()};
    // The picture is checked first, so a row with a bad picture and no tag is reported for the
    // picture alone.
    if (auto f = pictureFault(t.spec, check)) {
      fault("questionImg", i, *f);
    } else if (t.tag.empty()) {
      fault("questionImg", i, "no tag");
    } else {
      out.questionImg.push_back(std::move(t));
    }
    ++i;
  }
  i = 0;
  for (const auto& row : rows("answerImg")) {
    MatchingThing t{ImageSpec::fromJson(row), {}};
    if (row.is_object()) {
      // One tag or several.
      if (auto tags = row.find("tags"); tags != row.end() && tags->is_array()) {
        // An array under "tags" takes precedence even when it yields nothing: with "tags": [] and
        // "tag": "a" the thing ends up without tags and is dropped. Entries that are empty or not
        // strings are skipped.
        for (const auto& tag : *tags)
          if (tag.is_string() && !tag.get<std::string>().empty()) t.tags.push_back(tag.get<std::string>());
      } else if (auto tag = row.find("tag");
                 tag != row.end() && tag->is_string() && !tag->get<std::string>().empty()) {
        t.tags.push_back(tag->get<std::string>());
      }
    }
    if (auto f = pictureFault(t.spec, check)) {
      fault("answerImg", i, *f);
    } else if (t.tags.empty()) {
      fault("answerImg", i, "no tags");
    } else {
      out.answerImg.push_back(std::move(t));
    }
    ++i;
  }
  // A target without enough things of its own, or with nothing else to tell apart, cannot make a round.
  std::vector<MatchingTarget> kept;
  // This pass must follow the reading of answerImg, since it counts only the things that survived.
  // Dropping a target leaves its things in the set, where they still count among the others for
  // the remaining targets.
  for (MatchingTarget& t : out.questionImg) {
    if (out.matching(t.tag).size() < MatchingSet::kMinMatching ||
        out.others(t.tag).size() < MatchingSet::kMinOthers) {
      engine::consoleLine(name + " target \"" + t.tag + "\" dropped: too few things to make a round");
      continue;
    }
    kept.push_back(std::move(t));
  }
  out.questionImg = std::move(kept);
  // Checked after the filtering: if three targets are read and two are dropped, the one left
  // cannot make a round and the things are discarded with it.
  if (out.questionImg.size() < MatchingSet::kMinTargets) {
    engine::consoleLine(name + ": fewer than two targets can make a round; no round can be built");
    return {};
  }
  return out;
}

}  // namespace app
