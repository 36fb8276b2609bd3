/*
 * Exercises the provider behind the project list: its order after loading, each write, conflicts,
 * and the states of a failed refresh. A test usually loads the list first, then calls the notifier
 * and compares the requests sent with the projects still held. The list route serves the fixture's
 * `listed`, while replies to writes are set per test, so the two can be told apart. Projects are
 * looked up again by id before each write, because an earlier write may have replaced the held
 * one.
 */
#include "hub/providers/project_notifier.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hub/providers/cadix_attention_provider.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/auth_required_exception.h"
#include "shared/src/models/assessment.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::project_notifier_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using Projects = ProjectNotifier::Projects;

// Leaves the key out entirely when there is no date, which is how a test gets an undated project.
Json projectJson(const std::string& id, std::optional<std::string> updatedAt) {
  Json project = {{"id", id}, {"name", "Project " + id}};
  if (updatedAt) project["updatedAt"] = *updatedAt;
  return project;
}

class ProjectNotifierTest : public tessarel::test::SignedInBackendTest {
 protected:
  ProjectNotifierTest() {
    // POSIX writes zone offsets with the sign reversed, so this is a zone named "+10" that runs
    // ten hours ahead of UTC, without daylight saving. The baseline test depends on it to tell
    // local dates from UTC dates. The variable applies to the whole process.
    setenv("TZ", "<+10>-10", 1);
    backend_.on("GET", "/go-api/pm/projects",
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = listed.dump()}; });
    backend_.on("GET", "/go-api/pm/attention", [](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = R"({"contractVersion": 1, "items": []})"};
    });
  }

  std::vector<std::string> loadedIds() {
    const Projects projects = tessarel::test::runUntilComplete(container_.future(projectProvider));
    return idsOf(projects);
  }
  // Reads the present state without waiting, unlike loadedIds, and gives an empty list when the
  // provider has no value.
  std::vector<std::string> heldIds() {
    const Projects* projects = container_.read(projectProvider).value();
    return projects ? idsOf(*projects) : std::vector<std::string>{};
  }
  static std::vector<std::string> idsOf(const Projects& projects) {
    std::vector<std::string> ids;
    for (const auto& project : projects) ids.push_back(project->id.value_or(""));
    return ids;
  }
  // Needs a loaded list, since the value is dereferenced unchecked. An id that is not held gives
  // null.
  ProjectNotifier::Project held(const std::string& id) {
    for (const auto& project : *container_.read(projectProvider).value()) {
      if (project->id == id) return project;
    }
    return nullptr;
  }
  ProjectNotifier& notifier() { return container_.notifier(projectProvider); }
  // The attention feed loaded once, so that an invalidation shows as a second request.
  int attentionRequests() const {
    // Each comparison adds 0 or 1, so the sum is the number of requests for the feed.
    int count = 0;
    for (const FakeRequest& request : backend_.requests()) count += request.path == "/go-api/pm/attention";
    return count;
  }
  void watchAttention() { (void)tessarel::test::runUntilComplete(container_.future(cadixAttentionProvider({}))); }
  void readAttentionAgain() { (void)tessarel::test::runUntilComplete(container_.future(cadixAttentionProvider({}))); }

  // Neither newest first nor undated last, so a list kept in reply order fails the order test.
  Json listed = Json::array({projectJson("may3", "2025-05-03T10:00:00Z"), projectJson("undated", std::nullopt),
                             projectJson("may9", "2025-05-09T10:00:00Z")});
};

