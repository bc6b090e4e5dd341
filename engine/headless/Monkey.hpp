#pragma once
// The monkey: random input for the headless driver, as a child gives it. It sends taps, drags,
// long presses, several fingers at once, back keys, suspends and resumes (and, where the driver
// has the line, an unhandled error now and then), as driver lines, biased towards what is shown
// and takes touches: objects with an id first, then any object that listens, then anywhere.
//
// Every so many events it checks what must hold: the loop still runs, the current scene is a
// registered one, no unhandled error reached the app that the monkey did not raise itself, a
// scene that was removed is freed (nothing still holds its view), the live timers, transitions
// and frame listeners do not keep growing each time the same screen comes back, and neither does
// the heap. When a check fails, or the process dies, it prints the seed and the last 50 events
// as script lines, so the failure can be replayed.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Group;
class HeadlessDriver;

struct MonkeyOptions {
  uint64_t seed = 1;
  int64_t events = 1000;
  int checkEvery = 40;  // events between two checks
  // Ids to tap, in order, for what only an answer opens (a gate's question): empty when nothing
  // shown asks one. The layers above know their questions; the monkey answers half of them.
  std::function<std::vector<std::string>()> answers;
};

class Monkey {
 public:
  Monkey(Engine& e, HeadlessDriver& driver, std::ostream& out, MonkeyOptions opts);
  ~Monkey();
  Monkey(const Monkey&) = delete;
  Monkey& operator=(const Monkey&) = delete;

  // Runs every event; returns 0 when every check held, 3 when one failed.
  int run();
  // The app asked to close (its exit alert): a child's tablet would start it again, so the
  // monkey counts it and goes on.
  void noteExit() { ++exits_; }

 private:
  struct Event {
    std::string lines;  // the driver lines, joined by newlines
  };
  std::string nextEvent();
  bool send(const std::string& lines);
  bool check(std::string& why);
  void remember(const std::string& lines);
  void fail(const std::string& why);
  void report();
  float rx(float lo, float hi);
  int ri(int lo, int hi);
  bool chance(double p);

  Engine& e_;
  HeadlessDriver& driver_;
  std::ostream& out_;
  MonkeyOptions opts_;
  std::mt19937_64 rng_;
  int64_t sent_ = 0;
  int64_t rejected_ = 0;  // lines the driver refused (an object that moved away meanwhile)
  int raised_ = 0, exits_ = 0;
  size_t errorsAtStart_ = 0;
  int64_t lastFrame_ = -1;
  std::set<std::string> screens_;
  struct Visit {
    std::string key;
    std::vector<size_t> live;  // timers + transitions + frame listeners, at each visit
    std::vector<size_t> heap;  // heap bytes in use, at each visit
  };
  std::map<std::string, Visit> visits_;
  std::string lastKey_;
  std::map<std::string, std::weak_ptr<Group>> views_;
  size_t rssWarm_ = 0, rssEnd_ = 0;
  bool hasRaise_ = false;
};

// The process's resident set now and at its peak, in bytes.
size_t currentRssBytes();
size_t peakRssBytes();
// The heap bytes in use (the sanitizer's count under AddressSanitizer).
size_t heapInUseBytes();

}  // namespace engine
