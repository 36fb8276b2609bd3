/*
 * Drives an issue detail controller against a fake backend and checks the PUT bodies it sends, the
 * issue it then shows and the notices it raises. The fixture keeps one stored issue that the PUT
 * handler edits and the detail GET serves, so a later read or write sees what earlier writes left.
 * The project's issue list and the detail are loaded before the controller is built, and the
 * request log is emptied afterwards, so a test sees only its own traffic. Most checks compare
 * bodies as exact text, so key order and omitted keys count as well as values.
 */
#include "hub/providers/issue_detail_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::issue_detail_controller_test {
namespace {

using tessarel::Json;
using tessarel::LineItemType;
using tessarel::ProcessingStatus;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runUntilComplete;
using Users = IssueDetailController::Users;

// Both paths name the same issue, directly or through its project. The fixture answers PUT on
// either, so the tests do not depend on which route a write takes.
constexpr const char* kDetailPath = "/go-api/pm/issues/t";
constexpr const char* kProjectPath = "/go-api/pm/projects/p1/issues/t";

// Builds a person with an id and nothing else, which is enough for the assignee cases because the
// expected bodies name people by id alone.
std::shared_ptr<tessarel::User> user(const std::string& id) { return std::make_shared<tessarel::User>(id); }

// Task "t" of project "p1" (status BACKLOG, priority HIGH, assigned to u1 and u2, depending on "d"), under story "S";
// the project lists "S", "t", "d", "c" (a child of "t") and "x". A PUT answers the stored issue with the change
// applied, as the backend does, or 500 while `failing`.
class IssueDetailControllerTest : public tessarel::test::SignedInBackendTest {
 protected:
  // The order matters: handlers first, then the two loads, then the controller, then the emptied
  // log. Without the loads the controller would start with no issue to compare a pick with, and
  // without the clearing the loading GETs would satisfy the test that waits for a refetch.
  IssueDetailControllerTest() {
    stored = {{"id", "t"},
              {"name", "Fit downpipes"},
              {"lineItemType", "TASK"},
              {"status", "BACKLOG"},
              {"priority", "HIGH"},
              {"parentLineItem", {{"id", "S"}, {"lineItemType", "STORY"}}},
              {"assignedUser", Json::array({{{"id", "u1"}}, {{"id", "u2"}}})},
              {"dependencyLineItems", Json::array({{{"id", "d"}, {"name", "Order pipe"}}})}};
    // The list is copied into its handler, so it stays as written here whatever a PUT does to the
    // stored issue. Only "c" names a parent, which makes it a child of the open issue.
    const Json listed = Json::array({{{"id", "S"}, {"lineItemType", "STORY"}},
                                     {{"id", "t"}},
                                     {{"id", "d"}},
                                     {{"id", "c"}, {"parentLineItem", {{"id", "t"}}}},
                                     {{"id", "x"}, {"lineItemType", "BUG"}}});
    backend_.on("GET", "/go-api/pm/projects/p1/issues",
                [listed](const FakeRequest&) { return FakeResponse{.status = 200, .body = listed.dump()}; });
    // Reads the stored issue at the time of each request, so a fetch after a write returns the
    // changed record and not the one the test began with.
    backend_.on("GET", kDetailPath,
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = stored.dump()}; });
    for (const char* path : {kDetailPath, kProjectPath})
      backend_.on("PUT", path, [this](const FakeRequest& request) {
        // Answers before touching the stored issue, so a failed write leaves the backend's record
        // exactly as it was.
        if (failing) return FakeResponse{.status = 500, .body = R"({"message": "storage down"})"};
        Json body = Json::parse(request.body);
        // Removals are applied before additions. A body without a "remove" key yields null here,
        // and iterating over null runs no rounds, so the plain "set" bodies pass through this loop
        // untouched.
        for (const auto& [key, value] : body["remove"].items()) {
          if (key == "dependencyLineItems") {
            Json kept = Json::array();
            for (const Json& entry : stored[key]) {
              // Drops the entry whose id matches the first one in the removal: with "d" and "x"
              // stored, removing [{"id":"d"}] keeps "x". Only that first entry is looked at, so
              // this handler serves removals of one dependency at a time.
              if (entry["id"] != value[0]["id"]) kept.push_back(entry);
            }
            stored[key] = kept;
          } else if (key != "assignedUser") {
            stored.erase(key);
          }
        }
        for (const auto& [key, value] : body["set"].items()) {
          if (key == "dependencyLineItems") {
            // The list is extended, not replaced: with "d" stored, setting [{"id":"x"}] leaves "d"
            // and "x". Assignees are skipped in both loops, so an answer still names u1 and u2
            // even after u3 was sent.
            stored[key].push_back(value[0]);
          } else if (key != "assignedUser") {
            stored[key] = value;
          }
        }
        return FakeResponse{.status = 200, .body = stored.dump()};
      });
    (void)runUntilComplete(container_.future(issueProvider("p1")));
    (void)runUntilComplete(container_.future(issueDetailProvider("t")));
    // Notices are drained into the fixture's own list whenever the callback runs, so their texts
    // outlive the controller and can be checked after it is gone.
    controller.emplace(container_, issueDetailControllerProvider(ProjectIssueKey{"p1", "t"}),
                       [this](IssueDetailController& detail) {
                         for (const ControllerNotice& notice : detail.takeNotices()) toasts.push_back(notice.text);
                       });
    backend_.clearRequests();
  }

  // The bodies sent for "t", on either path.
  std::vector<std::string> sent(const std::string& method) const {
    // Collects bodies in the order the requests arrived. A GET of the detail counts too, since it
    // shares the path, while the project's issue list has a different path and is left out.
    std::vector<std::string> bodies;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == method && (request.path == kDetailPath || request.path == kProjectPath)) {
        bodies.push_back(request.body);
      }
    }
    return bodies;
  }
  std::vector<std::string> dependencyIds() const {
    std::vector<std::string> ids;
    for (const auto& dependency : (*controller)->issue()->dependencyLineItems)
      ids.push_back(dependency->id.value_or(""));
    return ids;
  }

  Json stored;
  bool failing = false;
  std::vector<std::string> toasts;
  // Declared last, so it is destroyed first: its callback writes to the toast list, which must
  // still exist then. Being optional, it can also be ended in the middle of a test.
  std::optional<test::BoundMember<IssueDetailController>> controller;
};

