/*
 * Checks the delivery rules of StreamController: which listener gets an event, in what order, and
 * what cancelling, closing or destroying a subscription does to events on their way. An added
 * event is not handed over inside add; it waits for the main loop, which the tests turn with
 * runLoopUntil until a condition holds. The listeners write into local vectors and flags, which
 * are declared before the subscriptions and so outlive them.
 */
#include "platform/async/stream.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_loop.h"

namespace tessarel::platform::stream_test {
namespace {

using test::runLoopUntil;

TEST(Stream, ADestroyedSubscriptionGetsNoMoreEventsEvenOnesAlreadySent) {
  StreamController<int> controller(StreamKind::broadcast);
  std::vector<int> kept;
  std::vector<int> dropped;
  Subscription keeper = controller.stream().listen([&kept](const int& value) { kept.push_back(value); });
  // Held by pointer so that this subscription can be destroyed in the middle of the test while the
  // other one goes on.
  auto goner = std::make_unique<Subscription>(
      controller.stream().listen([&dropped](const int& value) { dropped.push_back(value); }));
  controller.add(1);
  ASSERT_TRUE(runLoopUntil([&kept] { return kept.size() == 1; }));
  controller.add(2);  // on its way to both listeners
  goner.reset();
  controller.add(3);
  // Once the keeper has 3, the turn of 2 has passed as well, so a 2 missing from the other vector
  // was dropped and is not merely late.
  ASSERT_TRUE(runLoopUntil([&kept] { return kept.size() == 3; }));
  EXPECT_EQ(kept, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(dropped, std::vector<int>{1});
  EXPECT_TRUE(controller.hasListener());
}

TEST(Stream, ABroadcastListenerGetsOnlyEventsAddedWhileItListens) {
  StreamController<std::string> controller(StreamKind::broadcast);
  controller.add("before anyone");
  std::vector<std::string> early;
  std::vector<std::string> late;
  bool late_done = false;
  Subscription first = controller.stream().listen([&early](const std::string& value) { early.push_back(value); });
  controller.add("one");
  Subscription second = controller.stream().listen([&late](const std::string& value) { late.push_back(value); }, {},
                                                   [&late_done] { late_done = true; });
  controller.add("two");
  controller.close();
  // An add after close is ignored: neither vector ends up with this text.
  controller.add("after close");
  ASSERT_TRUE(runLoopUntil([&late_done] { return late_done; }));
  EXPECT_EQ(early, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(late, std::vector<std::string>{"two"});
  EXPECT_FALSE(second.isActive());
}

TEST(Stream, ASingleSubscriptionStreamKeepsEventsForItsOneListener) {
  StreamController<int> controller;
  controller.add(1);
  controller.addError(std::make_exception_ptr(std::runtime_error("bad")));
  controller.add(2);
  controller.close();
  std::vector<std::string> log;
  bool done = false;
  Subscription subscription =
      controller.stream().listen([&log](const int& value) { log.push_back(std::to_string(value)); },
                                 [&log](std::exception_ptr error) {
                                   try {
                                     std::rethrow_exception(error);
                                   } catch (const std::exception& e) {
                                     log.push_back(std::string("error ") + e.what());
                                   }
                                 },
                                 [&done] { done = true; });
  // The first listen claims the stream for good, so a second one throws at once, even though no
  // event has been delivered yet.
  EXPECT_THROW((void)controller.stream().listen([](const int&) {}), std::logic_error);
  ASSERT_TRUE(runLoopUntil([&done] { return done; }));
  EXPECT_EQ(log, (std::vector<std::string>{"1", "error bad", "2"}));
}

TEST(Stream, AListenerMayCancelItselfInsideItsCallback) {
  StreamController<int> controller(StreamKind::broadcast);
  std::vector<int> seen;
  // Declared empty and assigned below so that the lambda can name it. This works because events
  // arrive from the main loop, after listen has returned and the assignment is done.
  Subscription subscription;
  subscription = controller.stream().listen([&](const int& value) {
    seen.push_back(value);
    subscription.cancel();
  });
  controller.add(1);
  controller.add(2);
  bool flushed = false;
  // Serves as a marker queued behind both events: when it runs, 2 has had its turn, so its absence
  // shows that cancelling stopped it.
  Future<int>::ready(0).onComplete([&flushed](const Future<int>&) { flushed = true; });
  ASSERT_TRUE(runLoopUntil([&flushed] { return flushed; }));
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_FALSE(controller.hasListener());
}

TEST(Stream, EventsOfStreamsOfOneTypeArriveInTurnWithOtherPostedWorkAlsoFromAnotherThread) {
  StreamController<std::string> first;
  StreamController<std::string> second(StreamKind::broadcast);
  std::vector<std::string> log;
  // Both streams carry strings and write to one log, so the log shows the order across streams and
  // not just within each.
  const auto record = [&log](const std::string& value) { log.push_back(value); };
  Subscription a = first.stream().listen(record);
  Subscription b = second.stream().listen(record);
  std::vector<std::string> expected;
  // More than the deliveries' first storage holds, so that it grows while events wait.
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    first.add("a" + n);
    postToMainLoop([&log, n] { log.push_back("task" + n); });
    second.add("b" + n);
    // The order of posting is the order expected: a0, task0, b0, a1, task1, b1 and so on. A
    // separate queue for stream events would group them differently.
    expected.insert(expected.end(), {"a" + n, "task" + n, "b" + n});
  }
  // Joining at once fixes the order: the event from the thread is added after the 120 earlier
  // entries. The log needs no lock because the listener still runs in the main loop.
  std::thread([&first] { first.add("from a thread"); }).join();
  expected.push_back("from a thread");
  ASSERT_TRUE(runLoopUntil([&] { return log.size() == expected.size(); }));
  EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace tessarel::platform::stream_test
