/*
 * Checks the full, paged and team property lists, and the writes that change them, against a fake
 * backend. The full list is asked for without a query and the paged list with first and offset,
 * which is how the tests tell their requests apart. A successful write is expected to reload the
 * full list and return the paged list to page 0, while a failed one leaves the full list alone and
 * throws an ApiError with its own code. Tests clear the request log just before the step they
 * measure, so the counts cover that step alone.
 */
#include "app/services/providers/properties_notifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/paginated_properties_notifier.h"
#include "app/services/providers/team_properties_notifier.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/property.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::properties_notifier_test {
namespace {

// Three role links of which two carry a property, and both carry p1. The full list built from this
// therefore has two entries with the same id.
constexpr const char* kRoles = R"({"userRoles":[{"id":"r1","role":"OWNER","property":{"id":"p1","name":"Hill St"}},)"
                               R"({"id":"r2","role":"OWNER"},)"
                               R"({"id":"r3","role":"ADMIN","property":{"id":"p1","name":"Hill St"}}]})";
// Lets addProperty, which yields a property, sit in case tables whose writes return Future<void>.
// Awaiting inside the coroutine passes a failure on to the returned future, which the failed-write
// test depends on.
platform::Future<void> discardValue(platform::Future<std::shared_ptr<Property>> adding) { (void)co_await adding; }

// Asks for 21 although a page shows 20: the extra row tells whether a further page exists without
// a separate count.
constexpr const char* kPagedQuery = "first=21&offset=0";

// `count` role links, each with its own property "p<offset + i>".
std::string rolesOf(int count, int offset = 0) {
  // With count 21 and offset 20 the ids run from p20 to p40, so the first id on a page reveals
  // which offset was loaded.
  Json roles = Json::array();
  for (int i = 0; i < count; ++i) {
    const std::string id = "p" + std::to_string(offset + i);
    roles.push_back(Json{{"id", "r" + id}, {"role", "OWNER"}, {"property", {{"id", id}}}});
  }
  return Json{{"userRoles", roles}}.dump();
}

class PropertiesNotifierTest : public test::ProvidersTest {
 protected:
  PropertiesNotifierTest() {
    // The page table is read when a request arrives, so a test can add or replace pages after
    // construction. A paged query without an entry gets a 200 with no links, not an error.
    backend_.on("GET", "/go-api/properties", [this](const test::FakeRequest& request) {
      if (request.query.empty()) return test::FakeResponse{.status = 200, .body = kRoles};
      const auto found = pages_.find(request.query);
      if (found == pages_.end()) return test::FakeResponse{.status = 200, .body = rolesOf(0)};
      return test::FakeResponse{.status = found->second.first, .body = found->second.second};
    });
  }

  // The reply to GET "/go-api/properties?<query>".
  void page(const std::string& query, int count, int offset = 0, unsigned status = 200) {
    pages_[query] = {status, rolesOf(count, offset)};
  }
  // The query must match exactly. Leaving it out counts requests for the full list and excludes
  // the paged ones sent to the same path.
  [[nodiscard]] std::size_t sent(const std::string& method, const std::string& path,
                                 const std::string& query = "") const {
    std::size_t count = 0;
    for (const test::FakeRequest& request : backend_.requests()) {
      if (request.method == method && request.path == path && request.query == query) ++count;
    }
    return count;
  }

  PropertiesNotifier& notifier() { return container_.notifier(propertiesProvider); }
  PaginatedPropertiesNotifier& pager() { return container_.notifier(paginatedPropertiesProvider); }
  PropertyList properties() { return test::runUntilComplete(container_.future(propertiesProvider)); }
  PaginatedPropertiesResult shownPage() {
    return test::runUntilComplete(container_.future(paginatedPropertiesProvider));
  }
  // Reads the present state without waiting and dereferences the value unchecked, so a page must
  // have loaded before this is called. Use shownPage() for the first load.
  [[nodiscard]] const PaginatedPropertiesResult& currentPage() {
    return *container_.read(paginatedPropertiesProvider).value();
  }
  // Needs a signed-in user: signed out, the list is empty and has no front element.
  std::shared_ptr<Property> listed() { return properties().front(); }
  // Some log line starts with `start`.
  static bool logged(const std::string& start) {
    for (const std::string& message : loggedMessages()) {
      if (message.starts_with(start)) return true;
    }
    return false;
  }

