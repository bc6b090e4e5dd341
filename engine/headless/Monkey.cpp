/*
 * Drives an Engine with random script lines from a seeded generator and looks for crashes, hangs,
 * stray errors and leaks. run loops over nextEvent, which picks an event to suit the objects shown
 * now, and send, which records it and gives its lines to the HeadlessDriver; at intervals check
 * tests the runtime, the scenes and the memory. The records go into a global ring that the signal
 * handlers, the watchdog thread and fail print on stderr. g_count is both the ring's position and
 * the sign of life the watchdog follows.
 */
#include "engine/headless/Monkey.hpp"

#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/Engine.hpp"
#include "engine/headless/Driver.hpp"
#include "engine/scene/SceneManager.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define PIMBOLO_MONKEY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIMBOLO_MONKEY_ASAN 1
#endif
#endif
#ifdef PIMBOLO_MONKEY_ASAN
// From the sanitizer runtime (not every compiler ships its headers).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif

namespace engine {

size_t currentRssBytes() {
  std::ifstream in("/proc/self/statm");
  size_t pages = 0, resident = 0;
  in >> pages >> resident;
  // The second field of statm is the resident set in pages: 25600 pages of 4096 bytes are 100 MiB.
  // When the file cannot be read, the result is 0.
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

size_t peakRssBytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // Linux gives ru_maxrss in KiB. It is the peak of the process's whole life, not only of the run.
  return static_cast<size_t>(u.ru_maxrss) * 1024;
}

size_t heapInUseBytes() {
#ifdef PIMBOLO_MONKEY_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  struct mallinfo2 m = mallinfo2();
  // glibc counts blocks served by mmap apart, in hblkhd, so both are added. Freed memory that
  // malloc keeps is left out, unlike in the resident set.
  return m.uordblks + m.hblkhd;
#endif
}

namespace {

// The last events, in fixed storage, so that a dying process can still print them.
constexpr int kKept = 50;
constexpr size_t kLineRoom = 640;
// A ring: event i, counted from 0, lies in slot i % kKept, so a new event replaces the one 50
// before it. Each slot holds a zero-terminated text of at most 639 bytes.
char g_ring[kKept][kLineRoom];
std::atomic<int64_t> g_count{0};
uint64_t g_seed = 0;

void put(int fd, const char* s) {
  size_t n = std::strlen(s);
  while (n > 0) {
    ssize_t w = ::write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

void putNumber(int fd, uint64_t v) {
  char buf[24];
  int i = sizeof buf - 1;
  buf[i] = 0;
  // Fills the buffer from its end: 305 is stored as 5, 0, 3, going left. The do loop makes 0 print
  // as one digit, and 24 bytes hold the 20 digits of the largest 64-bit value.
  do {
    buf[--i] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v && i > 0);
  put(fd, buf + i);
}

// Only write() and plain stores: this also runs from a signal handler.
void dumpEvents(const char* why) {
  const int fd = 2;
  put(fd, "monkey: ");
  put(fd, why);
  put(fd, " at event ");
  int64_t count = g_count.load();
  putNumber(fd, static_cast<uint64_t>(count));
  put(fd, ", seed ");
  putNumber(fd, g_seed);
  put(fd, "\nmonkey: the last events, as script lines (replay: --monkey ");
  putNumber(fd, g_seed);
  put(fd, " ");
  putNumber(fd, static_cast<uint64_t>(count));
  put(fd, "):\n");
  // With 120 events recorded this is 70: the loop prints events 71 to 120, from slots 20 to 49 and
  // then 0 to 19.
  int64_t first = std::max<int64_t>(0, count - kKept);
  for (int64_t i = first; i < count; ++i) {
    put(fd, "# event ");
    putNumber(fd, static_cast<uint64_t>(i + 1));
    put(fd, "\n");
    put(fd, g_ring[i % kKept]);
    put(fd, "\n");
  }
}

void onFatalSignal(int sig) {
  dumpEvents(sig == SIGABRT ? "the process aborted" : "the process crashed");
  // With the default action back, the raised signal ends the process as its own cause, so a parent
  // process sees the real signal.
  signal(sig, SIG_DFL);
  raise(sig);
}

#ifdef PIMBOLO_MONKEY_ASAN
void onSanitizerDeath() {
  dumpEvents("a sanitizer stopped the process");
}
#endif

#ifdef PIMBOLO_MONKEY_ASAN
// The sanitizer prints its own report on a crash; the events follow it.
constexpr int kSignals[] = {SIGABRT};
#else
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#endif

// For the run's length only: a process that goes on after it must not print its events.
class DeathReports {
 public:
  DeathReports() {
    for (size_t i = 0; i < std::size(kSignals); ++i) old_[i] = signal(kSignals[i], onFatalSignal);
#ifdef PIMBOLO_MONKEY_ASAN
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
  }
  ~DeathReports() {
    for (size_t i = 0; i < std::size(kSignals); ++i) signal(kSignals[i], old_[i]);
#ifdef PIMBOLO_MONKEY_ASAN
    __sanitizer_set_death_callback(nullptr);
#endif
  }

 private:
  sighandler_t old_[std::size(kSignals)];
};

// Stops the process, with the events, when one event runs for too long (a loop that hangs).
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit) : thread_([this, limit] { watch(limit); }) {}
  ~Watchdog() {
    {
      // Set under the lock, so the change cannot fall between watch's test of stop_ and its wait,
      // where the wake-up would be lost.
      std::lock_guard<std::mutex> l(m_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }

 private:
  // Wakes about once a second and compares g_count with the value last seen. send raises the count
  // before an event runs, so the time measured covers the event and also the drawing and check
  // after it.
  void watch(std::chrono::seconds limit) {
    std::unique_lock<std::mutex> l(m_);
    int64_t seen = g_count.load();
    auto since = std::chrono::steady_clock::now();
    while (!stop_) {
      cv_.wait_for(l, std::chrono::seconds(1));
      int64_t now = g_count.load();
      if (now != seen) {
        seen = now;
        since = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - since > limit) {
        dumpEvents("one event has run for too long (the loop hangs)");
        std::abort();
      }
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  bool stop_ = false;
  // Must stay the last member: members are built in order of declaration, and the thread uses m_,
  // cv_ and stop_ as soon as it starts.
  std::thread thread_;
};

// Holds a bare pointer into the display tree, so it is good only until the tree changes; nextEvent
// is done with it before any line runs.
struct Candidate {
  const DisplayObject* obj;
  Bounds b;
};

// Shown objects that take touches, front ones last.
void collect(const DisplayObject& o, float w, float h, std::vector<Candidate>& withId,
             std::vector<Candidate>& anonymous) {
  if (!o.isVisible || o.alpha <= 0) return;
  if (o.hasTouchListeners() || o.hasTapListeners()) {
    Bounds b = o.contentBounds();
    if (!b.empty()) {
      if (!o.id.empty()) {
        // Kept even when off the screen, since tapid scrolls the object into view first. Objects
        // without an id are hit by coordinates, so those must overlap the screen.
        withId.push_back({&o, b});
      } else if (b.xMax > 0 && b.yMax > 0 && b.xMin < w && b.yMin < h) {
        anonymous.push_back({&o, b});
      }
    }
  }
  if (auto* g = dynamic_cast<const Group*>(&o))
    for (auto& c : g->children()) collect(*c, w, h, withId, anonymous);
}

std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

constexpr double kMiB = 1024.0 * 1024.0;
// A leak shows as a floor that rises: the smallest count over ten visits of a screen, now and
// halfway through its visits so far (the caches have filled by then).
constexpr size_t kWindow = 10;
constexpr size_t kLiveRise = 10;
constexpr size_t kHeapRise = 24u << 20;
constexpr size_t kHeapJump = 96u << 20;

size_t windowMin(const std::vector<size_t>& v, size_t end) {
  // end is exclusive and must be at least 1: with 25, entries 15 to 24 are compared.
  size_t from = end >= kWindow ? end - kWindow : 0;
  return *std::min_element(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(end));
}

}  // namespace

Monkey::Monkey(Engine& e, HeadlessDriver& driver, std::ostream& out, MonkeyOptions opts)
    : e_(e), driver_(driver), out_(out), opts_(std::move(opts)), rng_(opts_.seed) {
  // The ring, its count and the seed belong to the whole process, so a new Monkey wipes the events
  // of the one before.
  g_seed = opts_.seed;
  g_count = 0;
  for (auto& l : g_ring) l[0] = 0;
  hasRaise_ = driver_.hasCommand("raise");
}

Monkey::~Monkey() = default;

float Monkey::rx(float lo, float hi) {
  // These helpers and the shuffle in nextEvent all draw from rng_, so one draw more or fewer
  // shifts the later events of a seed. The standard leaves the distributions' methods to each
  // library, so a seed may give other events with another one.
  return std::uniform_real_distribution<float>(lo, hi)(rng_);
}
int Monkey::ri(int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng_);
}
bool Monkey::chance(double p) {
  return std::bernoulli_distribution(p)(rng_);
}

std::string Monkey::nextEvent() {
  const float w = e_.contentWidth(), h = e_.contentHeight();
  if (opts_.answers) {
    std::vector<std::string> ids = opts_.answers();
    // Half the time the ids given by opts_.answers are tapped in order, as one event; otherwise
    // the usual choice goes on.
    if (!ids.empty() && chance(0.5)) {
      std::string lines;
      for (auto& id : ids) lines += (lines.empty() ? "" : "\n") + ("tapid " + id);
      return lines;
    }
  }
  std::vector<Candidate> withId, anonymous;
  collect(e_.stage(), w, h, withId, anonymous);
  // Somewhere on (or near) an object that listens, else anywhere on the screen.
  auto spot = [&](float& x, float& y) {
    // With both lists filled, 35% of the spots fall on an object without an id, 32.5% (half of the
    // other 65%) on one with an id, and as many anywhere.
    const std::vector<Candidate>* from = nullptr;
    if (!anonymous.empty() && chance(0.35))
      from = &anonymous;
    else if (!withId.empty() && chance(0.5))
      from = &withId;
    if (from) {
      const Candidate& c = (*from)[static_cast<size_t>(ri(0, static_cast<int>(from->size()) - 1))];
      x = std::clamp(rx(c.b.xMin, c.b.xMax), 0.0f, w - 1);
      y = std::clamp(rx(c.b.yMin, c.b.yMax), 0.0f, h - 1);
    } else {
      x = rx(0, w - 1);
      y = rx(0, h - 1);
    }
  };
  float x, y;
  // The shares out of 1000 are 340 taps by id, 220 taps at a spot, 120 drags, 50 long holds, 70
  // with several fingers, 50 back keys, 20 suspensions, 10 suspensions with a finger down and 120
  // waits. With no id to tap, the first share also goes to taps at a spot. Rolls 0 and 1 raise an
  // error instead when the driver has that command.
  const int roll = ri(0, 999);
  if (hasRaise_ && roll < 2) return "raise monkey error " + std::to_string(sent_ + 1);
  if (roll < 340 && !withId.empty()) {
    // The front objects are the likelier ones: they are what a child sees.
    size_t n = withId.size();
    // Front objects are last in the list. With 20 of them, half the picks take one of the last 8,
    // indexes 12 to 19, and the other half any of the 20.
    size_t i = chance(0.5) ? n - 1 - static_cast<size_t>(ri(0, static_cast<int>(std::min<size_t>(n, 8)) - 1))
                           : static_cast<size_t>(ri(0, static_cast<int>(n) - 1));
    return "tapid " + withId[i].obj->id;
  }
  if (roll < 560) {
    spot(x, y);
    if (chance(0.15))
      return "tap " + num(x) + " " + num(y) + "\nwait " + std::to_string(ri(0, 200)) + "\ntap " + num(x) +
             " " + num(y);
    return "tap " + num(x) + " " + num(y);
  }
  if (roll < 680) {
    spot(x, y);
    float x2 = chance(0.5) ? rx(0, w - 1) : std::clamp(x + rx(-300, 300), 0.0f, w - 1);
    float y2 = chance(0.5) ? rx(0, h - 1) : std::clamp(y + rx(-200, 200), 0.0f, h - 1);
    return "drag " + num(x) + " " + num(y) + " " + num(x2) + " " + num(y2) + " " +
           std::to_string(ri(20, 1500));
  }
  if (roll < 730) {
    spot(x, y);
    std::string l = "touch began " + num(x) + " " + num(y) + "\nwait " + std::to_string(ri(550, 2500));
    if (chance(0.3)) l += "\ntouch moved " + num(x + rx(-6, 6)) + " " + num(y + rx(-6, 6));
    return l + "\ntouch ended " + num(x) + " " + num(y);
  }
  if (roll < 800) {
    // Several fingers at once, ending (or cancelled) in any order.
    int fingers = ri(2, 4);
    // The last place of each finger, indexed by its touch id: each one moves on from there and
    // ends there.
    std::vector<std::pair<float, float>> at;
    std::string l;
    for (int f = 0; f < fingers; ++f) {
      spot(x, y);
      at.push_back({x, y});
      l += (l.empty() ? "" : "\n") + ("touch began " + num(x) + " " + num(y) + " " + std::to_string(f));
      if (chance(0.3)) l += "\nwait " + std::to_string(ri(0, 80));
    }
    for (int step = ri(0, 4); step > 0; --step) {
      l += "\nwait 33";
      for (int f = 0; f < fingers; ++f) {
        at[f].first = std::clamp(at[f].first + rx(-40, 40), 0.0f, w - 1);
        at[f].second = std::clamp(at[f].second + rx(-40, 40), 0.0f, h - 1);
        l += "\ntouch moved " + num(at[f].first) + " " + num(at[f].second) + " " + std::to_string(f);
      }
    }
    std::vector<int> order(fingers);
    for (int f = 0; f < fingers; ++f) order[f] = f;
    std::shuffle(order.begin(), order.end(), rng_);
    const char* end = chance(0.15) ? "cancelled" : "ended";
    for (int f : order)
      l += std::string("\ntouch ") + end + " " + num(at[f].first) + " " + num(at[f].second) + " " +
           std::to_string(f);
    return l + "\nwait 33";
  }
  if (roll < 850) return "key back";
  if (roll < 870)
    return "suspend\nwait " + std::to_string(chance(0.2) ? ri(1000, 120000) : ri(0, 1000)) + "\nresume";
  if (roll < 880) {
    spot(x, y);
    return "touch began " + num(x) + " " + num(y) + "\nsuspend\nresume\ntouch ended " + num(x) + " " + num(y);
  }
  return "wait " + std::to_string(chance(0.1) ? ri(1000, 8000) : ri(0, 400));
}

void Monkey::remember(const std::string& lines) {
  // Recorded before the event runs, so one that crashes or hangs is already in the ring. The count
  // goes up only once the text is complete.
  char* slot = g_ring[g_count.load() % kKept];
  size_t n = std::min(lines.size(), kLineRoom - 1);
  std::memcpy(slot, lines.data(), n);
  slot[n] = 0;
  g_count.fetch_add(1);
}

bool Monkey::send(const std::string& lines) {
  remember(lines);
  ++sent_;
  if (lines.rfind("raise ", 0) == 0) ++raised_;
  std::istringstream in(lines);
  // A refused line is counted and is no failure: a tapid may find its object gone after an earlier
  // line of the same event.
  for (std::string l; std::getline(in, l);)
    if (!driver_.runLine(l).empty()) ++rejected_;
  return true;
}

// Advances the clock itself, so another checkEvery can change the states that later events of the
// same seed meet.
bool Monkey::check(std::string& why) {
  Runtime& rt = e_.runtime();
  SceneManager& sm = e_.scenes();
  const Ms frame = 1000 / kFramesPerSecond + 1;
  const int64_t before = rt.frameCount();
  rt.advance(frame);
  if (rt.frameCount() <= before || rt.frameCount() <= lastFrame_) {
    why = "the loop no longer runs its frames";
    return false;
  }
  lastFrame_ = rt.frameCount();
  if (e_.quitRequested()) {
    why = "the loop was asked to stop";
    return false;
  }
  // Only errors since run began count, less one for each raise sent. With 2 before the run and 3
  // raised, a total of 5 passes and 6 fails.
  if (rt.errorCount() - errorsAtStart_ > static_cast<size_t>(raised_)) {
    why = "an unhandled error reached the app: " + rt.lastErrorMessage();
    return false;
  }
  // A change that is under way finishes first.
  for (int i = 0; i < 10 * kFramesPerSecond && sm.transitioning(); ++i) rt.advance(frame);
  if (sm.transitioning()) {
    why = "a scene change has run for 10 s";
    return false;
  }
  const std::string cur = sm.currentSceneName();
  if (cur.empty() || !sm.hasScene(cur)) {
    why = "the current scene '" + cur + "' is not a registered one";
    return false;
  }
  // A scene that was removed (or made anew) is freed: nothing may still hold its view.
  rt.drainQueue();
  // views_ holds weak pointers, so the monkey itself keeps no view alive. An entry stays while its
  // scene still has that view; otherwise the view must be gone, and the entry is erased.
  for (auto it = views_.begin(); it != views_.end();) {
    Scene* s = sm.getScene(it->first);
    GroupPtr held = it->second.lock();
    if (s && s->view == held) {
      ++it;
      continue;
    }
    if (held) {
      why = "scene " + it->first + " was left and removed, but something still holds its view";
      return false;
    }
    it = views_.erase(it);
  }
  // Comes after the loop above, which drops the old entry of a scene made anew, so that its new
  // view is taken here.
  for (const std::string& name : {cur, sm.overlayName()})
    if (Scene* s = sm.getScene(name); s && s->view && !views_.count(name)) views_[name] = s->view;

  std::string key = cur;
  if (!sm.overlayName().empty()) key += " + " + sm.overlayName();
  for (const char* id : {"parental_gate", "alert", "crash_screen"})
    if (findShownById(e_.stage(), id)) key += std::string(" + ") + id;
  screens_.insert(key);
  // Samples are taken only when the screen differs from that of the last check, so staying on one
  // does not fill its history.
  if (key != lastKey_) {
    lastKey_ = key;
    Visit& v = visits_[key];
    v.live.push_back(rt.liveTimerCount() + rt.liveTransitionCount() + rt.frameListenerCount());
    v.heap.push_back(heapInUseBytes());
    const size_t n = v.live.size();
    // From 40 visits on the two windows cannot overlap: at 40 they are entries 10 to 19 and 30 to
    // 39. A smallest live count of 12 and then 21 passes; 12 and then 22 fails.
    if (n >= 4 * kWindow) {
      const size_t base = windowMin(v.live, n / 2), floor = windowMin(v.live, n);
      if (floor >= base + kLiveRise) {
        why = "the live timers, transitions and frame listeners on " + key + " rose from at least " +
              std::to_string(base) + " to at least " + std::to_string(floor) + " since its visit " +
              std::to_string(n / 2);
        return false;
      }
      const size_t hb = windowMin(v.heap, n / 2), hf = windowMin(v.heap, n);
      if (hf >= hb + kHeapRise) {
        why = "the heap on " + key + " rose from at least " + num(float(hb / kMiB)) + " MiB to at least " +
              num(float(hf / kMiB)) + " MiB since its visit " + std::to_string(n / 2);
        return false;
      }
    }
    // Catches a single jump without waiting for 40 visits: from the fourth on, 200 MiB and then
    // 296 passes, 297 fails.
    if (n >= 4 && v.heap[n - 1] > v.heap[n - 2] + kHeapJump) {
      why = "the heap grew by " + num(float((v.heap[n - 1] - v.heap[n - 2]) / kMiB)) + " MiB since " + key +
            " was last shown";
      return false;
    }
  }
  return true;
}

void Monkey::fail(const std::string& why) {
  dumpEvents(why.c_str());
  report();
}

void Monkey::report() {
  rssEnd_ = currentRssBytes();
  out_ << "monkey: seed " << opts_.seed << ", " << sent_ << " events (" << rejected_ << " lines refused), "
       << screens_.size() << " screens reached\n";
  for (const auto& s : screens_) out_ << "monkey:   " << s << " (" << visits_[s].live.size() << " visits)\n";
  const size_t errors = e_.runtime().errorCount() - errorsAtStart_;
  out_ << "monkey: " << raised_ << " errors raised on purpose, "
       << (errors > static_cast<size_t>(raised_) ? errors - raised_ : 0) << " other unhandled errors, "
       << exits_ << " exits asked\n";
  // Growth is worked out in double, since memory may have shrunk and size_t would wrap. Peak and
  // current size come from different sources, so the larger one is shown as the peak.
  out_ << "monkey: rss " << num(float(rssWarm_ / kMiB)) << " MiB after warm-up, "
       << num(float(rssEnd_ / kMiB)) << " MiB at the end, peak "
       << num(float(std::max(peakRssBytes(), rssEnd_) / kMiB)) << " MiB, growth "
       << num(float((double(rssEnd_) - double(rssWarm_)) / kMiB)) << " MiB; heap in use "
       << num(float(heapInUseBytes() / kMiB)) << " MiB\n";
  out_.flush();
}

int Monkey::run() {
  // Declared before the watchdog and so destroyed after it: the signals stay handled until the
  // watchdog's thread has ended.
  DeathReports reports;
  Watchdog dog(std::chrono::seconds(180));
  errorsAtStart_ = e_.runtime().errorCount();
  std::string why;
  // A tenth of the events, at most 2000: 5000 give 500, 100000 give 2000. Fewer than 10 give 0,
  // which no event matches, so the size is then taken after the loop.
  const int64_t warm = std::min<int64_t>(opts_.events / 10, 2000);
  for (int64_t i = 0; i < opts_.events; ++i) {
    send(nextEvent());
    if (i + 1 == warm) rssWarm_ = currentRssBytes();
    // Drawing now and then, so that the draw code sees every state too.
    if ((i + 1) % 97 == 0) e_.render();
    if (opts_.events >= 100000 && (i + 1) % (opts_.events / 10) == 0) {
      out_ << "monkey: " << (i + 1) << " events, " << screens_.size() << " screens, heap "
           << num(float(heapInUseBytes() / kMiB)) << " MiB, rss " << num(float(currentRssBytes() / kMiB))
           << " MiB\n";
      out_.flush();
    }
    // The last event is checked whatever checkEvery is; checkEvery must not be 0, as it is a
    // divisor.
    if ((i + 1) % opts_.checkEvery == 0 || i + 1 == opts_.events) {
      if (!check(why)) {
        fail(why);
        return 3;
      }
    }
  }
  if (rssWarm_ == 0) rssWarm_ = currentRssBytes();
  report();
  return 0;
}

}  // namespace engine
