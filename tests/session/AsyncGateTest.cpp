/*
 * Checks the asynchronous gate. wait() runs its callback at once while fewer callers than the
 * limit hold places, and otherwise queues it. Each signal() hands the freed place to the oldest
 * waiter or, with none waiting, gives the place up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AsyncGate.h"

TEST(AnAsyncGate, resumesWaitersInArrivalOrderAndPassesThePlaceStraightOn) {
  AsyncGate gate(1);
  std::vector<std::string> order;
  gate.wait([&] { order.push_back("holder"); });
  gate.wait([&] { order.push_back("A"); });
  gate.wait([&] { order.push_back("B"); });
  EXPECT_EQ(order, std::vector<std::string>{"holder"});
  EXPECT_EQ(gate.active(), 1);
  EXPECT_EQ(gate.waiting(), 2);

  gate.signal();
  // The freed place passes directly to A, so active stays at 1.
  EXPECT_EQ(order, (std::vector<std::string>{"holder", "A"}));
  EXPECT_EQ(gate.active(), 1);
  EXPECT_EQ(gate.waiting(), 1);

  gate.signal();
  EXPECT_EQ(order, (std::vector<std::string>{"holder", "A", "B"}));
  EXPECT_EQ(gate.active(), 1);
  EXPECT_EQ(gate.waiting(), 0);

  gate.signal();
  EXPECT_EQ(gate.active(), 0);
}

TEST(AnAsyncGate, letsTheFirstLimitCallersPassAtOnceAndNeverMore) {
  AsyncGate gate(4);
  int holding = 0;
  int mostAtOnce = 0;
  std::vector<int> passed;
  for (int caller = 0; caller < 10; ++caller) {
    gate.wait([&, caller] {
      passed.push_back(caller);
      mostAtOnce = std::max(mostAtOnce, ++holding);
    });
  }
  EXPECT_EQ(passed, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(gate.waiting(), 6);
  // Each release may admit the next queued caller, whose callback raises holding again. The loop
  // ends once all ten have passed and none hold.
  while (!passed.empty() && holding > 0) {
    --holding;
    gate.signal();
    if (passed.size() == 10 && holding == 0) break;
  }
  EXPECT_EQ(passed.size(), 10u);
  EXPECT_EQ(passed.back(), 9);
  EXPECT_LE(mostAtOnce, 4);
  EXPECT_EQ(gate.active(), 0);
}
