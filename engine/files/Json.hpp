#pragma once
// JSON helpers: decoding failures are values, and encoding never throws (text that is not valid
// UTF-8 is written with replacement characters rather than aborting the program).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

using Json = nlohmann::json;

// Deeper nesting is refused when decoding: nothing we write comes near it, and walking or
// re-encoding a value nested without bound would exhaust the stack.
inline constexpr int kJsonMaxDepth = 256;

// The decoded value, or nothing when the text is not JSON or nests deeper than kJsonMaxDepth;
// why (when given) then says which, in words that follow a file's name ("is not valid JSON").
std::optional<Json> parseJson(const std::string& text, std::string* why = nullptr);
// A number read as a 64-bit integer: fractions are cut, values beyond the range are clamped to
// its ends; nothing for a value that is not a number.
std::optional<int64_t> jsonInt64(const Json& value);
// Compact text by default; indent >= 0 pretty-prints.
std::string dumpJson(const Json& value, int indent = -1);

}  // namespace engine
