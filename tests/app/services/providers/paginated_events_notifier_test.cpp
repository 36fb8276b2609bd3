/*
 * Tests the event list of a signed-in user and the pages cut from it. One request gets the user's
 * properties, then each property's events are fetched in turn and merged into a list that is kept;
 * the pages, 20 events each, are slices of that list and cost no request. Invalidating the kept
 * list or changing the user makes the next read fetch again. The fixture serves the replies and
 * waits for a page to settle, and some tests hold back or break replies to see what a move shows
 * meanwhile.
 */
#include "app/services/providers/paginated_events_notifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/services/providers/all_events_controller.h"
#include "app/services/providers/claim_events_provider.h"
#include "shared/src/models/event.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/api/http_test_support.h"

namespace tessarel::paginated_events_notifier_test {
namespace {

using Events = std::vector<std::shared_ptr<Event>>;
using PageValue = platform::AsyncValue<PaginatedEventsResult>;

// Roles are numbered r0, r1 and so on, one for each id given, so a repeated id gives two roles on
// one property. The last role has no property and must add no request.
std::string rolesOn(const std::vector<std::string>& propertyIds) {
  Json roles = Json::array();
  for (std::size_t i = 0; i < propertyIds.size(); ++i) {
    roles.push_back({{"id", "r" + std::to_string(i)}, {"role", "OWNER"}, {"property", {{"id", propertyIds[i]}}}});
  }
  roles.push_back({{"id", "r-none"}, {"role", "OWNER"}});
  return Json{{"userRoles", roles}}.dump();
}

// `count` claims "<prefix>0", "<prefix>1", ... each a minute older than the one before.
std::string eventsReply(int count, const std::string& prefix = "e") {
  Json events = Json::array();
  const DateTime newest = DateTime::utc(2025, 2, 18, 12);
  for (int i = 0; i < count; ++i) {
    // 60,000,000 microseconds are one minute, so e0 is at 12:00, e1 at 11:59, and the reply is
    // already newest first.
    const auto at = DateTime::fromMicrosecondsSinceEpoch(newest.microsecondsSinceEpoch() - i * 60'000'000LL, true);
    events.push_back({{"id", prefix + std::to_string(i)}, {"createdAt", at.toIso8601Utc()}});
  }
  return Json{{"events", events}}.dump();
}

std::vector<std::string> idsOf(const Events& events) {
  std::vector<std::string> ids;
  for (const auto& event : events) ids.push_back(event->id.value_or("?"));
  return ids;
}

class PaginatedEventsTest : public test::ProvidersTest {
 protected:
  Events allEvents() { return test::runUntilComplete(container_.future(allEventsControllerProvider)); }

  // Changes what the next fetch would get, without touching a list that is already kept.
  void serveOneProperty(int count) {
    backend_.respond("GET", "/go-api/properties", 200, rolesOn({"p1"}));
    backend_.respond("GET", "/go-api/properties/p1/events", 200, eventsReply(count));
  }

  // The page shown once no load or move is under way.
  const PaginatedEventsResult& settledPage() {
    // Two flags are waited for: the provider's own loading state, and isLoading inside the result,
    // which marks a page still shown while a move runs.
    EXPECT_TRUE(test::runLoopUntil([&] {
      const PageValue& value = container_.read(paginatedEventsProvider);
      return value.hasValue() && !value.isLoading() && !value.value()->isLoading;
    }));
    return *container_.read(paginatedEventsProvider).value();
  }

  PaginatedEventsNotifier& pages() { return container_.notifier(paginatedEventsProvider); }

  // Matches by the end of the path, so the request for the properties isn't counted.
  std::size_t eventRequests() const {
    return static_cast<std::size_t>(std::count_if(backend_.requests().begin(), backend_.requests().end(),
                                                  [](const auto& r) { return r.path.ends_with("/events"); }));
  }
};

TEST_F(PaginatedEventsTest, PropertiesAreAskedOneAtATimeAndEachPropertyOnce) {
  // p1 comes twice to show that it is asked once, and the space in "p 3" shows up as %20 in the
  // raw path.
  backend_.respond("GET", "/go-api/properties", 200, rolesOn({"p1", "p2", "p1", "p 3"}));
  test::FakeHold hold;
  // The handler has its own copy of the hold, and releasing the test's copy frees the reply:
  // copies share one state.
  backend_.on("GET", "/go-api/properties/p1/events", [hold](const test::FakeRequest&) {
    test::FakeResponse response;
    response.body = eventsReply(1, "a");
    response.hold = hold;
    return response;
  });
  backend_.respond("GET", "/go-api/properties/p2/events", 200, R"({"other":[]})");
  backend_.respond("GET", "/go-api/properties/p 3/events", 200, R"({"events":[{"id":"c0"},7,"x"]})");
  auto loading = container_.future(allEventsControllerProvider);
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1U; }));
  // Gives a second request, if one were sent side by side, the time to appear before the count.
  test::runUntilIdle();
  EXPECT_EQ(eventRequests(), 1U) << "the next property waits for the held reply";
  hold.release();
  const Events events = test::runUntilComplete(std::move(loading));
  // The 7 and the "x" beside c0 are skipped without failing the list.
  EXPECT_EQ(idsOf(events), (std::vector<std::string>{"a0", "c0"})) << "undated last; no \"events\" adds nothing";
  std::vector<std::string> paths;
  for (const auto& request : backend_.requests()) paths.push_back(request.rawPath);
  EXPECT_EQ(paths, (std::vector<std::string>{"/go-api/properties", "/go-api/properties/p1/events",
                                             "/go-api/properties/p2/events", "/go-api/properties/p%203/events"}));
}

