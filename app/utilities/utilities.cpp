/*
 * Collects the app's shared helpers: random draws, small functions on text, colours and positions,
 * and the entry points that open alerts, mail, the parental gate and the rating popup through
 * Services. The draws come down to randomInt on one generator, so a reseed, such as shuffleTable
 * makes, changes what every later draw returns. The text and geometry helpers keep no state. The
 * gate and the rating popups are held between calls and taken down in the destructor.
 */
#include "app/utilities/utilities.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/Services.hpp"
#include "app/game/AppData.hpp"
#include "app/sceneWidgets/RatePopups.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ParentalGate.hpp"
#include "app/utilities/device.hpp"
#include "engine/Engine.hpp"
#include "engine/device/DeviceProfile.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/native/NativeServices.hpp"
#include "engine/platform/Console.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

Utility::Utility(Clock clock) : clock_(std::move(clock)) {
  // Without a clock the time is a constant 0, so the seed is 0 and the draws repeat from run to
  // run.
  if (!clock_) clock_ = [] { return int64_t{0}; };
  seed(static_cast<uint32_t>(clock_()));
}

Utility::~Utility() {
  // gate_ is shared, so dropping this pointer alone need not close the gate; it is dismissed
  // first.
  if (gate_) gate_->dismiss();
  gate_.reset();
  ratePopups_.reset();
}

std::optional<nlohmann::json> Utility::copyTable(const nlohmann::json& t) {
  if (!t.is_object() && !t.is_array()) return std::nullopt;
  return t;  // json values own their members, so a copy shares nothing with its source
}

std::vector<float> Utility::darkenColor(const std::vector<float>& color, float factor) {
  std::vector<float> out;
  out.reserve(color.size());
  // With factor 0.1, a component of 0.5 becomes 0.45. Nothing is clamped.
  for (float c : color) out.push_back(c - c * factor);
  return out;
}

double Utility::getDistance(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

int Utility::randomInt(int a, int b) {
  // The distribution needs its lower bound first, so reversed arguments are put in order.
  if (a > b) std::swap(a, b);
  return std::uniform_int_distribution<int>(a, b)(rng_);
}

double Utility::randomFraction() {
  constexpr int kSteps = 1 << 24;
  // The largest draw is kSteps - 1, so the result stays below 1.
  return static_cast<double>(randomInt(0, kSteps - 1)) / kSteps;
}

std::optional<int> Utility::getRandomNumber(std::optional<int> exclude, int max, int min) {
  // An exclude outside the range is dropped first, so that the test for min == max below fails the
  // draw only when the single value is the excluded one.
  if (exclude && (*exclude < min || *exclude > max)) exclude.reset();
  if (min > max || (exclude && min == max)) {
    engine::consoleLine("getRandomNumber: nothing to draw from " + std::to_string(min) + " to " +
                        std::to_string(max) + (exclude ? " without " + std::to_string(*exclude) : ""));
    return std::nullopt;
  }
  if (!exclude) return randomInt(min, max);
  // One draw over the values that remain, mapped past the excluded one: the same distribution
  // as drawing again until the value differs, without the loop.
  int v = randomInt(min, max - 1);
  // With min 1, max 5 and exclude 3, v is 1 to 4: 1 and 2 stay, while 3 and 4 become 4 and 5.
  return v >= *exclude ? v + 1 : v;
}

// Draws until count different values are found, throwing repeats away. Limiting count to what
// exists is what lets the loop end: max 5 without 3 leaves 4 values, so asking for 6 gives 4.
// Repeats grow more frequent as count nears that limit, which makes large requests slower. A count
// of 0 or less gives an empty list.
std::vector<int> Utility::getRandomArray(int count, int max, std::optional<int> exclude) {
  std::vector<int> out;
  int available = std::max(0, max);
  if (exclude && *exclude >= 1 && *exclude <= max) --available;
  if (count > available) {
    engine::consoleLine("getRandomArray: asked for " + std::to_string(count) + " numbers, only " +
                        std::to_string(available) + " can be drawn");
    count = available;
  }
  while (static_cast<int>(out.size()) < count) {
    std::optional<int> v = exclude ? getRandomNumber(exclude, max) : std::optional<int>(randomInt(1, max));
    if (!v) break;
    if (std::find(out.begin(), out.end(), *v) == out.end()) out.push_back(*v);
  }
  return out;
}

engine::Subscription Utility::initAndroidBackButton(Services& s) {
  // One exit alert at a time: back while it shows answers it as Cancel.
  auto open = std::make_shared<int>(0);
  return s.engine.addKeyListener([&s, open](const engine::KeyEvent& k) {
    // Returning false leaves the key unhandled; s.device is looked up at each press, so it may be
    // set after the handler is installed.
    if (k.name != "back" || !k.down || !s.device || !s.device->isAndroid) return false;
    engine::NativeServices& native = s.platform.native();
    if (*open) {
      // The id is cleared before the alert is answered with button 0, Cancel. If the alert no
      // longer takes an answer, the code goes on and shows a new one.
      const int id = std::exchange(*open, 0);
      if (native.answerAlert(id, 0)) return true;
    }
    auto mine = std::make_shared<int>(0);
    *mine = native.showAlert({"Alert", "Are you sure you want to exit?", {"Cancel", "Yes"}},
                             [&native, open, mine](int button) {
                               // Each alert compares its own id, so a late answer to an old alert
                               // does not clear the id of a newer one.
                               if (*open == *mine) *open = 0;
                               if (button == 1) native.requestExit();
                             });
    *open = *mine;
    return true;
  });
}

bool Utility::doesObjectsOnSamePosition(const engine::DisplayObject* a, const engine::DisplayObject* b,
                                        double dx, double dy) {
  if (!a || !b) return false;
  // Parents may differ, so both origins are brought to content space before they are compared; an
  // object without a parent is used as it stands.
  auto origin = [](const engine::DisplayObject* o) {
    // The object's origin is its (x, y) in its parent's space.
    if (auto* p = o->parent()) return p->localToContent(o->x, o->y);
    return engine::Point{o->x, o->y};
  };
  engine::Point pa = origin(a), pb = origin(b);
  // Both comparisons are strict: a distance of exactly dx or dy does not count.
  return std::fabs(pa.x - pb.x) < dx && std::fabs(pa.y - pb.y) < dy;
}

namespace {
// Taking unsigned char matters: the <cctype> functions are undefined for negative char values,
// which UTF-8 bytes can be.
bool isLetter(unsigned char c) {
  return std::isalpha(c) != 0;
}
bool isWordChar(unsigned char c) {
  return std::isalnum(c) != 0 || c == '_' || c == '\'';
}
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

// A word starts at a letter, so a digit before it is passed over and an apostrophe inside it does
// not start a new one: "3d DON'T" becomes "3D Don't".
std::string Utility::capitalizeWords(const std::string& s) {
  std::string out = s;
  size_t i = 0;
  while (i < out.size()) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (!isLetter(c)) {
      ++i;
      continue;
    }
    out[i] = static_cast<char>(std::toupper(c));
    ++i;
    while (i < out.size() && isWordChar(static_cast<unsigned char>(out[i]))) {
      out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
      ++i;
    }
  }
  return out;
}

bool Utility::containsWords(const std::string& text, const std::vector<std::string>& words) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i == start) break;
    // Punctuation stays in the token, so "cat," does not match "cat".
    std::string token = lower(text.substr(start, i - start));
    for (const auto& w : words)
      if (lower(w) == token) return true;
  }
  return false;
}