TEST_F(ProjectNotifierTest, SignedOutTheListIsEmptyWithoutARequestAndCreatingFails) {
  container_.notifier(tessarel::test::fakeAuthControllerProvider).signOut();
  // Lets the sign-out take effect through the event loop before the list is asked for.
  tessarel::test::pumpEvents();
  EXPECT_EQ(loadedIds(), std::vector<std::string>{});
  const auto failure = tessarel::test::failureOf<tessarel::AuthRequiredException>(
      notifier().createProject("New", std::nullopt, tessarel::ProcessingStatus::notStarted));
  EXPECT_EQ(failure.message(), "Cannot create project: no authenticated user.");
  // Covers both steps above: neither the load nor the refused creation may reach the backend.
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(ProjectNotifierTest, TheListIsNewestFirstUndatedLastAndACreatedProjectGoesFirst) {
  EXPECT_EQ(loadedIds(), (std::vector<std::string>{"may9", "may3", "undated"}));
  watchAttention();
  // The created project is dated 2020, older than the rest. Sorting would place it after may3, so
  // finding it first proves that it is put at the front.
  backend_.on("POST", "/go-api/pm/projects", [](const FakeRequest&) {
    return FakeResponse{.status = 200, .body = projectJson("old", "2020-01-01T00:00:00Z").dump()};
  });
  const auto created = tessarel::test::runUntilComplete(
      notifier().createProject("Roof", std::string(""), tessarel::ProcessingStatus::inProgress));
  EXPECT_EQ(created->id, "old");
  EXPECT_EQ(heldIds(), (std::vector<std::string>{"old", "may9", "may3", "undated"}));
  // Looks at the last request, so it must come before the feed is read again. The empty string
  // passed as second argument is left out of the body.
  EXPECT_EQ(Json::parse(backend_.requests().back().body), (Json{{"name", "Roof"}, {"status", "IN_PROGRESS"}}));
  readAttentionAgain();
  // One request came from watchAttention and one from the read after the creation. Had the feed
  // still been cached, the count would stay at 1.
  EXPECT_EQ(attentionRequests(), 2);
}

TEST_F(ProjectNotifierTest, WritesReplaceTheProjectInPlaceOnTheirOwnPathsWithTheIdAsOneSegment) {
  listed = Json::array({projectJson("a/1", "2025-05-09T10:00:00Z"), projectJson("b", "2025-05-03T10:00:00Z")});
  (void)loadedIds();
  // One reply serves all the writes to a/1, including the DELETE of the star, so `starred` is true
  // after each of them.
  Json reply = projectJson("a/1", "2025-01-01T00:00:00Z");
  reply["starred"] = true;
  for (const char* method : {"PUT", "DELETE"}) {
    backend_.on(method, "/go-api/pm/projects/a%2F1/star",
                [reply](const FakeRequest&) { return FakeResponse{.status = 200, .body = reply.dump()}; });
  }
  backend_.on("PUT", "/go-api/pm/projects/a%2F1/location",
              [reply](const FakeRequest&) { return FakeResponse{.status = 200, .body = reply.dump()}; });
  backend_.on("PUT", "/go-api/pm/projects/a%2F1",
              [reply](const FakeRequest&) { return FakeResponse{.status = 200, .body = reply.dump()}; });
  backend_.on("DELETE", "/go-api/pm/projects/b", [](const FakeRequest&) { return FakeResponse{.status = 204}; });
  // Removes the initial list request, so the comparison below starts at the first write.
  backend_.clearRequests();

  (void)tessarel::test::runUntilComplete(notifier().toggleStar(held("a/1")));
  // The first toggle found no flag and sent PUT. The project looked up for the second now has the
  // flag set, which leads to DELETE.
  EXPECT_EQ(held("a/1")->starred, true);
  (void)tessarel::test::runUntilComplete(notifier().toggleStar(held("a/1")));
  (void)tessarel::test::runUntilComplete(notifier().setLocation(held("a/1"), "1 Main St", -33.5, 151.25));
  (void)tessarel::test::runUntilComplete(notifier().updateProject(held("a/1"), Json{{"status", "ARCHIVED"}}));
  tessarel::test::runUntilComplete(notifier().deleteProject(held("b")));

  // Built from rawPath, which shows that the slash in the id travels as %2F and does not split the
  // path. A request without a body leaves a trailing space in its line.
  std::vector<std::string> sent;
  for (const FakeRequest& request : backend_.requests()) {
    // Feed requests are left out, so only the writes and their order are compared.
    if (request.path != "/go-api/pm/attention")
      sent.push_back(request.method + " " + request.rawPath + " " + request.body);
  }
  EXPECT_EQ(sent,
            (std::vector<std::string>{
                "PUT /go-api/pm/projects/a%2F1/star ",
                "DELETE /go-api/pm/projects/a%2F1/star ",
                R"(PUT /go-api/pm/projects/a%2F1/location {"address":"1 Main St","latitude":-33.5,"longitude":151.25})",
                R"(PUT /go-api/pm/projects/a%2F1 {"status":"ARCHIVED"})",
                "DELETE /go-api/pm/projects/b ",
            }));
  EXPECT_EQ(heldIds(), std::vector<std::string>{"a/1"});
}

TEST_F(ProjectNotifierTest, TheBaselineSendsLocalDatesWithTheExpectedVersionAndAConflictReachesTheCaller) {
  listed = Json::array({projectJson("p1", "2025-03-01T02:05:00Z"), projectJson("p2", std::nullopt)});
  (void)loadedIds();
  // Both handlers append here by reference, so the bodies end up in call order: p1, then p2.
  Json bodies = Json::array();
  backend_.on("PUT", "/go-api/pm/projects/p1/programme-baseline", [&bodies](const FakeRequest& request) {
    bodies.push_back(Json::parse(request.body));
    return FakeResponse{.status = 409, .body = R"({"message": "Project changed"})"};
  });
  backend_.on("PUT", "/go-api/pm/projects/p2/programme-baseline", [&bodies](const FakeRequest& request) {
    bodies.push_back(Json::parse(request.body));
    return FakeResponse{.status = 200, .body = projectJson("p2", "2025-03-02T00:00:00Z").dump()};
  });
  // Late evening and early morning local moments: only their local calendar dates travel.
  const auto commencement = tessarel::DateTime::local(2025, 3, 1, 23, 30);
  // 00:15 on 30 June at +10 is 14:15 UTC on 29 June, so converting to UTC first would send
  // 2025-06-29. The commencement at 23:30 on 1 March is 13:30 UTC on the same day and would not
  // reveal that mistake.
  const auto completion = tessarel::DateTime::local(2025, 6, 30, 0, 15);
  // The conflict must come out of the call as an ApiError whose code carries the HTTP status, and
  // the held project must stay without the date.
  const auto conflict = tessarel::test::failureOf<tessarel::ApiError>(
      notifier().updateProgrammeBaseline(held("p1"), commencement, completion));
  EXPECT_EQ(conflict.code(), "HTTP_409");
  EXPECT_FALSE(held("p1")->commencementDate);
  (void)tessarel::test::runUntilComplete(notifier().updateProgrammeBaseline(held("p2"), commencement, completion));
  // The version is the project's updatedAt, sent in UTC with milliseconds even though the local
  // zone is +10. p2 was loaded without a date, so its body has no expectedUpdatedAt key.
  EXPECT_EQ(bodies, Json::parse(R"([
    {"commencementDate": "2025-03-01", "contractCompletionDate": "2025-06-30",
     "expectedUpdatedAt": "2025-03-01T02:05:00.000Z"},
    {"commencementDate": "2025-03-01", "contractCompletionDate": "2025-06-30"}])"));
  // The reply dates p2 to 2 March, newer than p1 on 1 March, yet p2 stays second: a write replaces
  // the project where it stands and does not sort again.
  EXPECT_EQ(heldIds(), (std::vector<std::string>{"p1", "p2"}));
}

TEST_F(ProjectNotifierTest, AFailedFetchIsTheErrorStateAndRefreshPassesThroughLoading) {
  (void)loadedIds();
  // Set after the first load, so the list is held as data when the refresh fails.
  backend_.respond("GET", "/go-api/pm/projects", 404, R"({"message": "gone"})");
  std::vector<std::string> states;
  using Value = tessarel::platform::AsyncValue<Projects>;
  auto listening = container_.listen(projectProvider, [&states](const Value*, const Value& next) {
    // Loading is tested first, so a state that is loading and also carries an error is recorded as
    // "loading".
    states.push_back(next.isLoading() ? "loading" : next.hasError() ? "error" : "data");
  });
  tessarel::test::runUntilComplete(notifier().refresh());
  // The listener joined after the first load, so these are the changes of the refresh alone. The
  // failure ends up in the provider's state.
  EXPECT_EQ(states, (std::vector<std::string>{"loading", "error"}));
}

}  // namespace
}  // namespace cadix::project_notifier_test