TEST_F(PaginatedEventsTest, AnEmptyBodyFailsTheWholeListAndDropsWhatWasFetched) {
  backend_.respond("GET", "/go-api/properties", 200, rolesOn({"p1", "p2"}));
  backend_.respond("GET", "/go-api/properties/p1/events", 200, eventsReply(2));
  // An empty body is a failure, unlike the body without "events" in the test above, and the two
  // events already fetched from p1 are not shown on their own.
  backend_.respond("GET", "/go-api/properties/p2/events", 200, "");
  const auto failure = test::failureOf<std::runtime_error>(container_.future(allEventsControllerProvider));
  EXPECT_TRUE(std::string(failure.what()).starts_with("Exception: Failed to load all events: ")) << failure.what();
  EXPECT_FALSE(container_.read(allEventsControllerProvider).hasValue());
  auto watching = watch(paginatedEventsProvider);
  ASSERT_TRUE(test::runLoopUntil([&] { return container_.read(paginatedEventsProvider).hasError(); }));
  EXPECT_NE(lastRecordWith(std::string("Paginated events provider error: ") + failure.what()), nullptr);
}

// The list itself treats a missing user as nothing to show, while eventsProvider and
// paginatedEventsProvider report an error; none of the three sends a request.
TEST_F(PaginatedEventsTest, WithoutAUserTheListIsEmptyWhileTheProvidersFail) {
  signOutUser();
  EXPECT_TRUE(allEvents().empty());
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_STREQ(test::failureOf<std::runtime_error>(container_.future(eventsProvider)).what(),
               "Exception: User not authenticated");
  EXPECT_STREQ(test::failureOf<std::runtime_error>(container_.future(paginatedEventsProvider)).what(),
               "Exception: User not authenticated");
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(PaginatedEventsTest, PagesCutTheKeptListWithoutAskingAgain) {
  struct Case {
    const char* label;
    int events;
    int page;
    std::vector<std::string> ids;  // first and last shown
    bool hasMore;
    // Counts what is known up to this page, at most one event beyond it: of 45 events, page 1
    // gives 20 + 21 = 41, and page 2 gives 40 + 5 = 45.
    int total;
  };
  const std::vector<Case> cases = {
      {"none", 0, 0, {}, false, 0},
      {"exactly 20", 20, 0, {"e0", "e19"}, false, 20},
      {"21, first page", 21, 0, {"e0", "e19"}, true, 21},
      {"21, second page", 21, 1, {"e20", "e20"}, false, 21},
      {"45, second page", 45, 1, {"e20", "e39"}, true, 41},
      {"45, third page", 45, 2, {"e40", "e44"}, false, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each row needs its own list, and the one kept from the row before would otherwise be served
    // again.
    container_.invalidate(allEventsControllerProvider);
    serveOneProperty(c.events);
    auto watching = watch(paginatedEventsProvider);
    (void)settledPage();
    backend_.clearRequests();
    for (int i = 0; i < c.page; ++i) {
      auto moving = pages().loadNextPage();
      test::runUntilComplete(std::move(moving));
    }
    const PaginatedEventsResult& page = settledPage();
    EXPECT_EQ(page.pagination.page, c.page);
    EXPECT_EQ(page.pagination.pageSize, 20);
    EXPECT_EQ(page.pagination.hasMore, c.hasMore);
    EXPECT_EQ(page.pagination.total, c.total);
    std::vector<std::string> ends = idsOf(page.events);
    // A page with one event gives the same id twice, as in the second row for 21 events.
    if (!ends.empty()) ends = {ends.front(), ends.back()};
    EXPECT_EQ(ends, c.ids);
    EXPECT_TRUE(backend_.requests().empty());
    // The watch ends and the container settles before the next row, which counts its moves from
    // page 0.
    watching.close();
    test::runUntilIdle();
  }
}

TEST_F(PaginatedEventsTest, MovesAreRefusedAtTheEndsAndWhileOneRuns) {
  serveOneProperty(45);
  auto watching = watch(paginatedEventsProvider);
  (void)settledPage();
  test::runUntilComplete(pages().loadPreviousPage());
  EXPECT_EQ(settledPage().pagination.page, 0) << "page 0 has no previous page";
  // A move that finds the kept list reloading waits for it under the veil.
  test::FakeHold hold;
  backend_.on("GET", "/go-api/properties/p1/events", [hold](const test::FakeRequest&) {
    test::FakeResponse response;
    response.body = eventsReply(45);
    response.hold = hold;
    return response;
  });
  // The next move now needs a fetch, which the hold keeps open long enough for a second move to be
  // tried.
  container_.invalidate(allEventsControllerProvider);
  auto first = pages().loadNextPage();
  EXPECT_TRUE(container_.read(paginatedEventsProvider).value()->isLoading) << "the page stays under the veil";
  auto refused = pages().loadNextPage();
  EXPECT_TRUE(refused.isReady());
  hold.release();
  test::runUntilComplete(std::move(first));
  EXPECT_EQ(settledPage().pagination.page, 1) << "the second move came while the first ran";
  EXPECT_NE(lastRecordWith("Paginated events provider: Loaded 20 events for page 1"), nullptr);
  backend_.clearRequests();
  // From page 1 the first call reaches page 2, which holds e40 to e44; the other two are refused.
  for (int i = 0; i < 3; ++i) test::runUntilComplete(pages().loadNextPage());
  EXPECT_EQ(settledPage().pagination.page, 2) << "no page after the last";
  test::runUntilComplete(pages().loadPreviousPage());
  EXPECT_EQ(settledPage().pagination.page, 1);
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(PaginatedEventsTest, TheEventsProviderLogsTheKeptListAndRefreshReloadsOnlyWhenAsked) {
  serveOneProperty(45);
  EXPECT_EQ(test::runUntilComplete(container_.future(eventsProvider)).size(), 45U);
  EXPECT_NE(lastRecordWith("Events provider: Loaded 45 events"), nullptr);
  auto watching = watch(paginatedEventsProvider);
  (void)settledPage();
  test::runUntilComplete(pages().refresh());
  EXPECT_EQ(eventRequests(), 1U) << "the first frame's refresh re-pages the kept list";
  backend_.respond("GET", "/go-api/properties/p1/events", 200, eventsReply(3));
  auto reloading = pages().refresh(true);
  // A full reload shows in the provider's own loading state; a move sets the flag inside the page.
  EXPECT_TRUE(container_.read(paginatedEventsProvider).isLoading());
  test::runUntilComplete(std::move(reloading));
  EXPECT_EQ(settledPage().pagination.total, 3);
  EXPECT_EQ(eventRequests(), 2U);
}

TEST_F(PaginatedEventsTest, AChangeOfUserDropsTheKeptList) {
  serveOneProperty(2);
  EXPECT_EQ(allEvents().size(), 2U);
  serveOneProperty(5);
  EXPECT_EQ(allEvents().size(), 2U) << "kept while the user stays";
  auto other = std::make_shared<User>("user-b", "b@b.nz", "Bo", "Ng");
  setSignedInUser(other);
  EXPECT_EQ(allEvents().size(), 5U);
  // One request for the first user and one for the second; the read in between was served from the
  // kept list.
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/properties"), 2U);
}

TEST_F(PaginatedEventsTest, AFailedMoveShowsTheOldPageAgainAndThenTheError) {
  serveOneProperty(45);
  auto watching = watch(paginatedEventsProvider);
  (void)settledPage();
  std::vector<std::string> states;
  auto listening = container_.listen(paginatedEventsProvider, [&](const PageValue*, const PageValue& next) {
    // The error is looked at first, so that an error state still carrying the old page is noted as
    // an error.
    if (next.hasError()) {
      states.push_back("error");
    } else if (next.value()) {
      states.push_back(next.value()->isLoading ? "veiled" : "page " + std::to_string(next.value()->pagination.page));
    }
  });
  backend_.respond("GET", "/go-api/properties/p1/events", 200, "");
  // Without this the move would cut the kept list and never meet the empty body.
  container_.invalidate(allEventsControllerProvider);
  test::runUntilComplete(pages().loadNextPage());
  EXPECT_EQ(states, (std::vector<std::string>{"veiled", "page 0", "error"}));
  EXPECT_TRUE(container_.read(paginatedEventsProvider).hasError());
}

}  // namespace
}  // namespace tessarel::paginated_events_notifier_test