std::string Utility::getFileNameFromURL(const std::string& url) {
  size_t slash = url.rfind('/');
  if (slash == std::string::npos || slash + 1 >= url.size()) return url;
  return url.substr(slash + 1);
}

std::string Utility::cutAtCharacter(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[end] is the first byte to be dropped. For "aé", three bytes, with maxBytes 2, it is the
  // second byte of "é", so end moves back to 1 and "a" remains.
  size_t end = maxBytes;
  // Back over continuation bytes (10xxxxxx) to the lead byte of the character that would be cut.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string Utility::aiFieldText(const std::string& typed, size_t maxBytes) {
  size_t start = 0;
  while (start < typed.size() && std::isspace(static_cast<unsigned char>(typed[start]))) ++start;
  // The cut comes after the trim, so leading spaces do not use up the limit. Trailing spaces stay,
  // which lets the next word be typed, and running the rule on its own result changes nothing.
  return cutAtCharacter(capitalizeWords(typed.substr(start)), maxBytes);
}

std::string Utility::supportMailBody(const Services& s, const EmailOptions& options) const {
  return SupportMail::body(s, options, getWifiCellularDetails());
}

bool Utility::showEmailPopup(Services& s, const EmailOptions& options) {
  return SupportMail::compose(s, options, getWifiCellularDetails());
}

void Utility::parentalCheck(Services& s, std::function<void(bool)> callback) {
  // s.widgets must be set. The current gate is handed to open, and the one it returns takes its
  // place.
  gate_ = ParentalGate::open(*s.widgets, {std::move(callback)}, gate_);
}

void Utility::showRateUsPopup(Services& s) {
  // Read once, so the due check and the opening work with the same second.
  const int64_t now = wallClock();
  if (!s.appData || !RatePopups::isDue(*s.appData, now)) return;
  // Built when a popup is first due and reused afterwards, so it keeps the Services of that first
  // call.
  if (!ratePopups_) ratePopups_ = std::make_unique<RatePopups>(s);
  ratePopups_->openAutomatic(*s.appData, now);
}

}  // namespace app
