/*
 * Checks that a listener lives as long as the Subscription returned for it, and that dispatching
 * over a snapshot tolerates removals made by the listeners themselves.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/native/SystemEvents.hpp"

using namespace engine;

TEST(Subscription, AListenerStaysExactlyAsLongAsItsSubscription) {
  Runtime rt;
  // Held by pointer so the list can be destroyed while a subscription to it still exists.
  auto events = std::make_unique<SystemEvents>(rt);
  std::vector<std::string> seen;
  Subscription a = events->addListener([&](const SystemEvent& e) { seen.push_back("a " + e.name()); });
  {
    Subscription b = events->addListener([&](const SystemEvent& e) { seen.push_back("b " + e.name()); });
    EXPECT_EQ(events->listenerCount(), 2u);
    events->emit(SystemEventType::Start);
  }
  EXPECT_EQ(events->listenerCount(), 1u);
  events->emit(SystemEventType::Suspend);
  Subscription c;
  // The move hands over the registration without ending it, so Resume is still logged as "a".
  c = std::move(a);
  EXPECT_FALSE(a);
  EXPECT_TRUE(c);
  events->emit(SystemEventType::Resume);
  events.reset();
  c.reset();  // the list is gone: nothing to undo
  EXPECT_FALSE(c);
  EXPECT_EQ(seen, (std::vector<std::string>{"a applicationStart", "b applicationStart",
                                            "a applicationSuspend", "a applicationResume"}));
}

TEST(Subscription, ListenersRemovedDuringADispatchGoFromTheNextOne) {
  Listeners<void()> list;
  int first = 0, second = 0;
  Subscription s2;
  Subscription s1 = list.add([&] {
    ++first;
    s2.reset();
  });
  s2 = list.add([&] { ++second; });
  // The first snapshot already holds both listeners, so the second runs once although s2 was just
  // reset; the next snapshot lacks it.
  for (auto& fn : list.snapshot()) fn();
  for (auto& fn : list.snapshot()) fn();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(list.size(), 1u);
}
