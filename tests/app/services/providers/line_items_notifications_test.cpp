/*
 * Watches what notifyLineItemsChanged does to three providers: the line item tree of an
 * assessment, the assessment lists and a version counter. The fixture keeps one tree and the lists
 * loaded and listens to the counter; at each bump it records whether the other two are already
 * loading. That pins the order of steps: a view that re-reads on the counter must find the tree
 * and lists refreshing, not settled on old values. Later tests cover a tree that was not loaded
 * and several changes close together.
 */
#include "app/services/providers/line_items_notifications.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/services/providers/all_assessments_provider.h"
#include "app/services/providers/assessment_line_items.h"
#include "platform/state/provider_container.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::line_items_notifications_test {
namespace {

constexpr const char* kTreePath = "/go-api/assessments/a1/line-items-tree";

class LineItemsNotificationsTest : public test::ProvidersTest {
 protected:
  // What the counter's listener saw at the moment of one bump.
  struct Seen {
    int version;
    bool treeRefetching;
    bool listsStale;
  };

  LineItemsNotificationsTest() {
    backend_.respond("GET", kTreePath, 200, R"({"allItems":[]})");
    backend_.respond("POST", "/go-api/assessments", 200, "[]");
    // Only the tree of a1 is watched; the test of an unloaded tree relies on a2 having no watcher.
    tree_ = watch(assessmentLineItemsProvider("a1"));
    lists_ = watch(allAssessmentsProvider);
    // The first loads must be over before the counter is listened to, or isLoading could be true
    // without any notification.
    settled();
    // What the other providers show when a view watching the counter re-reads.
    counter_ = container_.listen(lineItemsVersionProvider, [this](const int*, const int& version) {
      // The reads happen inside the callback, because once notify has returned, the order of its
      // steps can no longer be told.
      seen_.push_back({version, container_.read(assessmentLineItemsProvider("a1")).isLoading(),
                       container_.read(allAssessmentsProvider).isLoading()});
    });
  }

  void settled() {
    // ASSERT_TRUE returns from this function alone, so a failed wait is reported but does not stop
    // the calling test.
    ASSERT_TRUE(test::runLoopUntil([this] {
      return !container_.read(assessmentLineItemsProvider("a1")).isLoading() &&
             !container_.read(allAssessmentsProvider).isLoading();
    }));
  }

