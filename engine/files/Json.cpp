/*
 * Turns text into JSON values and back, and reads numbers out of them as 64-bit integers. Decoding
 * scans the raw text for depth before the parser runs, and failures come back as empty optionals.
 */
#include "engine/files/Json.hpp"

#include <cstdint>

namespace engine {

namespace {

// The deepest nesting of arrays and objects outside strings; stops counting past the limit.
bool nestsWithin(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Only brackets outside strings count, so ["[["] reaches depth 1. Surplus closing brackets
      // take depth below zero; such text can pass here, and the parser refuses it.
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<Json> parseJson(const std::string& text, std::string* why) {
  if (!nestsWithin(text, kJsonMaxDepth)) {
    if (why) *why = "nests deeper than " + std::to_string(kJsonMaxDepth) + " levels";
    return std::nullopt;
  }
  Json v = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (v.is_discarded()) {
    if (why) *why = "is not valid JSON";
    return std::nullopt;
  }
  return v;
}

std::optional<int64_t> jsonInt64(const Json& value) {
  // Tested first because is_number_integer is also true for unsigned values. 9223372036854775808
  // is one past INT64_MAX and is clamped to it.
  if (value.is_number_unsigned()) {
    uint64_t u = value.get<uint64_t>();
    return u > uint64_t(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  if (!value.is_number_float()) return std::nullopt;
  double d = value.get<double>();
  // NaN is unequal to itself, and casting it to an integer would be undefined.
  if (d != d) return std::nullopt;
  // 2^63 is the first double beyond the range.
  if (d >= 9223372036854775808.0) return INT64_MAX;
  if (d <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(d);
}

std::string dumpJson(const Json& value, int indent) {
  return value.dump(indent, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

}  // namespace engine