// The cases share one controller and run in order, each starting from what the previous one left.
// "No priority for an issue without one" sends nothing only because the case before it cleared
// HIGH, so moving a row can change what the rows after it should expect.
TEST_F(IssueDetailControllerTest, EachPickSendsItsOwnUpdateAndTheCurrentValueNothing) {
  using Edit = std::function<tessarel::platform::Future<void>(IssueDetailController&)>;
  // An empty list means that no request may go out. A change that removes nothing leaves out the
  // "remove" key, whereas a pure removal still carries an empty "set"; a cleared priority also
  // names the value it had.
  const struct {
    const char* label;
    Edit edit;
    std::vector<std::string> sent;
  } cases[] = {
      {"the current status", [](auto& c) { return c.setStatus(ProcessingStatus::backlog); }, {}},
      {"a status",
       [](auto& c) { return c.setStatus(ProcessingStatus::succeeded); },
       {R"({"set":{"status":"SUCCEEDED"}})"}},
      {"the current type", [](auto& c) { return c.setType(LineItemType::fromString("TASK")); }, {}},
      {"a type",
       [](auto& c) { return c.setType(LineItemType::fromString("BUG")); },
       {R"({"set":{"lineItemType":"BUG"}})"}},
      {"the current priority", [](auto& c) { return c.setPriority("HIGH"); }, {}},
      {"a cleared priority",
       [](auto& c) { return c.setPriority(std::nullopt); },
       {R"({"set":{},"remove":{"priority":"HIGH"}})"}},
      {"no priority for an issue without one", [](auto& c) { return c.setPriority(std::nullopt); }, {}},
      {"a priority", [](auto& c) { return c.setPriority("LOW"); }, {R"({"set":{"priority":"LOW"}})"}},
      {"the same people reordered",
       [](auto& c) {
         // The stored order is u1, u2. Swapping them sends nothing, so assignees are compared
         // without regard to order.
         return c.setAssignees(Users{user("u2"), user("u1")});
       },
       {}},
      {"one more person",
       [](auto& c) {
         // Only the added person goes out: u1 and u2 are already assigned, so the body holds u3
         // alone and not the full list of three.
         return c.setAssignees(Users{user("u1"), user("u2"), user("u3")});
       },
       {R"({"set":{"assignedUser":[{"id":"u3"}]}})"}},
      {"no date change", [](auto& c) { return c.saveDates(Json::object(), Json::object()); }, {}},
      {"a cleared start",
       [](auto& c) {
         // The two arguments go into the body as they are, the first under "set" and the second
         // under "remove", so one request can move the end date and clear the start date.
         return c.saveDates(Json{{"timeEnd", "2026-05-01T00:00:00.000Z"}}, Json{{"timeStart", true}});
       },
       {R"({"set":{"timeEnd":"2026-05-01T00:00:00.000Z"},"remove":{"timeStart":true}})"}},
  };
  for (const auto& c : cases) {
    backend_.clearRequests();
    runUntilComplete(c.edit(**controller));
    EXPECT_EQ(sent("PUT"), c.sent) << c.label;
  }
  // The expected values come from the full record the backend answered: SUCCEEDED from the second
  // case, and LOW from the priority set after the clearing.
  EXPECT_EQ((*controller)->issue()->status, ProcessingStatus::succeeded) << "the answer is the shown issue";
  EXPECT_EQ((*controller)->issue()->priority, "LOW");
  EXPECT_TRUE(toasts.empty());
}

