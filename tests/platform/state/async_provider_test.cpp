/*
 * Checks how providers carry a load through loading, data, error, retry and disposal. Tests
 * subscribe to a provider, steer its load from outside through variables at namespace scope, run
 * the loop until the result is in, and compare the states with what was expected. A virtual clock
 * is installed for the whole fixture, so retry times can be compared exactly. Those variables
 * outlive a single test, so a test that counts attempts, copies or builds resets its counter
 * first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/stream.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/stream_provider.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::platform {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// Virtual time for every test here, so retry waits take no real time and their instants are exact.
class AsyncProviderTest : public testing::Test {
 protected:
  [[nodiscard]] milliseconds elapsed() const { return std::chrono::duration_cast<milliseconds>(clock_.now() - start_); }

  // The order of these members matters. The clock has to exist before it is installed and before
  // the start time is read from it, and since destruction runs backwards, it is uninstalled before
  // it goes away.
  VirtualClock clock_;
  ScopedClock installed_{clock_};
  Clock::TimePoint start_ = clock_.now();
};

// Steers and records the loads below. A positive failuresLeft counts down to success; a negative
// one moves away from zero, so the load keeps failing. now supplies the virtual time of the
// running test, so a test has to assign the whole record before it starts a load.
struct Flaky {
  int failuresLeft = 0;
  std::vector<milliseconds> attempts;
  std::function<milliseconds()> now;
};
Flaky flaky;

Future<int> flakyLoad() {
  flaky.attempts.push_back(flaky.now());
  if (flaky.failuresLeft != 0) {
    --flaky.failuresLeft;
    return Future<int>::failed(std::make_exception_ptr(std::runtime_error("backend down")));
  }
  return Future<int>::ready(42);
}

inline const auto flakyProvider = FutureProvider<int>("flakyProvider", [](Ref&) { return flakyLoad(); });
// Shares the load and the record with the provider above, so that only the retry setting differs.
inline const auto flakyNoRetryProvider =
    FutureProvider<int>("flakyNoRetryProvider", [](Ref&) { return flakyLoad(); }).noRetry();
inline const auto cancelledProvider = FutureProvider<int>("cancelledProvider", [](Ref&) {
  flaky.attempts.push_back(flaky.now());
  return Future<int>::failed(std::make_exception_ptr(CancelledError()));
});

// A page of records: its copies are counted, since a large one copied on the main loop stalls it.
struct CountedPage {
  std::vector<std::string> rows;
  static inline int copies = 0;
  CountedPage() = default;
  CountedPage(const CountedPage& other) : rows(other.rows) { ++copies; }
  CountedPage(CountedPage&&) noexcept = default;
  CountedPage& operator=(const CountedPage& other) {
    rows = other.rows;
    ++copies;
    return *this;
  }
  CountedPage& operator=(CountedPage&&) noexcept = default;
  bool operator==(const CountedPage& other) const { return rows == other.rows; }
};

Future<CountedPage> loadCountedPage() {
  co_await Future<void>::ready();
  CountedPage page;
  page.rows = {"first", "second"};
  // Returning a local by name moves it, so the load itself adds nothing to the count.
  co_return page;
}

inline const auto countedPageProvider =
    FutureProvider<CountedPage>("countedPageProvider", [](Ref&) { return loadCountedPage(); });

TEST_F(AsyncProviderTest, ALoadedValueIsKeptWithoutACopy) {
  ProviderContainer container;
  CountedPage::copies = 0;
  // The first read starts the load; its result is still loading and is dropped on purpose.
  static_cast<void>(container.read(countedPageProvider));
  ASSERT_TRUE(test::runLoopUntil([&] { return container.read(countedPageProvider).hasValue(); }));
  EXPECT_EQ(container.read(countedPageProvider).value()->rows.size(), 2U);
  EXPECT_EQ(CountedPage::copies, 0);
}

// The waits double: the attempts at 0 ms and 200 ms fail, and the one at 200 + 400 = 600 ms
// succeeds. The listener hears only the final "42", because the provider goes on loading between
// attempts and does not show the errors in between.
TEST_F(AsyncProviderTest, AFailingLoadIsRetriedAfter200And400MillisecondsAndEndsWithData) {
  ProviderContainer container;
  flaky = {2, {}, [this] { return elapsed(); }};
  std::vector<std::string> states;
  auto subscription = container.listen(flakyProvider, [&](const AsyncValue<int>*, const AsyncValue<int>& next) {
    states.push_back(next.when([](int value) { return std::to_string(value); },
                               [](const AsyncError&) { return std::string("error"); },
                               [] { return std::string("loading"); }));
  });

  EXPECT_EQ(test::runUntilComplete(container.future(flakyProvider)), 42);

  EXPECT_EQ(flaky.attempts, (std::vector<milliseconds>{0ms, 200ms, 600ms}));
  EXPECT_EQ(states, (std::vector<std::string>{"42"}));
  EXPECT_EQ(*container.read(flakyProvider).value(), 42);
}

// The waits run 200, 400, 800, 1600 and 3200 ms and then stay at 6400 ms, which puts the last
// attempt at 38200 ms. One first attempt and ten retries make eleven, and only then does the
// future fail.
TEST_F(AsyncProviderTest, ALoadThatKeepsFailingIsRetriedTenTimesThenStaysInError) {
  ProviderContainer container;
  flaky = {-1, {}, [this] { return elapsed(); }};
  auto subscription = container.listen(flakyProvider, [](const AsyncValue<int>*, const AsyncValue<int>&) {});

  EXPECT_THROW(test::runUntilComplete(container.future(flakyProvider), 60s), std::runtime_error);

  EXPECT_EQ(flaky.attempts, (std::vector<milliseconds>{0ms, 200ms, 600ms, 1400ms, 3000ms, 6200ms, 12600ms, 19000ms,
                                                       25400ms, 31800ms, 38200ms}));
  const AsyncValue<int>& state = container.read(flakyProvider);
  EXPECT_TRUE(state.hasError());
  EXPECT_FALSE(state.isLoading());
  EXPECT_EQ(state.error()->message(), "backend down");
  // Well beyond the longest wait, so a further retry would show up as a twelfth attempt.
  clock_.advance(60s);
  EXPECT_EQ(flaky.attempts.size(), 11u);
}

TEST_F(AsyncProviderTest, AProviderThatOptedOutOfRetriesStaysInError) {
  ProviderContainer container;
  // One failure only: a retry would succeed and replace the error, so an error that is still there
  // proves that none took place.
  flaky = {1, {}, [this] { return elapsed(); }};
  auto subscription = container.listen(flakyNoRetryProvider, [](const AsyncValue<int>*, const AsyncValue<int>&) {});

  EXPECT_THROW(test::runUntilComplete(container.future(flakyNoRetryProvider)), std::runtime_error);
  // The advance lets a waiting retry fall due, and the loop then gives it the chance to run.
  clock_.advance(10s);
  test::pumpEvents();

  EXPECT_EQ(flaky.attempts.size(), 1u);
  EXPECT_TRUE(container.read(flakyNoRetryProvider).hasError());
}

TEST_F(AsyncProviderTest, ACancelledLoadIsNeverRetried) {
  ProviderContainer container;
  // failuresLeft has no effect on this provider, which fails with the cancellation whenever it is
  // built; only the attempts are of interest.
  flaky = {0, {}, [this] { return elapsed(); }};
  auto subscription = container.listen(cancelledProvider, [](const AsyncValue<int>*, const AsyncValue<int>&) {});

  EXPECT_THROW(test::runUntilComplete(container.future(cancelledProvider)), CancelledError);
  clock_.advance(10s);
  test::pumpEvents();

  EXPECT_EQ(flaky.attempts.size(), 1u);
}

// Keeps the names in the order of the failures, so a failure reported twice would appear twice.
class FailureLog : public ProviderObserver {
 public:
  void providerDidFail(const ProviderBase& provider, std::exception_ptr error, const std::string&) override {
    names.push_back(provider.name());
  }
  std::vector<std::string> names;
};

TEST_F(AsyncProviderTest, ObserversHearEveryFailedAttemptButNoCancellation) {
  FailureLog log;  // outlives the container, which tells it of each disposal
  ProviderContainer container;
  container.addObserver(log);
  flaky = {1, {}, [this] { return elapsed(); }};
  auto flakySubscription = container.listen(flakyProvider, [](const AsyncValue<int>*, const AsyncValue<int>&) {});
  auto cancelledSubscription =
      container.listen(cancelledProvider, [](const AsyncValue<int>*, const AsyncValue<int>&) {});

  // The failed first attempt is reported although the retry then succeeds and the future never
  // shows the error.
  EXPECT_EQ(test::runUntilComplete(container.future(flakyProvider)), 42);
  EXPECT_THROW(test::runUntilComplete(container.future(cancelledProvider)), CancelledError);

  EXPECT_EQ(log.names, (std::vector<std::string>{"flakyProvider"}));
}

// A new build replaces the completer, so completing it always settles the latest load. It is empty
// until the provider has first been built, which listening to it does.
std::optional<Completer<int>> pendingLoad;
inline const auto controlledProvider = FutureProvider<int>("controlledProvider", [](Ref&) {
  pendingLoad.emplace();
  return pendingLoad->future();
});

TEST_F(AsyncProviderTest, AfterARefreshTheLoadingStateStillHoldsTheOldValue) {
  ProviderContainer container;
  std::vector<const char*> seen;
  auto subscription = container.listen(controlledProvider, [&](const AsyncValue<int>*, const AsyncValue<int>& next) {
    seen.push_back(next.isLoading() ? "loading" : "data");
  });
  pendingLoad->complete(1);
  ASSERT_EQ(test::runUntilComplete(container.future(controlledProvider)), 1);

  // The refresh builds again at once, so pendingLoad already belongs to the new load when it is
  // completed with 2 below.
  Future<int> reload = container.refresh(controlledProvider);

  const AsyncValue<int>& reloading = container.read(controlledProvider);
  EXPECT_TRUE(reloading.isLoading());
  ASSERT_TRUE(reloading.hasValue());
  EXPECT_EQ(*reloading.value(), 1);
  pendingLoad->complete(2);
  EXPECT_EQ(test::runUntilComplete(reload), 2);
  EXPECT_EQ(*container.read(controlledProvider).value(), 2);
  // The first loading state is missing because the listener hears changes only, and the provider
  // was already loading when it was added. The second entry comes from the refresh.
  EXPECT_EQ(seen, (std::vector<const char*>{"data", "loading", "data"}));
}

int forwardedBuilds = 0;
// Takes its Ref by value, because the coroutine goes on after the call has returned and a
// reference could dangle by then. The source is watched before the first wait, so the dependency
// exists from the start of the load.
inline const auto forwardingProvider = FutureProvider<int>("forwardingProvider", [](Ref ref) -> Future<int> {
  ++forwardedBuilds;
  Future<int> source = ref.watchFuture(controlledProvider);
  const int value = co_await source;
  co_return value * 10;
});

TEST_F(AsyncProviderTest, AProviderForwardingAFutureFollowsNewLoadsOfItsSource) {
  ProviderContainer container;
  forwardedBuilds = 0;
  auto subscription = container.listen(forwardingProvider, [](const AsyncValue<int>*, const AsyncValue<int>&) {});
  pendingLoad->complete(1);
  ASSERT_EQ(test::runUntilComplete(container.future(forwardingProvider)), 10);
  EXPECT_EQ(forwardedBuilds, 1);

  container.invalidate(controlledProvider);
  // Waits until the invalidation has reached the dependent provider. By then the source has a new
  // completer; completing earlier would go to the old one.
  ASSERT_TRUE(test::runLoopUntil([&] { return container.read(forwardingProvider).isLoading(); }));
  pendingLoad->complete(2);

  EXPECT_EQ(test::runUntilComplete(container.future(forwardingProvider)), 20);
  // One new load of the source causes one new build. The source's later step from loading to data
  // adds none.
  EXPECT_EQ(forwardedBuilds, 2);
}

// Weak, so the test can watch the resource without keeping it alive.
std::weak_ptr<int> heldResource;
std::optional<Completer<std::string>> neverCompleted;

// Its load stays pending until the test completes it, and the notifier is the only owner of the
// resource. The resource can therefore expire only if the notifier itself is released.
class ResourceNotifier : public AsyncNotifier<std::string> {
 public:
  Future<std::string> build() override {
    resource_ = std::make_shared<int>(7);
    heldResource = resource_;
    neverCompleted.emplace();
    return neverCompleted->future();
  }

 private:
  std::shared_ptr<int> resource_;
};

inline const auto resourceProvider = AsyncNotifierProvider<ResourceNotifier>("resourceProvider").autoDispose();

TEST_F(AsyncProviderTest, ADisposedProviderReleasesWhatItHoldsWhileItsLoadIsPending) {
  ProviderContainer container;
  auto subscription =
      container.listen(resourceProvider, [](const AsyncValue<std::string>*, const AsyncValue<std::string>&) {});
  ASSERT_FALSE(heldResource.expired());
  EXPECT_TRUE(container.read(resourceProvider).isLoading());

  subscription.close();
  // Disposal happens in the loop once the last subscription is closed. The test asks with exists,
  // since a read would start the provider again.
  ASSERT_TRUE(test::runLoopUntil([&] { return !container.exists(resourceProvider); }));

  EXPECT_TRUE(heldResource.expired());
  // A result that arrives after disposal must not bring the provider back.
  neverCompleted->complete("late");
  test::pumpEvents();
  EXPECT_FALSE(container.exists(resourceProvider));
}

class CounterNotifier : public AsyncNotifier<int> {
 public:
  Future<int> build() override { return Future<int>::ready(1); }
  // Gives the error with no value of its own, so the 1 that the test still finds afterwards is the
  // one kept from the build.
  void fail() { setState(AsyncValue<int>::error({std::make_exception_ptr(std::runtime_error("save failed")), {}})); }
};
inline const auto asyncCounterProvider = AsyncNotifierProvider<CounterNotifier>("asyncCounterProvider");

TEST_F(AsyncProviderTest, AnErrorTheNotifierSetsItselfKeepsTheValueAndIsNotRetried) {
  ProviderContainer container;
  auto subscription = container.listen(asyncCounterProvider, [](const AsyncValue<int>*, const AsyncValue<int>&) {});
  ASSERT_EQ(test::runUntilComplete(container.future(asyncCounterProvider)), 1);

  container.notifier(asyncCounterProvider).fail();
  // A retry would run build again and replace the error with 1, so an error that lasts beyond the
  // first wait shows that only failed loads are retried.
  clock_.advance(10s);
  test::pumpEvents();

  const AsyncValue<int>& state = container.read(asyncCounterProvider);
  EXPECT_TRUE(state.hasError());
  EXPECT_FALSE(state.isLoading());
  EXPECT_EQ(*state.value(), 1);
}

// Made anew by a build of the provider, so events have to be added after the test has subscribed.
std::optional<StreamController<int>> events;
inline const auto eventsProvider = StreamProvider<int>("eventsProvider", [](Ref&) {
                                     events.emplace(StreamKind::broadcast);
                                     return events->stream();
                                   }).noRetry();

TEST_F(AsyncProviderTest, AStreamProviderHoldsTheLatestEventAndKeepsItOnError) {
  ProviderContainer container;
  std::vector<int> seen;
  auto subscription = container.listen(eventsProvider, [&](const AsyncValue<int>*, const AsyncValue<int>& next) {
    // The error state still carries the last value, so without the second condition 2 would be
    // recorded twice.
    if (next.hasValue() && !next.hasError()) seen.push_back(*next.value());
  });
  EXPECT_TRUE(container.read(eventsProvider).isLoading());

  events->add(1);
  events->add(2);
  ASSERT_TRUE(test::runLoopUntil([&] { return seen.size() == 2; }));
  events->addError(std::make_exception_ptr(std::runtime_error("stream broke")));
  ASSERT_TRUE(test::runLoopUntil([&] { return container.read(eventsProvider).hasError(); }));

  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(*container.read(eventsProvider).value(), 2);
}

}  // namespace
}  // namespace tessarel::platform