  platform::ProviderSubscription tree_;
  platform::ProviderSubscription lists_;
  platform::ProviderSubscription counter_;
  std::vector<Seen> seen_;
};

TEST_F(LineItemsNotificationsTest, EachNotificationRefreshesTheTreeThenMarksTheListsStaleThenBumpsOnce) {
  const platform::Ref ref = providerRef();
  auto& container = container_;
  // The two flags say what each notification should refresh. Events of created, updated or deleted
  // refresh the lists as well as the tree, while the empty and "linked" events refresh the tree
  // alone. A change with nothing set still bumps the counter.
  const struct {
    const char* label;
    std::function<void()> notify;
    bool tree;
    bool lists;
  } cases[] = {
      {"changed", [&] { notifyLineItemsChanged(ref.container(), {.assessmentId = "a1"}); }, true, false},
      {"and lists", [&] { notifyLineItemsChanged(ref.container(), {.assessmentId = "a1", .assessmentLists = true}); },
       true, true},
      {"without tree", [&] { notifyLineItemsChanged(ref.container(), {.assessmentLists = true}); }, false, true},
      {"version", [&] { notifyLineItemsChanged(ref.container(), {}); }, false, false},
      {"view changed", [&] { notifyLineItemsChanged(container, {.assessmentId = "a1"}); }, true, false},
      {"view and lists", [&] { notifyLineItemsChanged(container, {.assessmentId = "a1", .assessmentLists = true}); },
       true, true},
      {"view without tree", [&] { notifyLineItemsChanged(container, {.assessmentLists = true}); }, false, true},
      {"view version", [&] { notifyLineItemsChanged(container, {}); }, false, false},
      {"event created", [&] { notifyLineItemsChanged(ref.container(), lineItemsChangeOfEvent("a1", "created")); }, true,
       true},
      {"event updated", [&] { notifyLineItemsChanged(ref.container(), lineItemsChangeOfEvent("a1", "updated")); }, true,
       true},
      {"event deleted", [&] { notifyLineItemsChanged(ref.container(), lineItemsChangeOfEvent("a1", "deleted")); }, true,
       true},
      {"event empty", [&] { notifyLineItemsChanged(ref.container(), lineItemsChangeOfEvent("a1", "")); }, true, false},
      {"event other", [&] { notifyLineItemsChanged(ref.container(), lineItemsChangeOfEvent("a1", "linked")); }, true,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    seen_.clear();
    const int version = container_.read(lineItemsVersionProvider);
    // Counted afresh in each row, since one backend serves them all and its totals keep growing.
    const std::size_t fetches = backend_.requestCount("GET", kTreePath);
    const std::size_t listFetches = backend_.requestCount("POST", "/go-api/assessments");
    c.notify();
    // The event loop has not run since notify, so the bump must reach its listener within the call
    // itself.
    ASSERT_EQ(seen_.size(), 1U);
    EXPECT_EQ(seen_[0].version, version + 1);
    EXPECT_EQ(seen_[0].treeRefetching, c.tree);
    EXPECT_EQ(seen_[0].listsStale, c.lists);
    // The fetches need the event loop, so their counts are compared only after both providers
    // settle.
    settled();
    EXPECT_EQ(backend_.requestCount("GET", kTreePath), fetches + (c.tree ? 1 : 0));
    EXPECT_EQ(backend_.requestCount("POST", "/go-api/assessments"), listFetches + (c.lists ? 1 : 0));
  }
}

TEST_F(LineItemsNotificationsTest, ATreeThatIsNotLoadedIsNotFetchedJustToBeRefreshed) {
  notifyLineItemsChanged(container_, {.assessmentId = "a2"});
  EXPECT_EQ(seen_.size(), 1U);
  // Notifying must not bring the provider into being, as that would start a fetch for a tree
  // nobody shows.
  EXPECT_FALSE(container_.exists(assessmentLineItemsProvider("a2")));
  settled();
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/assessments/a2/line-items-tree"), 0U);
}

TEST_F(LineItemsNotificationsTest, ABurstOfChangesInOneTurnFetchesTheTreeOnceAndALaterOneFetchesAgain) {
  const std::size_t fetches = backend_.requestCount("GET", kTreePath);
  int published = 0;
  // Counts the values published with loading over, so five changes that each published a tree
  // would give 5 and not 1.
  const platform::ProviderSubscription publications = container_.listen(
      assessmentLineItemsProvider("a1"),
      [&published](const platform::AsyncValue<LineItemsGroupedData>*,
                   const platform::AsyncValue<LineItemsGroupedData>& next) { published += next.isLoading() ? 0 : 1; });
  // The agent's reply streams one event per item it changed, all in one read of the stream.
  for (int event = 0; event < 5; ++event) notifyLineItemsChanged(container_, lineItemsChangeOfEvent("a1", "updated"));
  EXPECT_TRUE(container_.read(assessmentLineItemsProvider("a1")).isLoading());
  EXPECT_EQ(seen_.size(), 5U) << "each change is still counted";
  settled();
  EXPECT_EQ(backend_.requestCount("GET", kTreePath), fetches + 1);
  EXPECT_EQ(published, 1);

  // A change in a later turn may postdate the fetch under way: the tree is fetched for it again.
  backend_.respond("GET", kTreePath, 200, R"({"allItems":[]})");
  notifyLineItemsChanged(container_, {.assessmentId = "a1"});
  // Waits until the second fetch has reached the backend, not until the tree has loaded, so the
  // next change can arrive with that fetch under way.
  ASSERT_TRUE(test::runLoopUntil([this, fetches] { return backend_.requestCount("GET", kTreePath) == fetches + 2; }));
  notifyLineItemsChanged(container_, {.assessmentId = "a1"});
  settled();
  // One fetch for the burst and one for each of the two later changes.
  EXPECT_EQ(backend_.requestCount("GET", kTreePath), fetches + 3);
}

}  // namespace
}  // namespace tessarel::line_items_notifications_test