// Unlike a status or type pick, a name equal to the stored one is still written once its outer
// spaces are gone. A blank name reports success without a request, so a caller cannot take true as
// proof of a write.
TEST_F(IssueDetailControllerTest, ANameIsSentTrimmedEvenWhenUnchangedAndABlankOneNotAtAll) {
  EXPECT_TRUE(runUntilComplete((*controller)->saveName("   ")));
  EXPECT_TRUE(sent("PUT").empty());
  EXPECT_TRUE(runUntilComplete((*controller)->saveName("  Fit downpipes ")));
  EXPECT_EQ(sent("PUT"), std::vector<std::string>{R"({"set":{"name":"Fit downpipes"}})"});
}

// Three writes fail in turn and each adds one notice. The assignees are the special case, as the
// new choice shows before the answer arrives and has to be undone: u1 and u2 become u3 alone, then
// u1 and u2 again.
TEST_F(IssueDetailControllerTest, AFailedWriteIsShownAndLeavesTheStoredIssueAndPutsTheAssigneesBack) {
  failing = true;
  EXPECT_FALSE(runUntilComplete((*controller)->saveName("New name")));
  runUntilComplete((*controller)->setStatus(ProcessingStatus::succeeded));
  auto assigning = (*controller)->setAssignees(Users{user("u3")});
  // Must be read before the future is run to its end, because the failure restores the two stored
  // people.
  EXPECT_EQ((*controller)->issue()->assignedUser.size(), 1u) << "the picked people show at once";
  runUntilComplete(std::move(assigning));
  ASSERT_EQ((*controller)->issue()->assignedUser.size(), 2u);
  EXPECT_EQ((*controller)->issue()->assignedUser[0]->id, "u1");
  EXPECT_EQ((*controller)->issue()->name, "Fit downpipes");
  EXPECT_EQ((*controller)->issue()->status, ProcessingStatus::backlog);
  ASSERT_EQ(toasts.size(), 3u);
  // A match at position 0 makes this a check of the prefix only, so the wording after it is free
  // to change.
  for (const std::string& toast : toasts) EXPECT_EQ(toast.rfind("Failed to update task: ", 0), 0u) << toast;
}

// From S, t, d, c and x the open issue "t" and its dependency "d" drop out, and the rest keep the
// order of the list. Being the parent or a child of the open issue does not exclude a candidate.
TEST_F(IssueDetailControllerTest, ThePickerOffersEveryOtherIssueButTheOpenOneAndItsDependencies) {
  std::vector<std::string> ids;
  for (const auto& candidate : (*controller)->dependencyCandidates()) ids.push_back(candidate->id.value_or(""));
  EXPECT_EQ(ids, (std::vector<std::string>{"S", "c", "x"})) << "parent, child and a bug stay";

  test::BoundMember<IssueDetailController> unloaded(container_,
                                                    issueDetailControllerProvider(ProjectIssueKey{"p-unloaded", "t"}));
  EXPECT_TRUE(unloaded->dependencyCandidates().empty()) << "a project list not loaded offers nothing";
}

