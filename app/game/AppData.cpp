/*
 * Holds named values in one JSON object and writes that object out whole whenever
 * putAndSaveAttribute is used. start() has to run first, since until then reads see none of the
 * stored values. putAttribute alone changes memory only. The typed reads go through getAttribute,
 * which treats a missing key and a stored null alike, so one fallback covers both.
 */
#include "app/game/AppData.hpp"

#include "app/utilities/FileUtility.hpp"
#include "engine/files/Json.hpp"
#include "engine/platform/Console.hpp"

namespace app {

AppData::AppData(FileUtility& files, WallClock clock) : DataTable(files), clock_(std::move(clock)) {
  // Calling an empty std::function throws, so the default is filled in here and clock_ can be
  // called unchecked later.
  if (!clock_) clock_ = [] { return std::time(nullptr); };
}

bool AppData::start() {
  // A bad store is named and set aside by the load, so the next save cannot write over it.
  return load(kFileName, engine::expectObject);
}

std::optional<nlohmann::json> AppData::getAttribute(const std::string& key) const {
  // data() hands out a mutable reference, so data_ may hold something other than an object; it
  // then reads as an empty store.
  if (!data_.is_object()) return std::nullopt;
  auto it = data_.find(key);
  if (it == data_.end() || it->is_null()) return std::nullopt;
  return *it;
}

void AppData::putAttribute(const std::string& key, const nlohmann::json& value) {
  // A text key on a list would throw, so a value that is not an object is dropped whole first.
  if (!data_.is_object()) data_ = nlohmann::json::object();
  if (value.is_null())
    data_.erase(key);
  else
    data_[key] = value;
}

void AppData::putAndSaveAttribute(const std::string& key, const nlohmann::json& value) {
  putAttribute(key, value);
  // Nothing is rolled back on failure: a later save that succeeds writes this value too, because
  // the whole record is written.
  if (!save()) engine::consoleLine("AppData.txt could not be written; the value is kept for this run");
}

void AppData::appInstallationAndUpdationDate() {
  // Any value other than null under this key counts as recorded, so later runs keep the first
  // time.
  if (getAttribute("installation_info")) return;
  std::time_t now = clock_();
  std::tm local{};
  // tm counts years from 1900 and months, weekdays and days of the year from 0. Monday 1 January
  // 2024 is therefore stored as year 2024, month 1, wday 2, yday 1. A negative tm_isdst (unknown)
  // is stored as false.
  localtime_r(&now, &local);
  nlohmann::json date = {
      {"year", local.tm_year + 1900}, {"month", local.tm_mon + 1}, {"day", local.tm_mday},
      {"hour", local.tm_hour},        {"min", local.tm_min},       {"sec", local.tm_sec},
      {"wday", local.tm_wday + 1},    {"yday", local.tm_yday + 1}, {"isdst", local.tm_isdst > 0}};
  putAndSaveAttribute("installation_info",
                      {{"installation_time", static_cast<long long>(now)}, {"installation_date", date}});
}

bool AppData::flag(const std::string& key, bool fallback) const {
  auto v = getAttribute(key);
  // Only a JSON boolean counts: a stored 1 or "true" gives the fallback.
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

long long AppData::number(const std::string& key, long long fallback) const {
  auto v = getAttribute(key);
  // Clamped: a stored value beyond 64 bits must not wrap or overflow a reader.
  auto n = v ? engine::jsonInt64(*v) : std::nullopt;
  return n ? static_cast<long long>(*n) : fallback;
}

}  // namespace app
