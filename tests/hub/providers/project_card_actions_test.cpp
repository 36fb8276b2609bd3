/*
 * Runs the star, archive, unarchive and delete actions of a project card, along with the menu's
 * role check and the delete question, against a fake backend. The action tests register replies,
 * fetch a project by loading projectProvider, and hand it with the container to an action. They
 * then compare the returned outcome with the requests the backend recorded, the log, or the list
 * the provider holds afterwards. A reply has to be registered before the action that needs it
 * runs.
 */
#include "hub/providers/project_card_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/providers/project_notifier.h"
#include "shared/src/models/assessment.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/run_loop.h"

namespace cadix::project_card_actions_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runUntilComplete;

constexpr const char* kName = "Storm repairs \u2014 14 Kurrajong St, North Parramatta";

class ProjectCardActionsTest : public tessarel::test::SignedInBackendTest {
 protected:
  ProjectCardActionsTest() {
    // The handler dumps `listed` when a request arrives, not when the route is set up. It is
    // declared further down but is initialised before this constructor body runs.
    backend_.on("GET", "/go-api/pm/projects",
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = listed.dump()}; });
    backend_.respond("GET", "/go-api/pm/attention", 200, R"({"contractVersion": 1, "items": []})");
    tessarel::test::useTelemetryInThisTest("test");
  }

  // Waits for the provider's list, so the first call in a test triggers the load. An unknown id
  // gives null, and the delete question test dereferences the result directly, so ids passed here
  // must be in `listed`.
  ProjectCardProject loaded(const std::string& id) {
    for (const auto& project : runUntilComplete(container_.future(projectProvider))) {
      if (project->id == id) return project;
    }
    return nullptr;
  }
  // Searches from the newest request back, so a repeated call is judged by its last body. An empty
  // body gives a null value, while no matching request gives the string "not sent", which cannot
  // equal an expected object.
  Json lastBody(const std::string& method, const std::string& path) const {
    for (auto it = backend_.requests().rbegin(); it != backend_.requests().rend(); ++it) {
      if (it->method == method && it->path == path) return it->body.empty() ? Json() : Json::parse(it->body);
    }
    return Json("not sent");
  }
  std::size_t errorsLogged(const std::string& text) const {
    return tessarel::test::matchingLogRecords({.level = "error", .holds = {text}}).size();
  }

  // The second project has no name and is already starred and archived, which makes it the input
  // for unstarring, unarchiving and the texts used when a name is missing.
  Json listed = Json::array({{{"id", "prj-3001"}, {"name", kName}, {"status", "IN_PROGRESS"}},
                             {{"id", "prj-3002"}, {"starred", true}, {"status", "ARCHIVED"}}});
};

// The project's own flag picks the method: prj-3001 has no "starred" key and gets PUT, prj-3002
// has true and gets DELETE. Success is an outcome equal to a default one.
TEST_F(ProjectCardActionsTest, TheStarIsPutWhenNotStarredAndDeletedWhenStarredAndTheListTakesTheAnswer) {
  backend_.respond("PUT", "/go-api/pm/projects/prj-3001/star", 200,
                   R"({"id": "prj-3001", "name": "Starred", "starred": true})");
  backend_.respond("DELETE", "/go-api/pm/projects/prj-3002/star", 200, R"({"id": "prj-3002", "starred": false})");
  EXPECT_EQ(runUntilComplete(toggleProjectCardStar(container_, loaded("prj-3001"))), ProjectCardOutcome{});
  EXPECT_EQ(runUntilComplete(toggleProjectCardStar(container_, loaded("prj-3002"))), ProjectCardOutcome{});
  EXPECT_EQ(backend_.requestCount("PUT", "/go-api/pm/projects/prj-3001/star"), 1u);
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/pm/projects/prj-3002/star"), 1u);
  // `listed` still holds the old flags, so the new ones below can only come from the replies to
  // the two writes.
  const auto& held = *container_.read(projectProvider).value();
  // Without this check an empty list would pass, because the loop would compare nothing.
  ASSERT_EQ(held.size(), 2u);
  for (const auto& project : held) {
    if (project->id == "prj-3001") EXPECT_EQ(project->starred, true);
    if (project->id == "prj-3002") EXPECT_EQ(project->starred, false);
  }
}

TEST_F(ProjectCardActionsTest, ArchiveAndUnarchiveSendTheStatusAndNameTheProjectQuoted) {
  backend_.respond("PUT", "/go-api/pm/projects/prj-3001", 200, R"({"id": "prj-3001", "status": "ARCHIVED"})");
  backend_.respond("PUT", "/go-api/pm/projects/prj-3002", 200, R"({"id": "prj-3002", "status": "NOT_STARTED"})");
  // The reply carries no name, yet the text must hold kName, so the name cannot be taken from the
  // reply.
  EXPECT_EQ(runUntilComplete(archiveProjectCard(container_, loaded("prj-3001"))),
            ProjectCardOutcome{.text = std::string("Archived \"") + kName + "\""});
  EXPECT_EQ(lastBody("PUT", "/go-api/pm/projects/prj-3001"), Json::parse(R"({"status": "ARCHIVED"})"));
  // A project without a name appears as the word "project" inside the quotes.
  EXPECT_EQ(runUntilComplete(unarchiveProjectCard(container_, loaded("prj-3002"))),
            ProjectCardOutcome{.text = "Unarchived \"project\""});
  EXPECT_EQ(lastBody("PUT", "/go-api/pm/projects/prj-3002"), Json::parse(R"({"status": "NOT_STARTED"})"));
}