// The candidates are taken once, before any write, and reused at the end: the last is "x" and the
// first is "S". Each request names only the dependency that changes, never the resulting list.
TEST_F(IssueDetailControllerTest, DependenciesAreAddedAndRemovedAsOneIdListAndAFailureChangesNothing) {
  auto candidates = (*controller)->dependencyCandidates();
  runUntilComplete((*controller)->addDependency(candidates.back()));
  EXPECT_EQ(sent("PUT"), std::vector<std::string>{R"({"set":{"dependencyLineItems":[{"id":"x"}]}})"});
  EXPECT_EQ(dependencyIds(), (std::vector<std::string>{"d", "x"}));
  // Waits for both a logged GET and a finished load. Checking the loading state alone could pass
  // before the refetch had even started.
  EXPECT_TRUE(tessarel::test::runLoopUntil([this] {
    return !sent("GET").empty() && !container_.read(issueDetailProvider("t")).isLoading();
  })) << "the detail fetches again";

  backend_.clearRequests();
  runUntilComplete((*controller)->removeDependency("d"));
  EXPECT_EQ(sent("PUT"), std::vector<std::string>{R"({"set":{},"remove":{"dependencyLineItems":[{"id":"d"}]}})"});
  EXPECT_EQ(dependencyIds(), std::vector<std::string>{"x"});
  // Lets the reload caused by the removal finish first, so the ids remembered below come from a
  // settled record and a late answer cannot alter them.
  ASSERT_TRUE(tessarel::test::runLoopUntil([this] { return !container_.read(issueDetailProvider("t")).isLoading(); }));

  failing = true;
  const std::vector<std::string> before = dependencyIds();
  runUntilComplete((*controller)->addDependency(candidates.front()));
  // At this point "x" is the only dependency left, so the failing add of "S" and the failing
  // removal of "x" must both leave that single entry, with one notice each.
  runUntilComplete((*controller)->removeDependency(before.front()));
  EXPECT_EQ(dependencyIds(), before);
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(toasts[0].rfind("Failed to add dependency: ", 0), 0u) << toasts[0];
  EXPECT_EQ(toasts[1].rfind("Failed to remove dependency: ", 0), 0u) << toasts[1];
}

// The controller is destroyed while its write is still running. The future has to complete all the
// same, and the failure it meets must not reach the notice list.
TEST_F(IssueDetailControllerTest, NothingIsShownOnceTheControllerWent) {
  failing = true;
  auto writing = (*controller)->setStatus(ProcessingStatus::succeeded);
  controller.reset();
  runUntilComplete(std::move(writing));
  EXPECT_TRUE(toasts.empty());
}

// Calls two plain functions that rebuild a description from its stored text. Each replaces its own
// part and keeps the other: one rewrites the goal inside the metadata block, the other the text in
// front of it.
TEST_F(IssueDetailControllerTest, TheSprintGoalKeepsEveryOtherMetadataFieldAndTheVisibleTextKeepsTheBlock) {
  // The goal is trimmed, and a blank one drops its key but leaves an empty block behind. In the
  // last row the new key lands between "userStoryAs" and "epicGoal", so the block is written in a
  // fixed field order and not by appending.
  const struct {
    const char* label;
    std::optional<std::string> stored;
    const char* goal;
    const char* sent;
  } goals[] = {
      {"no description", std::nullopt, " Ship it ", "<!-- cadix-meta\n{\"sprintGoal\":\"Ship it\"}\ncadix-meta -->"},
      {"a blank goal removes it", "Text\n<!-- cadix-meta\n{\"sprintGoal\":\"Old\"}\ncadix-meta -->", "  ",
       "Text\n<!-- cadix-meta\n{}\ncadix-meta -->"},
      {"bug, story and epic fields stay",
       "Text\n<!-- cadix-meta\n{\"severity\":\"MAJOR\",\"userStoryAs\":\"a roofer\",\"epicGoal\":\"Dry\","
       "\"epicColorArgb\":42}\ncadix-meta -->",
       "Goal",
       "Text\n<!-- cadix-meta\n{\"severity\":\"MAJOR\",\"userStoryAs\":\"a roofer\",\"sprintGoal\":\"Goal\","
       "\"epicGoal\":\"Dry\",\"epicColorArgb\":42}\ncadix-meta -->"},
  };
  for (const auto& c : goals) EXPECT_EQ(descriptionWithSprintGoal(c.stored, c.goal), c.sent) << c.label;
  // The text is trimmed too, and a newline separates it from the block only when some text
  // remains. A description without a block gains an empty one.
  const struct {
    const char* label;
    std::optional<std::string> stored;
    const char* text;
    const char* sent;
  } texts[] = {
      {"no block gets the empty one", "Old text", " New text ", "New text\n<!-- cadix-meta\n{}\ncadix-meta -->"},
      {"the block stays", "Old\n<!-- cadix-meta\n{\"sprintGoal\":\"G\"}\ncadix-meta -->", "New",
       "New\n<!-- cadix-meta\n{\"sprintGoal\":\"G\"}\ncadix-meta -->"},
      {"an emptied text keeps the block alone", "Old", "", "<!-- cadix-meta\n{}\ncadix-meta -->"},
  };
  for (const auto& c : texts) EXPECT_EQ(descriptionWithVisibleText(c.stored, c.text), c.sent) << c.label;
}

