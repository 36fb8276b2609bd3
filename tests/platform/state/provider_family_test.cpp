/*
 * Checks that a family called with an argument yields a provider whose identity is the family plus
 * that argument, and that the container keeps one state for each such pair. Calls make temporary
 * providers, so these tests rely on equality and hashing rather than on addresses. Most of the
 * rest is about lifetime: a member nothing uses goes when the loop runs, unless a listener, a
 * watcher, a keep-alive link or a running load holds it. Build and disposal counters are
 * file-level and are reset by the tests that read them.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/state/provider_container.h"
#include "platform/state/provider_family.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::platform {
namespace {

using namespace std::chrono_literals;
using test::pumpEvents;

enum class Tab { overview, files };
// Supplies the text between the brackets of a member's name, as in tabProvider(Tab.files).
std::string toString(Tab tab) { return tab == Tab::overview ? "Tab.overview" : "Tab.files"; }

struct Counts {
  int builds = 0;
  int disposals = 0;
};
Counts counts;

inline const auto lineItemsProvider =
    ProviderFamily<std::string, std::string>("assessmentLineItemsProvider", [](Ref& ref, const std::string& id) {
      ++counts.builds;
      ref.onDispose([] { ++counts.disposals; });
      return "items of " + id;
    });
inline const auto squareProvider = ProviderFamily<int, int>("squareProvider", [](Ref&, const int& n) { return n * n; });
inline const auto otherSquareProvider =
    ProviderFamily<int, int>("otherSquareProvider", [](Ref&, const int& n) { return n * n; });
inline const auto tabProvider = ProviderFamily<int, Tab>("tabProvider", [](Ref&, const Tab&) { return 0; });

inline const auto lineItemsWatcher =
    Provider<std::string>("lineItemsWatcher", [](Ref& ref) { return ref.watch(lineItemsProvider("a1")); });

int slowBuilds = 0;
inline const auto slowSquareProvider =
    FutureProviderFamily<int, int>("slowSquareProvider", [](Ref ref, int n) -> Future<int> {
      ++slowBuilds;
      // Asks for the current clock, so a test that installs a virtual one need not wait in real
      // time.
      co_await Clock::current().delay(50ms);
      co_return n* n;
    });

TEST(ProviderFamily, AMemberPrintsAsTheFamilyNameWithItsArgument) {
  EXPECT_EQ(lineItemsProvider("a1").name(), "assessmentLineItemsProvider(a1)");
  EXPECT_EQ(squareProvider(7).name(), "squareProvider(7)");
  EXPECT_EQ(tabProvider(Tab::files).name(), "tabProvider(Tab.files)");
  std::ostringstream printed;
  printed << squareProvider(3);
  EXPECT_EQ(printed.str(), "squareProvider(3)");
}

TEST(ProviderFamily, MembersWithEqualArgumentsOfOneFamilyAreEqual) {
  EXPECT_EQ(squareProvider(3), squareProvider(3));
  EXPECT_EQ(squareProvider(3).hashValue(), squareProvider(3).hashValue());
  EXPECT_FALSE(squareProvider(3) == squareProvider(4));
  // Both families give 9 for 3, but the family is part of the identity, so they do not share a
  // state.
  EXPECT_FALSE(squareProvider(3) == otherSquareProvider(3));
}

TEST(ProviderFamily, TemporaryMembersShareOneStatePerArgument) {
  ProviderContainer container;
  EXPECT_EQ(container.read(squareProvider(3)), 9);
  EXPECT_EQ(container.read(squareProvider(4)), 16);
  // Each call here makes a new provider object; the state is found by its family and argument.
  EXPECT_TRUE(container.exists(squareProvider(3)));
  EXPECT_FALSE(container.exists(squareProvider(5)));
}

TEST(ProviderFamily, AMemberIsDisposedWhenItsLastListenerGoesAndRecreatedOnTheNextWatch) {
  ProviderContainer container;
  counts = {};
  auto first = container.listen(lineItemsProvider("a1"), [](const std::string*, const std::string&) {});
  auto second = container.listen(lineItemsProvider("a1"), [](const std::string*, const std::string&) {});

  first.close();
  // Disposal is put off until the loop runs, so without the pump the next check would prove
  // nothing.
  pumpEvents();
  EXPECT_TRUE(container.exists(lineItemsProvider("a1")));
  EXPECT_EQ(counts.disposals, 0);

  second.close();
  pumpEvents();
  EXPECT_FALSE(container.exists(lineItemsProvider("a1")));
  EXPECT_EQ(counts.disposals, 1);

  auto watcher = container.listen(lineItemsWatcher, [](const std::string*, const std::string&) {});
  EXPECT_EQ(container.read(lineItemsWatcher), "items of a1");
  // One build for the first two listeners together and one for the watcher, which came after the
  // disposal.
  EXPECT_EQ(counts.builds, 2);
  pumpEvents();
  EXPECT_TRUE(container.exists(lineItemsProvider("a1")));
}

TEST(ProviderFamily, AKeepAliveLinkHoldsAnUnusedMemberUntilItIsClosed) {
  ProviderContainer container;
  // Static so that the builder, which captures nothing, can store the link where the test can
  // close it.
  static KeepAliveLink link;
  static const auto keptProvider = ProviderFamily<int, int>("keptProvider", [](Ref& ref, const int& n) {
    link = ref.keepAlive();
    return n;
  });
  EXPECT_EQ(container.read(keptProvider(1)), 1);
  pumpEvents();
  EXPECT_TRUE(container.exists(keptProvider(1)));

  link.close();
  pumpEvents();
  EXPECT_FALSE(container.exists(keptProvider(1)));
}

TEST(ProviderFamily, ReadsOfAnUnwatchedMemberBuildItOnceAndDisposeItOnce) {
  ProviderContainer container;
  counts = {};
  // Five reads in one turn share a single build, because the member stays until the loop runs.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(container.read(lineItemsProvider("b2")), "items of b2");
  EXPECT_EQ(counts.builds, 1);

  pumpEvents();
  // A second round shows that the disposal neither repeats nor sets off another build.
  pumpEvents();
  EXPECT_EQ(counts.builds, 1);
  EXPECT_EQ(counts.disposals, 1);
  EXPECT_FALSE(container.exists(lineItemsProvider("b2")));
}

TEST(ProviderFamily, AwaitingTheFutureOfAnUnwatchedMemberKeepsItUntilTheLoadEnds) {
  VirtualClock clock;
  // Installed before the load starts, since the builder asks for the clock while it runs.
  ScopedClock installed(clock);
  ProviderContainer container;
  slowBuilds = 0;

  EXPECT_EQ(test::runUntilComplete(container.future(slowSquareProvider(4))), 16);
  // Nobody listens, so a member dropped during the delay would have to be built again, and the
  // count would show it.
  EXPECT_EQ(slowBuilds, 1);

  EXPECT_TRUE(test::runLoopUntil([&] { return !container.exists(slowSquareProvider(4)); }));
  EXPECT_EQ(slowBuilds, 1);
}

TEST(ProviderFamily, InvalidatingAFamilyRebuildsEveryMemberAndNoOtherFamily) {
  ProviderContainer container;
  static int familyBuilds = 0;
  static const auto countedProvider = ProviderFamily<int, int>("countedProvider", [](Ref&, const int& n) {
                                        ++familyBuilds;
                                        return n;
                                      }).autoDispose(false);
  familyBuilds = 0;
  EXPECT_EQ(container.read(countedProvider(1)), 1);
  EXPECT_EQ(container.read(countedProvider(2)), 2);
  EXPECT_EQ(container.read(squareProvider(3)), 9);
  int squareSets = 0;
  // Listening starts after the first build, so the counter would move just for a rebuild of this
  // other family.
  auto squareCount = container.listen(squareProvider(3), [&](const int*, const int&) { ++squareSets; });

  container.invalidateFamily(countedProvider);
  EXPECT_EQ(container.read(countedProvider(1)), 1);
  EXPECT_EQ(container.read(countedProvider(2)), 2);
  pumpEvents();
  // Two members, each built once before and once after the invalidation. The reads did the
  // rebuilding, and the pump adds none.
  EXPECT_EQ(familyBuilds, 4);
  EXPECT_EQ(squareSets, 0);
}

}  // namespace
}  // namespace tessarel::platform