TEST_F(ProjectCardActionsTest, DeletingRemovesTheProjectFromTheList) {
  // A 204 has no body, so the action must succeed with no JSON to parse.
  backend_.respond("DELETE", "/go-api/pm/projects/prj-3002", 204, "");
  EXPECT_EQ(runUntilComplete(deleteProjectCard(container_, loaded("prj-3002"))),
            ProjectCardOutcome{.text = "Deleted \"project\""});
  // Stops the test on a wrong size, since front() on an empty list is undefined.
  ASSERT_EQ(container_.read(projectProvider).value()->size(), 1u);
  EXPECT_EQ(container_.read(projectProvider).value()->front()->id, "prj-3001");
}

TEST_F(ProjectCardActionsTest, EveryFailureIsLoggedAndShownWithItsOwnPrefixAndTheListKeepsItsRecord) {
  // Refuses both methods on both paths, which covers the request of each action in the table.
  for (const char* path : {"/go-api/pm/projects/prj-3001", "/go-api/pm/projects/prj-3001/star"}) {
    for (const char* method : {"PUT", "DELETE"}) backend_.respond(method, path, 403, R"({"message": "Forbidden"})");
  }
  // The four actions share one signature, so plain function pointers let a single loop run them.
  struct Case {
    const char* prefix;
    tessarel::platform::Future<ProjectCardOutcome> (*action)(tessarel::platform::ProviderContainer&,
                                                             ProjectCardProject);
  };
  for (const Case& row :
       {Case{"Failed to update star: ", toggleProjectCardStar}, Case{"Failed to archive project: ", archiveProjectCard},
        Case{"Failed to unarchive project: ", unarchiveProjectCard},
        Case{"Failed to delete project: ", deleteProjectCard}}) {
    const ProjectCardOutcome outcome = runUntilComplete(row.action(container_, loaded("prj-3001")));
    EXPECT_TRUE(outcome.failed) << row.prefix;
    EXPECT_TRUE(outcome.text.starts_with(row.prefix)) << outcome.text;
    EXPECT_GT(outcome.text.size(), std::string(row.prefix).size()) << "the error's text follows";
    // Records of earlier rows do not disturb the count, because no prefix contains another:
    // "Failed to archive" does not occur in "Failed to unarchive".
    EXPECT_EQ(errorsLogged(row.prefix), 1u) << row.prefix;
  }
  EXPECT_EQ(container_.read(projectProvider).value()->size(), 2u);
}

TEST_F(ProjectCardActionsTest, OnlyTheFirstRoleEntryOfTheUserDecidesWhetherTheMenuShows) {
  // Keeps the entries in the order given, which matters because the first entry of the user
  // decides.
  const auto roles = [](std::vector<std::pair<std::string, std::string>> entries) {
    Json list = Json::array();
    for (const auto& [user, role] : entries) list.push_back({{"id", "r"}, {"user", {{"id", user}}}, {"role", role}});
    return tessarel::Assessment::fromJson({{"id", "p"}, {"userRoles", list}});
  };
  struct Case {
    const char* shows;
    tessarel::Assessment project;
    std::optional<std::string> user;
    bool manages;
  };
  // OWNER, ADMIN and MANAGER open the menu. With u2 USER then u1 MANAGER, the entry of u2 is
  // passed over and u1 manages; with u1 USER then u1 OWNER, the search ends at USER and the answer
  // is false.
  const std::vector<Case> cases = {
      {"owner", roles({{"u1", "OWNER"}}), "u1", true},
      {"admin", roles({{"u1", "ADMIN"}}), "u1", true},
      {"manager after another user's entry", roles({{"u2", "USER"}, {"u1", "MANAGER"}}), "u1", true},
      {"editor", roles({{"u1", "EDITOR"}}), "u1", false},
      {"user", roles({{"u1", "USER"}}), "u1", false},
      {"viewer", roles({{"u1", "VIEWER"}}), "u1", false},
      {"guest", roles({{"u1", "GUEST"}}), "u1", false},
      {"a later owner entry does not count", roles({{"u1", "USER"}, {"u1", "OWNER"}}), "u1", false},
      {"no entry of the user", roles({{"u2", "OWNER"}}), "u1", false},
      {"nobody signed in", roles({{"u1", "OWNER"}}), std::nullopt, false},
  };
  for (const Case& row : cases) EXPECT_EQ(projectCardCanManage(row.project, row.user), row.manages) << row.shows;
}

// The fallback here is "Unnamed Project", unlike the "project" used in the outcome texts, so the
// two cannot share one default.
TEST_F(ProjectCardActionsTest, TheDeleteQuestionNamesTheProjectOrAnUnnamedOne) {
  EXPECT_EQ(projectCardDeleteQuestion(*loaded("prj-3001")),
            std::string("This will delete \"") + kName + "\" and all of its tasks. This action cannot be undone.");
  EXPECT_EQ(projectCardDeleteQuestion(*loaded("prj-3002")),
            "This will delete \"Unnamed Project\" and all of its tasks. This action cannot be undone.");
}

}  // namespace
}  // namespace cadix::project_card_actions_test