// Both saves start before either has finished. Had the second body been built from the record as
// it was at the call, which has no description, it would hold the goal's block alone and wipe out
// "Gutters first".
TEST_F(IssueDetailControllerTest, AGoalSavedBehindADescriptionSaveCarriesTheNewText) {
  auto describing = (*controller)->saveVisibleDescription("Gutters first");
  auto aiming = (*controller)->saveSprintGoal("Dry roof");
  EXPECT_TRUE(runUntilComplete(std::move(describing)));
  EXPECT_TRUE(runUntilComplete(std::move(aiming)));
  const std::vector<std::string> bodies = sent("PUT");
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(Json::parse(bodies[0])["set"]["description"], "Gutters first\n<!-- cadix-meta\n{}\ncadix-meta -->");
  EXPECT_EQ(Json::parse(bodies[1])["set"]["description"],
            "Gutters first\n<!-- cadix-meta\n{\"sprintGoal\":\"Dry roof\"}\ncadix-meta -->")
      << "built from the record the first write left";
  failing = true;
  EXPECT_FALSE(runUntilComplete((*controller)->saveSprintGoal("Other")));
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].rfind("Failed to update task: ", 0), 0u) << toasts[0];
}

// Follows one section through a held save, then another through typing during a save, a failure
// and a cancel. A section closes when its save succeeds and its draft still equals the text that
// was sent.
TEST_F(IssueDetailControllerTest, AnOpenSectionKeepsItsTextAndASaveClosesItUnlessMoreWasTypedMeanwhile) {
  using Section = IssueDetailController::Section;
  IssueDetailController& detail = **controller;
  detail.startEditing(Section::name);
  EXPECT_TRUE(detail.editing(Section::name));
  EXPECT_EQ(detail.draft(Section::name), "Fit downpipes") << "opened with the stored name";
  detail.type(Section::name, "Fit gutters");
  tessarel::test::FakeHold hold;
  // The answer is held back so that the test can act while the save is under way. The failing
  // branch has no hold and answers at once.
  backend_.on("PUT", kDetailPath, [this, &hold](const FakeRequest&) {
    if (failing) return FakeResponse{.status = 500, .body = R"({"message": "storage down"})"};
    return FakeResponse{.status = 200, .body = R"({"id": "t", "name": "Fit gutters"})", .hold = hold};
  });
  auto saving = detail.save(Section::name);
  EXPECT_TRUE(detail.saving());
  // Waits until the first request has reached the backend. Otherwise the count of one below could
  // be met before the first save had sent anything.
  ASSERT_TRUE(tessarel::test::runLoopUntil([&] { return hold.held() == 1; }));
  tessarel::test::runUntilComplete(detail.save(Section::name));
  EXPECT_EQ(sent("PUT").size(), 1u) << "a second save while the first runs sends nothing";
  hold.release();
  tessarel::test::runUntilComplete(std::move(saving));
  EXPECT_FALSE(detail.editing(Section::name)) << "written as typed: the section closes";

  detail.startEditing(Section::goal);
  detail.type(Section::goal, "Dry roof");
  auto aiming = detail.save(Section::goal);
  // "Dry roof" is on its way while the draft becomes "Dry roof by May". Closing the section on
  // success would throw away the last two words.
  detail.type(Section::goal, "Dry roof by May");
  tessarel::test::runUntilComplete(std::move(aiming));
  EXPECT_TRUE(detail.editing(Section::goal)) << "more was typed while it saved";
  EXPECT_EQ(detail.draft(Section::goal), "Dry roof by May");

  failing = true;
  // The draft does not change during this save, so the failure alone keeps the section open. It
  // then takes an explicit cancel to close it.
  tessarel::test::runUntilComplete(detail.save(Section::goal));
  EXPECT_TRUE(detail.editing(Section::goal));
  EXPECT_EQ(detail.draft(Section::goal), "Dry roof by May") << "a failure keeps the text";
  detail.cancelEditing(Section::goal);
  EXPECT_FALSE(detail.editing(Section::goal));
}

}  // namespace
}  // namespace cadix::issue_detail_controller_test
