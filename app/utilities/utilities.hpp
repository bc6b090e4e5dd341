#pragma once
// `utility`: the app's shared helpers: the one random generator and its draws, distances, word
// tests on text, the Android back key, the support mail, the parental gate and the rating
// trigger.

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/sceneWidgets/RatePopups.hpp"
#include "app/utilities/SupportMail.hpp"
#include "engine/core/Subscription.hpp"

namespace engine {
class DisplayObject;
}

namespace app {

struct Services;
class ParentalGate;

class Utility {
 public:
  // The platform timer: whole milliseconds since the app started (the virtual clock).
  using Clock = std::function<int64_t()>;
  explicit Utility(Clock clock);
  // Takes down the gate and the popups it opened: they must not outlive the services.
  ~Utility();
  Utility(const Utility&) = delete;
  Utility& operator=(const Utility&) = delete;

  // The wall clock in whole seconds since the epoch (tests set their own).
  std::function<int64_t()> wallClock = [] { return static_cast<int64_t>(std::time(nullptr)); };

  // A deep copy of a table (object or list); nothing for any other value.
  static std::optional<nlohmann::json> copyTable(const nlohmann::json& t);
  // Each component c becomes c - c * factor (alpha too, when present).
  static std::vector<float> darkenColor(const std::vector<float>& color, float factor = 0.1f);

  // Shuffles in place: reseeds the generator from the timer's milliseconds, then makes 20 x n
  // swaps of two positions drawn independently.
  template <class T>
  std::vector<T>& shuffleTable(std::vector<T>& t) {
    seed(static_cast<uint32_t>(clock_()));
    const int n = static_cast<int>(t.size());
    if (n == 0) return t;
    for (int k = 0; k < 20 * n; ++k) {
      int a = randomInt(1, n) - 1;
      int b = randomInt(1, n) - 1;
      if (a != b) std::swap(t[a], t[b]);
    }
    return t;
  }

  // Shuffles in place, every order equally likely, drawing from the app's generator as it
  // stands: unlike shuffleTable it never reseeds, so two shuffles in one millisecond are drawn
  // apart (size matching shuffles its objects' and its baskets' sizes together).
  template <class T>
  std::vector<T>& shuffle(std::vector<T>& t) {
    for (int i = static_cast<int>(t.size()) - 1; i > 0; --i) std::swap(t[i], t[randomInt(0, i)]);
    return t;
  }

  static double getDistance(double x1 = 0, double y1 = 0, double x2 = 0, double y2 = 0);
  static double getTimeToCoverDistance(double d = 0) { return d / 0.6; }
  static double calculateDistance(double x1, double y1, double x2, double y2) {
    return getDistance(x1, y1, x2, y2);
  }

  // count different numbers from 1 to max in draw order, never `exclude`. When fewer values
  // can be drawn than asked for, a console line says so and all that can be drawn are given.
  std::vector<int> getRandomArray(int count, int max, std::optional<int> exclude = std::nullopt);
  // A number from min to max other than `exclude` (an exclude outside the range excludes
  // nothing). Nothing, with a console line, when no such number exists.
  std::optional<int> getRandomNumber(std::optional<int> exclude, int max, int min = 1);

  // The app's one generator: a whole number from a to b, both included.
  int randomInt(int a, int b);
  // A fraction from 0 (included) to 1 (excluded), from the same generator.
  double randomFraction();
  void seed(uint32_t s) { rng_.seed(s); }

  // Reachability as last reported: {wifi, cellular}.
  std::pair<bool, bool> getWifiCellularDetails() const { return {wifi_, cellular_}; }
  void networkListener(bool wifi, bool cellular) {
    wifi_ = wifi;
    cellular_ = cellular;
  }

  // Installs the back-key handler: on an Android device the back key's press asks whether to
  // exit. The handler stays as long as the returned subscription.
  engine::Subscription initAndroidBackButton(Services& services);

  // Opens the mail composer with the support mail: the device's details in the body, the
  // support address as recipient, the attachment when one is given. False when it did not open.
  bool showEmailPopup(Services& services, const EmailOptions& options = {});
  // The support mail's body.
  std::string supportMailBody(const Services& services, const EmailOptions& options) const;

  // Shows the parental gate (ParentalGate::open), replacing one still up; once it has gone,
  // callback(true) when it was answered, callback(false) when it was closed.
  void parentalCheck(Services& services, std::function<void(bool)> callback);
  const std::shared_ptr<ParentalGate>& parentalGate() const { return gate_; }

  // The automatic rating popup, when it is due (RatePopups::isDue).
  static constexpr int64_t kRateUsRepeatSeconds = RatePopups::kRepeatSeconds;
  void showRateUsPopup(Services& services);
  RatePopups* ratePopups() const { return ratePopups_.get(); }

  // True when both objects' origins, in content space, differ by less than dx in x and less
  // than dy in y; false when either is missing.
  static bool doesObjectsOnSamePosition(const engine::DisplayObject* a, const engine::DisplayObject* b,
                                        double dx, double dy);

  // Every word (a letter, then letters, digits, "_" and "'") with its first letter upper case and
  // the rest lower case; other characters stay.
  static std::string capitalizeWords(const std::string& s);
  // Whether a whitespace-separated token of text equals one of words, both lower-cased.
  static bool containsWords(const std::string& text, const std::vector<std::string>& words);
  // The text after the last "/" when something follows it; otherwise the whole input.
  static std::string getFileNameFromURL(const std::string& url);
  // The editing rule of the AI activities' text fields, applied at every change while typing:
  // leading whitespace removed, every word capitalised, the text cut to maxBytes (60 for the
  // doodle prompt, 45 for the story title) at a character boundary, so a multi-byte character
  // is never split.
  static std::string aiFieldText(const std::string& typed, size_t maxBytes);
  // The first maxBytes bytes of text, shortened to the last whole UTF-8 character.
  static std::string cutAtCharacter(const std::string& text, size_t maxBytes);

 private:
  Clock clock_;
  std::mt19937 rng_;
  bool wifi_ = false, cellular_ = false;
  std::shared_ptr<ParentalGate> gate_;
  std::unique_ptr<RatePopups> ratePopups_;
};

}  // namespace app