  // Maps a query string to the status and body of its reply; setting the same query again replaces
  // the earlier reply.
  std::map<std::string, std::pair<unsigned, std::string>> pages_;
};

TEST_F(PropertiesNotifierTest, TheListSkipsLinksWithoutAPropertyListsOneReachedTwiceTwiceAndIsEmptySignedOut) {
  const auto watching = watch(propertiesProvider);
  const auto mine = properties();
  ASSERT_EQ(mine.size(), 2U);
  EXPECT_EQ(mine.front()->name, "Hill St");
  EXPECT_EQ(sent("GET", "/go-api/properties"), 1U);
  signOutUser();
  // Drops the request made while signed in, so the final check proves that the signed-out list is
  // empty without asking the backend.
  backend_.clearRequests();
  EXPECT_TRUE(properties().empty());
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(PropertiesNotifierTest, APageKeepsTwentyAndCountsOneMoreWhenTheBackendHasAFurtherOne) {
  struct Case {
    int received;
    bool hasMore;
    int total;
    std::size_t kept;
  };
  const auto watching = watch(paginatedPropertiesProvider);
  // The total is what is known so far, not a count from the backend. On page 0, 21 received rows
  // give 20 kept and a total of 21, whereas exactly 20 rows give a total of 20 and no further
  // page.
  for (const Case& c : std::vector<Case>{{0, false, 0, 0}, {7, false, 7, 7}, {20, false, 20, 20}, {21, true, 21, 20}}) {
    page(kPagedQuery, c.received);
    test::runUntilComplete(pager().refresh());
    const PaginatedPropertiesResult shown = currentPage();
    EXPECT_EQ(shown.pagination.hasMore, c.hasMore) << c.received;
    EXPECT_EQ(shown.pagination.total, c.total) << c.received;
    EXPECT_EQ(shown.pagination.page, 0) << c.received;
    EXPECT_EQ(shown.properties.size(), c.kept) << c.received;
    EXPECT_FALSE(shown.isLoading);
  }
}

TEST_F(PropertiesNotifierTest, NextAndPreviousMoveOnePageAndTheThirdPageOfTwentyOneCountsSixtyOne) {
  page(kPagedQuery, 21);
  page("first=21&offset=20", 21, 20);
  page("first=21&offset=40", 21, 40);
  const auto watching = watch(paginatedPropertiesProvider);
  (void)shownPage();
  test::runUntilComplete(pager().loadNextPage());
  test::runUntilComplete(pager().loadNextPage());
  EXPECT_EQ(sent("GET", "/go-api/properties", "first=21&offset=40"), 1U);
  // Two full pages before this one, 20 rows kept here and one for the further row: 2 * 20 + 20 + 1
  // = 61.
  EXPECT_EQ(currentPage().pagination, (PaginationState{2, 20, true, 61}));
  EXPECT_EQ(currentPage().properties.front()->id, "p40");
  test::runUntilComplete(pager().loadPreviousPage());
  EXPECT_EQ(currentPage().pagination.page, 1);
  EXPECT_EQ(currentPage().properties.front()->id, "p20");
}

TEST_F(PropertiesNotifierTest, MovesThatCannotHappenSendNothing) {
  const auto watching = watch(paginatedPropertiesProvider);
  struct Case {
    std::string what;
    int received;
    std::function<platform::Future<void>(PaginatedPropertiesNotifier&)> move;
  };
  const std::vector<Case> cases = {
      {"next without a further page", 20, [](auto& pager) { return pager.loadNextPage(); }},
      {"previous on page 0", 21, [](auto& pager) { return pager.loadPreviousPage(); }},
      {"next while a page loads", 21,
       [](auto& pager) {
         (void)pager.loadNextPage();
         // The first move is still loading when the second is asked for, so the second must not
         // send a request of its own. The returned future belongs to the second move.
         return pager.loadNextPage();
       }},
  };
  for (const Case& c : cases) {
    page(kPagedQuery, c.received);
    test::runUntilComplete(pager().refresh());
    backend_.clearRequests();
    test::runUntilComplete(c.move(pager()));
    EXPECT_LE(backend_.requests().size(), c.what == "next while a page loads" ? 1U : 0U) << c.what;
    // The first move's future was dropped in the last case, so the test waits here for that load
    // to settle.
    test::runLoopUntil([this] { return !currentPage().isLoading; });
  }
}

TEST_F(PropertiesNotifierTest, AFailedMoveKeepsTheShownPageAndRethrows) {
  page(kPagedQuery, 21);
  // Only the second page fails, so the first one is on show when the move is tried.
  page("first=21&offset=20", 0, 0, 400);
  const auto watching = watch(paginatedPropertiesProvider);
  (void)shownPage();
  const ApiError error = test::failureOf<ApiError>(pager().loadNextPage());
  EXPECT_EQ(error.code(), "PROPERTY_LOAD_ERROR");
  EXPECT_TRUE(error.message().starts_with("Failed to load properties: ")) << error.message();
  // Still page 0 with its total of 21: the page number must not advance before the new rows have
  // arrived. The loading flag has to be cleared as well, or later moves would be taken for
  // overlapping ones.
  EXPECT_EQ(currentPage().pagination, (PaginationState{0, 20, true, 21}));
  EXPECT_FALSE(currentPage().isLoading);
  EXPECT_TRUE(logged(kPaginatedPropertiesLoadFailedLog));
}

TEST_F(PropertiesNotifierTest, SignedOutThePagedListIsAnEmptyFirstPageAndNothingIsSent) {
  signOutUser();
  backend_.clearRequests();
  const auto watching = watch(paginatedPropertiesProvider);
  const PaginatedPropertiesResult shown = shownPage();
  EXPECT_TRUE(shown.properties.empty());
  EXPECT_EQ(shown.pagination, PaginationState{});
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(PropertiesNotifierTest, TheCreateBodyKeepsItsKeyOrderAndLeavesOutAbsentValues) {
  const auto watching = watch(propertiesProvider);
  (void)properties();
  // The reply is a role link, not a bare property. Expecting p3 below shows that the result comes
  // from the nested property and not from the link's own id r3.
  backend_.respond("POST", "/go-api/properties", 200, R"({"id":"r3","role":"OWNER","property":{"id":"p3"}})");
  struct Case {
    NewProperty property;
    std::string body;
  };
  // Fields are assigned in a different order from the expected body, and the bodies are compared
  // as text, so a change in key order fails the test.
  NewProperty full;
  full.address = "1 Bay Rd";
  full.country = "NZ";
  full.name = "Bay";
  full.propertyOwner = "Kim";
  full.propertyType = PropertyType::commercial;
  full.roomHeight = 2.7;
  full.yearBuilt = 1975;
  full.squareMeter = 120.5;
  full.bedrooms = 3;
  full.bathrooms = 2;
  full.insurer = "Harbour";
  full.policyNumber = "HB-1";
  // With just an address set, the body still holds a property type, because RESIDENTIAL is the
  // default; the other unset fields are left out instead of being sent as null.
  NewProperty bare;
  bare.address = "2 Bay Rd";
  const std::vector<Case> cases = {
      {full, R"({"name":"Bay","address":"1 Bay Rd","insurer":"Harbour","policyNumber":"HB-1","yearBuilt":1975,)"
             R"("propertyOwner":"Kim","propertyType":"COMMERCIAL","country":"NZ","roomHeight":2.7,)"
             R"("squareMeter":120.5,"bedrooms":3,"bathrooms":2})"},
      {bare, R"({"address":"2 Bay Rd","propertyType":"RESIDENTIAL"})"},
  };
  for (const Case& c : cases) {
    backend_.clearRequests();
    EXPECT_EQ(test::runUntilComplete(notifier().addProperty(c.property))->id, "p3");
    std::string sentBody = "none";
    for (const auto& request : backend_.requests()) {
      if (request.method == "POST") sentBody = request.body;
    }
    EXPECT_EQ(sentBody, c.body);
    // Lets the reload started by this add finish before the next case clears the log and posts
    // again.
    test::runLoopUntil([this] { return !container_.read(propertiesProvider).isLoading(); });
  }
}

TEST_F(PropertiesNotifierTest, EveryWriteIsFollowedByTheFullListAndThePagedListBackAtPageZero) {
  page(kPagedQuery, 21);
  page("first=21&offset=20", 21, 20);
  backend_.respond("POST", "/go-api/properties", 200, R"({"id":"r9","role":"OWNER","property":{"id":"p9"}})");
  backend_.respond("PATCH", "/go-api/properties/p1", 200, R"({"id":"p1"})");
  backend_.respond("DELETE", "/go-api/properties/p1", 204, "");
  backend_.respond("DELETE", "/go-api/properties/p1/documents/d1", 204, "");
  const auto all = watch(propertiesProvider);
  const auto paged = watch(paginatedPropertiesProvider);
  (void)properties();
  (void)shownPage();
  auto document = std::make_shared<S3Object>("d1", "bucket", "key");
  struct Case {
    std::string what;
    std::function<platform::Future<void>()> write;
  };
  // The lambdas call listed() when a case runs, so each write that needs a property takes it from
  // the list as reloaded by the previous case.
  const std::vector<Case> cases = {
      {"add",
       [&] {
         NewProperty property;
         property.address = "9 Bay Rd";
         return discardValue(notifier().addProperty(property));
       }},
      {"update",
       [&] {
         return notifier().updateProperty(listed(), Json{{"insurer", "Harbour"}});
       }},
      {"delete", [&] { return notifier().deleteProperty(listed()); }},
      {"delete a document", [&] { return notifier().deleteDocument(document, listed()); }},
  };
  for (const Case& c : cases) {
    // Moves off page 0 first, since a return to page 0 could not be seen from there. It works in
    // each round because the previous write has put the list back at the start.
    test::runUntilComplete(pager().loadNextPage());
    ASSERT_EQ(currentPage().pagination.page, 1) << c.what;
    backend_.clearRequests();
    test::runUntilComplete(c.write());
    // Both conditions are needed: right after the write the list may not be loading simply because
    // its reload has not begun.
    EXPECT_TRUE(test::runLoopUntil([this] {
      return sent("GET", "/go-api/properties") == 1 && !container_.read(propertiesProvider).isLoading();
    })) << c.what << ": the full list follows the write";
    EXPECT_TRUE(test::runLoopUntil([this] { return !currentPage().isLoading && currentPage().pagination.page == 0; }))
        << c.what;
    EXPECT_EQ(sent("GET", "/go-api/properties", kPagedQuery), 1U) << c.what;
    // The team list shows the same kind of data from another path, and these writes must not
    // request it.
    EXPECT_EQ(sent("GET", "/go-api/properties/team", "first=100&offset=0"), 0U) << c.what;
  }
}

TEST_F(PropertiesNotifierTest, AFailedWriteReloadsNothingAndThrowsItsOwnErrorWithTheFailureInside) {
  backend_.respond("POST", "/go-api/properties", 500, R"({"error":"down"})");
  backend_.respond("PATCH", "/go-api/properties/p1", 500, R"({"error":"down"})");
  backend_.respond("DELETE", "/go-api/properties/p1", 400, R"({"error":"down"})");
  backend_.respond("DELETE", "/go-api/properties/p1/documents/d1", 400, R"({"error":"down"})");
  const auto all = watch(propertiesProvider);
  (void)properties();
  auto document = std::make_shared<S3Object>("d1", "bucket", "key");
  struct Case {
    std::string prefix;
    std::string code;
    std::function<platform::Future<void>()> write;
  };
  const std::vector<Case> cases = {
      {"Failed to add property: ", "PROPERTY_CREATION_ERROR",
       [&] {
         NewProperty property;
         property.address = "9 Bay Rd";
         return discardValue(notifier().addProperty(property));
       }},
      {"Failed to update property: ", "PROPERTY_UPDATE_ERROR",
       [&] {
         return notifier().updateProperty(listed(), Json{{"name", ""}});
       }},
      {"Failed to delete property: ", "PROPERTY_DELETE_ERROR", [&] { return notifier().deleteProperty(listed()); }},
      {"Failed to delete document: ", "DOCUMENT_DELETE_ERROR",
       [&] { return notifier().deleteDocument(document, listed()); }},
  };
  for (const Case& c : cases) {
    backend_.clearRequests();
    const ApiError error = test::failureOf<ApiError>(c.write());
    // The wrapped failure closes the message with its own "(code: ...)", hence the check for a
    // final bracket. The error's code, in contrast, names the write that failed and not the inner
    // cause.
    EXPECT_TRUE(error.message().starts_with(c.prefix) && error.message().ends_with(")")) << error.message();
    EXPECT_EQ(error.code(), c.code);
    EXPECT_EQ(sent("GET", "/go-api/properties"), 0U) << c.code;
  }
}

TEST_F(PropertiesNotifierTest, SignedOutAnAddAndADocumentAddFailWithTheNotAuthenticatedErrorWrapped) {
  const auto all = watch(propertiesProvider);
  // Taken before signing out, because the signed-out list would offer no property to pass to the
  // document call.
  auto property = listed();
  signOutUser();
  backend_.clearRequests();
  NewProperty typed;
  typed.address = "9 Bay Rd";
  const ApiError adding = test::failureOf<ApiError>(notifier().addProperty(typed));
  // The inner error is kept as text after the prefix, including its NOT_AUTHENTICATED code, while
  // code() gives the outer PROPERTY_CREATION_ERROR. Callers that look for a missing sign-in by
  // code() will not find it there.
  EXPECT_EQ(adding.message(), "Failed to add property: ApiError: User not logged in (code: NOT_AUTHENTICATED)");
  EXPECT_EQ(adding.code(), "PROPERTY_CREATION_ERROR");
  const ApiError document =
      test::failureOf<ApiError>(notifier().addDocumentToProperty(PlatformFile("/x.pdf"), property));
  EXPECT_EQ(document.message(),
            "Failed to add document to property: ApiError: User not authenticated (code: NOT_AUTHENTICATED)");
  EXPECT_EQ(document.code(), "DOCUMENT_ADD_ERROR");
  EXPECT_TRUE(backend_.requests().empty());
}

class PropertyDocumentTest : public PropertiesNotifierTest {
 protected:
  // Writes the same bytes to the same path on each call, so two calls stand for the same PDF
  // picked twice. The folder is created first because an ofstream does not create missing
  // directories.
  static PlatformFile deed() {
    const std::filesystem::path path = test::sandboxDir() / "docs" / "deed.pdf";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "%PDF deed";
    return PlatformFile(path.string());
  }

  // Built on the base class's backend_, which is constructed before this member and outlives it.
  test::FakeUploadStorage storage_{backend_};
};

TEST_F(PropertyDocumentTest, TheSamePdfTwiceIsAttachedOnceAndBothAddsReload) {
  backend_.respond("POST", "/go-api/user/files", 200, R"({"assessment_file_uid":"u1"})");
  backend_.respond("POST", "/go-api/properties/p1/documents", 200, "{}");
  const auto all = watch(propertiesProvider);
  const auto property = listed();
  // Both rounds pass the same property object, so the second add meets a record that already holds
  // the deed. It still posts to the user's files and reloads the list, but sends no second attach
  // request.
  for (int round = 0; round < 2; ++round) {
    backend_.clearRequests();
    test::runUntilComplete(notifier().addDocumentToProperty(deed(), property));
    EXPECT_EQ(sent("POST", "/go-api/properties/p1/documents"), round == 0 ? 1U : 0U) << round;
    EXPECT_TRUE(test::runLoopUntil([this] {
      return sent("GET", "/go-api/properties") == 1 && !container_.read(propertiesProvider).isLoading();
    })) << round;
    EXPECT_EQ(sent("POST", "/go-api/user/files"), 1U) << round;
  }
  ASSERT_EQ(property->documents.size(), 1U);
  EXPECT_EQ(backend_.requests().empty(), false);
}

TEST_F(PropertyDocumentTest, AFailedRegistrationDoesNotStopTheAddAndAFailedAttachAppendsNothing) {
  backend_.respond("POST", "/go-api/user/files", 400, R"({"error":"no"})");
  // Replies are used in order: the first attach is refused and the second accepted. Registering
  // the file fails both times, so the success of the second add shows that registration is not
  // required for it.
  backend_.script("POST", "/go-api/properties/p1/documents",
                  {test::FakeResponse{.status = 400, .body = R"({"error":"no"})"},
                   test::FakeResponse{.status = 200, .body = "{}"}});
  const auto all = watch(propertiesProvider);
  const auto property = listed();
  const ApiError error = test::failureOf<ApiError>(notifier().addDocumentToProperty(deed(), property));
  EXPECT_EQ(error.code(), "DOCUMENT_ADD_ERROR");
  // Appending before the backend accepts would leave the deed in the record, and the retry below
  // could then be taken for a duplicate.
  EXPECT_TRUE(property->documents.empty()) << "a document the backend did not take stays out of the record";
  EXPECT_TRUE(logged(kPropertyDocumentAddFailedLog));
  test::runUntilComplete(notifier().addDocumentToProperty(deed(), property));
  EXPECT_EQ(property->documents.size(), 1U);
}

TEST_F(PropertiesNotifierTest, TheTeamListAsksOnceAndAFailureIsLoggedAsAnEmptyList) {
  backend_.script(
      "GET", "/go-api/properties/team",
      {test::FakeResponse{.status = 200, .body = rolesOf(3)}, test::FakeResponse{.status = 400, .body = "{}"}});
  // The expected sizes follow the scripted replies: three links first, then a 400 that reaches the
  // caller as an empty list and shows up in the log alone.
  for (const std::size_t expected : {3U, 0U}) {
    backend_.clearRequests();
    const auto watching = watch(teamPropertiesProvider);
    EXPECT_EQ(test::runUntilComplete(container_.future(teamPropertiesProvider)).size(), expected);
    EXPECT_EQ(sent("GET", "/go-api/properties/team", "first=100&offset=0"), 1U);
    // Discards the loaded result so that the next round asks the backend again and receives the
    // failing reply.
    container_.invalidate(teamPropertiesProvider);
  }
  EXPECT_TRUE(logged(kTeamPropertiesLoadFailedLog));
}

}  // namespace
}  // namespace tessarel::properties_notifier_test
