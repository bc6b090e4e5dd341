#pragma once
// The object-matching table: two item sets, "colored_data" (colour tubes and things of their
// colours) and "object_data" (places and what belongs in them). Each set lists its targets
// (`questionImg`, each with one `tag`) and its things (`answerImg`, each with the `tags` it
// belongs to). A round needs, for its target, at least three things that belong to it and one
// that does not, and two rounds in a row need two targets: those are the set's limits.
//
// The set is checked as it loads: a row whose picture is missing, that has no size or no tag is
// dropped with a console line, and so is a target left without the things a round needs. A set
// left with fewer than two targets is empty: its screen builds no round.

#include <string>
#include <vector>

#include "app/sceneWidgets/ItemDataTable.hpp"

namespace app {

struct MatchingTarget {
  ImageSpec spec;
  std::string tag;
};

struct MatchingThing {
  ImageSpec spec;
  std::vector<std::string> tags;
  bool belongsTo(const std::string& tag) const;
};

struct MatchingSet {
  std::vector<MatchingTarget> questionImg;
  std::vector<MatchingThing> answerImg;

  static constexpr size_t kMinTargets = 2, kMinMatching = 3, kMinOthers = 1;

  bool empty() const { return questionImg.empty(); }
  // The things that belong to the tag, and those that do not, in list order (positions from 0).
  std::vector<size_t> matching(const std::string& tag) const;
  std::vector<size_t> others(const std::string& tag) const;
  // Why the set as it stands breaks its limits; empty when it keeps them.
  std::vector<std::string> limitFaults() const;
};

class MatchingData {
 public:
  static constexpr const char* kResource = "sceneWidgets/MatchingObject/MatchingData.json";
  static constexpr const char* kColoredData = "colored_data";
  static constexpr const char* kObjectData = "object_data";

  // One set of the shipped table, checked (see above).
  static MatchingSet load(const std::string& setName, const ItemCheck& check);
  // The same over a decoded set; `name` names it in console lines.
  static MatchingSet parse(const nlohmann::json& set, const ItemCheck& check, const std::string& name);
};

}  // namespace app
