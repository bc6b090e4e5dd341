#pragma once
// JSON helpers: decoding failures are values, and encoding never throws (text that is not valid
// UTF-8 is written with replacement characters rather than aborting the program).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

using Json = nlohmann::json;

// The decoded value, or nothing when the text is not JSON.
std::optional<Json> parseJson(const std::string& text);
// Compact text by default; indent >= 0 pretty-prints.
std::string dumpJson(const Json& value, int indent = -1);

}  // namespace engine
