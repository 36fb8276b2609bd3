/*
 * Checks the container's basic contract: what a listener hears, when a watching provider is
 * rebuilt, what disposal runs and how errors surface. The tests make their own containers, while
 * the providers are shared constants, so state lives in the container and not in the provider.
 * Setting a value tells its direct listeners at once; providers that watch it are rebuilt when
 * read or when the loop runs, which is why some tests pump events and others do not. The last test
 * covers the process-wide slot that points at one container.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/owned_work.h"
#include "platform/async/pending_releases.h"
#include "platform/state/global_provider_container.h"
#include "platform/state/provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_provider.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::platform {
namespace {

using test::pumpEvents;

inline const auto counterProvider = StateProvider<int>("counterProvider", [](Ref&) { return 0; });

// Counts builds, not reads, which lets a test tell a cached value from a computed one.
int doubledBuilds = 0;
inline const auto doubledProvider = Provider<int>("doubledProvider", [](Ref& ref) {
  ++doubledBuilds;
  return ref.watch(counterProvider) * 2;
});

struct Record {
  std::string title;
};
using Records = std::vector<std::shared_ptr<Record>>;
inline const auto recordsProvider =
    StateProvider<Records>("recordsProvider", [](Ref&) { return Records{std::make_shared<Record>(Record{"first"})}; });

struct Filter {
  std::string query;
  int page = 0;
};
inline const auto filterProvider = StateProvider<Filter>("filterProvider", [](Ref&) { return Filter{}; });

int disposedResources = 0;
inline const auto providerContainerResourceProvider = Provider<int>("resourceProvider", [](Ref& ref) {
  // Runs when this state is thrown away, by an invalidation or with the container, so the counter
  // tells how many states have gone.
  ref.onDispose([] { ++disposedResources; });
  return 1;
});

TEST(ProviderContainer, SettingTheSameValueStillNotifies) {
  ProviderContainer container;
  std::vector<std::pair<int, int>> seen;
  auto subscription = container.listen(counterProvider, [&](const int* previous, const int& next) {
    // A null previous value is recorded as -1, which none of these tests sets.
    seen.emplace_back(previous ? *previous : -1, next);
  });

  container.notifier(counterProvider).set(0);
  container.notifier(counterProvider).set(0);

  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));
}

TEST(ProviderContainer, PublishingTheSameRecordsChangedInPlaceNotifies) {
  ProviderContainer container;
  int notified = 0;
  std::string seenTitle;
  auto subscription = container.listen(recordsProvider, [&](const Records*, const Records& next) {
    ++notified;
    seenTitle = next.front()->title;
  });

  auto& controller = container.notifier(recordsProvider);
  // The copy points at the stored records, so the next line already renames the record in the
  // container. Old and new lists are then equal, and a container that compared them would drop the
  // change. The count of 1 also shows that the edit alone notifies nobody; set() does.
  Records same = controller.state();
  same.front()->title = "renamed";
  controller.set(same);

  EXPECT_EQ(notified, 1);
  EXPECT_EQ(seenTitle, "renamed");
}

TEST(ProviderContainer, ListenWithCurrentGivesTheCurrentValueThenChanges) {
  ProviderContainer container;
  std::vector<int> seen;
  std::vector<int> changes;
  auto withCurrent =
      container.listenWithCurrent(counterProvider, [&](const int*, const int& next) { seen.push_back(next); });
  auto changesOnly = container.listen(counterProvider, [&](const int*, const int& next) { changes.push_back(next); });
  // The first listener has by now been given 0 and gets 5 as its second value; the plain one hears
  // just the change.
  container.notifier(counterProvider).update([](int& value) { value += 5; });
  EXPECT_EQ(seen, (std::vector<int>{0, 5}));
  EXPECT_EQ(changes, (std::vector<int>{5}));
}

TEST(ProviderContainer, AClosedSubscriptionHearsNothingMore) {
  ProviderContainer container;
  int notified = 0;
  auto subscription = container.listen(counterProvider, [&](const int*, const int&) { ++notified; });
  container.notifier(counterProvider).set(1);
  subscription.close();
  container.notifier(counterProvider).set(2);
  EXPECT_EQ(notified, 1);
  EXPECT_FALSE(subscription.isActive());
}

TEST(ProviderContainer, SelectNotifiesOnlyWhenTheProjectionChanges) {
  ProviderContainer container;
  std::vector<std::pair<int, int>> pages;
  auto subscription = container.select(
      filterProvider, [](const Filter& filter) { return filter.page; },
      [&](const int* previous, const int& next) { pages.emplace_back(previous ? *previous : -1, next); });

  auto& filter = container.notifier(filterProvider);
  // Changes the filter but not the page, so the projection stays 0 and nothing is heard. Of the
  // four updates, the second and the fourth move the page, which gives {0, 2} and {2, 3}. The
  // first pair starts at 0 and not at -1, so the projection was taken when the listener
  // subscribed.
  filter.update([](Filter& value) { value.query = "roof"; });
  filter.update([](Filter& value) { value.page = 2; });
  filter.update([](Filter& value) { value.page = 2; });
  filter.update([](Filter& value) { value.page = 3; });

  EXPECT_EQ(pages, (std::vector<std::pair<int, int>>{{0, 2}, {2, 3}}));
}

TEST(ProviderContainer, SelectWithCurrentGivesTheCurrentProjectionFirst) {
  ProviderContainer container;
  std::vector<std::pair<int, int>> pages;
  auto subscription = container.selectWithCurrent(
      filterProvider, [](const Filter& filter) { return filter.page; },
      [&](const int* previous, const int& next) { pages.emplace_back(previous ? *previous : -1, next); });
  container.notifier(filterProvider).update([](Filter& value) { value.page = 2; });
  // The first call has no previous projection, hence -1; the later one compares with the page
  // handed out then.
  EXPECT_EQ(pages, (std::vector<std::pair<int, int>>{{-1, 0}, {0, 2}}));
}

TEST(ProviderContainer, SeveralContainersHoldSeparateState) {
  ProviderContainer first;
  ProviderContainer second;
  int secondNotified = 0;
  auto subscription = second.listen(counterProvider, [&](const int*, const int&) { ++secondNotified; });

  first.notifier(counterProvider).set(7);

  EXPECT_EQ(first.read(counterProvider), 7);
  EXPECT_EQ(second.read(counterProvider), 0);
  // A watch resolves in the container that builds the provider: here 0 * 2, and in the first
  // container 7 * 2 = 14.
  EXPECT_EQ(second.read(doubledProvider), 0);
  EXPECT_EQ(first.read(doubledProvider), 14);
  EXPECT_EQ(secondNotified, 0);
}

TEST(ProviderContainer, AWatchingProviderIsFreshOnReadAndRebuiltOncePerTurnForItsListeners) {
  ProviderContainer container;
  doubledBuilds = 0;
  std::vector<int> seen;
  auto subscription = container.listen(doubledProvider, [&](const int*, const int& next) { seen.push_back(next); });
  // Listening has built the value once, so the counts below start from 1.
  ASSERT_EQ(doubledBuilds, 1);

  // The three sets mark the watcher stale without building it. The pump then builds it once from
  // the last value, 3 * 2 = 6, so 2 and 4 are not heard and the count becomes 2.
  container.notifier(counterProvider).set(1);
  container.notifier(counterProvider).set(2);
  container.notifier(counterProvider).set(3);
  pumpEvents();

  EXPECT_EQ(seen, (std::vector<int>{6}));
  EXPECT_EQ(doubledBuilds, 2);

  container.notifier(counterProvider).set(4);
  // Read without pumping: the stale value is rebuilt on the spot, 4 * 2 = 8, and the old 6 is not
  // returned.
  EXPECT_EQ(container.read(doubledProvider), 8);
}

TEST(ProviderContainer, InvalidateRebuildsAndRunsTheOnDisposeOfTheOldState) {
  ProviderContainer container;
  disposedResources = 0;
  int notified = 0;
  auto subscription = container.listen(providerContainerResourceProvider, [&](const int*, const int&) { ++notified; });

  container.invalidate(providerContainerResourceProvider);
  pumpEvents();

  EXPECT_EQ(disposedResources, 1);
  // Both builds return 1, yet the listener is told, because a rebuild notifies without comparing
  // values.
  EXPECT_EQ(notified, 1);
}

TEST(ProviderContainer, DisposeRunsOnDisposeCallbacksAndLaterReadsFail) {
  ProviderContainer container;
  disposedResources = 0;
  EXPECT_EQ(container.read(providerContainerResourceProvider), 1);

  container.dispose();

  EXPECT_EQ(disposedResources, 1);
  EXPECT_FALSE(container.exists(providerContainerResourceProvider));
  // A disposed container refuses the read and does not build the provider again.
  EXPECT_THROW((void)container.read(providerContainerResourceProvider), StateError);
}

// A page the router dropped in this turn waits for a later one to be destroyed; its destructor still reaches the
// container, so it must go before the container does.
TEST(ProviderContainer, WhatWaitsToBeDestroyedGoesBeforeTheContainerIsDisposed) {
  // The result tells three outcomes apart: 42 when the container still answered with 41, -1 when
  // it was already disposed, and 0 when the destructor has not run. The error is caught because an
  // exception that leaves a destructor ends the program.
  struct ReadsOnDestruction {
    ProviderContainer& container;
    int& heard;
    ~ReadsOnDestruction() {
      try {
        heard = container.read(counterProvider) + 1;
      } catch (const StateError&) {
        heard = -1;
      }
    }
  };
  int heard = 0;
  ProviderContainer container;
  container.notifier(counterProvider).setState(41);
  destroyLater(std::make_unique<ReadsOnDestruction>(container, heard));
  // No events are pumped before this, so dispose() itself has to run the waiting destruction
  // first.
  container.dispose();
  EXPECT_EQ(heard, 42);
  pumpEvents();
  // A destruction left until after the disposal would have turned this into -1.
  EXPECT_EQ(heard, 42);
}

std::vector<int> heardByRef;
inline const auto counterListenerProvider = Provider<int>("counterListenerProvider", [](Ref& ref) {
  // Counts across the whole process and not per container, so the test works from the returned
  // numbers and does not assume 1 and 2.
  static int generation = 0;
  const int mine = ++generation;
  // Tags each value with the build that listened: build 3 hearing 2 records 302.
  ref.listen(counterProvider, [mine](const int*, const int& next) { heardByRef.push_back(mine * 100 + next); });
  return mine;
});

TEST(ProviderContainer, ARefListenEndsWhenItsProviderRebuilds) {
  ProviderContainer container;
  heardByRef.clear();
  const int first = container.read(counterListenerProvider);
  container.notifier(counterProvider).set(1);
  // Rebuilds at once and returns the new build's number. Had the first build's listener survived,
  // the next set would also record first * 100 + 2.
  const int second = container.refresh(counterListenerProvider);
  container.notifier(counterProvider).set(2);

  EXPECT_EQ(heardByRef, (std::vector<int>{first * 100 + 1, second * 100 + 2}));
}

class RecordingObserver : public ProviderObserver {
 public:
  void didAdd(const ProviderBase& provider) override { events.push_back("add " + provider.name()); }
  void didUpdate(const ProviderBase& provider) override { events.push_back("update " + provider.name()); }
  void didDispose(const ProviderBase& provider) override { events.push_back("dispose " + provider.name()); }

  std::vector<std::string> events;
};

TEST(ProviderContainer, ObserversHearAddsUpdatesAndDisposals) {
  // Declared outside the block so that it outlives the container that reports to it, and its
  // events can still be read afterwards.
  RecordingObserver observer;
  {
    ProviderContainer container;
    container.addObserver(observer);
    (void)container.read(counterProvider);
    container.notifier(counterProvider).set(1);
    container.dispose();
  }
  EXPECT_EQ(observer.events,
            (std::vector<std::string>{"add counterProvider", "update counterProvider", "dispose counterProvider"}));
}

// The type is written out because a variable declared with auto cannot be used in its own
// initializer, and this builder refers to itself.
inline const Provider<int> selfWatchingProvider =
    Provider<int>("selfWatchingProvider", [](Ref& ref) -> int { return ref.watch(selfWatchingProvider) + 1; });

TEST(ProviderContainer, AProviderThatWatchesItselfFailsInsteadOfLooping) {
  ProviderContainer container;
  EXPECT_THROW((void)container.read(selfWatchingProvider), StateError);
}

TEST(GlobalProviderContainer, ReadingTheUnsetSlotFailsWithTheGivenMessage) {
  // The slot is shared by the process, so it is emptied first in case something else has set it.
  clearGlobalProviderContainer();
  EXPECT_EQ(globalProviderContainer(), nullptr);
  try {
    (void)requireGlobalProviderContainer("not initialized");
    FAIL() << "no error";
  } catch (const StateError& error) {
    EXPECT_STREQ(error.what(), "not initialized");
  }

  ProviderContainer container;
  setGlobalProviderContainer(container);
  // Compares addresses: the slot refers to this very container and not to a copy.
  EXPECT_EQ(&requireGlobalProviderContainer("not initialized"), &container);
  // Has to happen before the local container goes out of scope, or the slot would point at a
  // destroyed object.
  clearGlobalProviderContainer();
  EXPECT_EQ(globalProviderContainer(), nullptr);
}

}  // namespace
}  // namespace tessarel::platform
