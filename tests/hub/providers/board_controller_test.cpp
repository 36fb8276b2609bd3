/*
 * Checks what happens when a task is dropped on a board column or added to one, with a fake
 * backend that keeps the issues and applies each PUT to them. A move goes through the board
 * controller to the project's issue list, which shows the new status at once and puts the old one
 * back if the PUT fails. The tests read that list, the PUTs sent, the controller's notices and the
 * log. The issues must be loaded before the first move, because a drop starts from a record in the
 * list.
 */
#include "hub/providers/board_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/panel_request.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/utils/board_columns.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::board_controller_test {
namespace {

using tessarel::Json;
using tessarel::ProcessingStatus;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

constexpr const char* kIssuesPath = "/go-api/pm/projects/p1/issues";

// Project "p1" with the QUEUED task "q" and the NOT_STARTED task "n"; a PUT answers the stored issue with the change
// applied, or 500 while `failing`.
class BoardControllerTest : public tessarel::test::SignedInBackendTest {
 protected:
  BoardControllerTest() {
    tessarel::test::useTelemetryInThisTest();
    listed = Json::array({{{"id", "q"}, {"name", "Queued"}, {"lineItemType", "TASK"}, {"status", "QUEUED"}},
                          {{"id", "n"}, {"name", "Fresh"}, {"lineItemType", "TASK"}, {"status", "NOT_STARTED"}}});
    backend_.on("GET", kIssuesPath,
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = listed.dump()}; });
    // Merges the "set" part into the stored issue and answers with the whole record, so later
    // requests see earlier moves. `failing` is read at each request, so a test can turn it on
    // after setup.
    backend_.onPrefix("PUT", std::string(kIssuesPath) + "/", [this](const FakeRequest& request) {
      if (failing) return FakeResponse{.status = 500, .body = R"({"message": "storage down"})"};
      // The issue's id is what follows the last slash of the path.
      const std::string id = request.path.substr(request.path.rfind('/') + 1);
      for (Json& stored : listed) {
        if (stored["id"] == id) {
          stored.update(Json::parse(request.body)["set"]);
          return FakeResponse{.status = 200, .body = stored.dump()};
        }
      }
      return FakeResponse{.status = 404, .body = "{}"};
    });
    // Loaded before the controller is bound, so `held` finds both tasks from the first line of a
    // test.
    issues = tessarel::test::runUntilComplete(container_.future(issueProvider("p1")));
    controller.emplace(container_, boardControllerProvider("p1"));
    // Forgets the requests made by the loading above.
    backend_.clearRequests();
  }

  // The failures the board shown would toast.
  std::vector<std::string> toasts() {
    // Adds to what earlier calls collected, so a later call still returns the first notices.
    for (const ControllerNotice& notice : (*controller)->takeNotices()) shown.push_back(notice.text);
    return shown;
  }

  // The title must be one of the built columns, since the result of the search is dereferenced as
  // it is.
  const BoardColumn& column(const std::string& title) const {
    return *std::ranges::find(columns, title, &BoardColumn::title);
  }

  // Looks in the list as it stands now, so after a move it returns the current record. Null if the
  // list has no value or no such id.
  std::shared_ptr<tessarel::LineItem> held(const std::string& id) const {
    for (const auto& each : container_.read(issueProvider("p1")).value() ? *container_.read(issueProvider("p1")).value()
                                                                         : IssueNotifier::Issues{}) {
      if (each->id == id) return each;
    }
    return nullptr;
  }

  // The PUTs in the order sent, each as path, space and body.
  std::vector<std::string> puts() const {
    std::vector<std::string> sent;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == "PUT") sent.push_back(request.path + " " + request.body);
    }
    return sent;
  }

  Json listed;
  bool failing = false;
  IssueNotifier::Issues issues;
  std::vector<BoardColumn> columns = buildBoardColumns(tessarel::AppSemanticColors::light());
  std::vector<std::string> shown;
  // Optional for two reasons: it can be bound only once the backend answers are set up, and a test
  // can reset it to act as a board that went away.
  std::optional<test::BoundMember<BoardController>> controller;
};

// The rows run in order on the same two tasks and build on each other. The first drop of "q" on
// Review sends UNDER_REVIEW; the second finds the task already there and sends nothing. "n" is
// moved to Today and from there to Closed, whose first status is CANCELLED.
TEST_F(BoardControllerTest, ADropWritesTheColumnsFirstStatusAndARefusedOneSendsNothing) {
  const struct {
    const char* id;
    const char* column;
    std::vector<std::string> sent;
  } cases[] = {
      {"n", "Backlog", {}},
      {"q", "In Progress", {}},
      {"q", "Review", {"/go-api/pm/projects/p1/issues/q {\"set\":{\"status\":\"UNDER_REVIEW\"}}"}},
      {"q", "Review", {}},
      {"n", "Today", {"/go-api/pm/projects/p1/issues/n {\"set\":{\"status\":\"TODAY_ACTIVE\"}}"}},
      {"n", "Closed", {"/go-api/pm/projects/p1/issues/n {\"set\":{\"status\":\"CANCELLED\"}}"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " on " + c.column);
    backend_.clearRequests();
    // The task is looked up again for each row, so the move starts from the status the row before
    // left.
    tessarel::test::runUntilComplete((*controller)->moveIssue(held(c.id), column(c.column)));
    EXPECT_EQ(puts(), c.sent);
  }
  EXPECT_EQ(held("q")->status, ProcessingStatus::underReview) << "the list holds the answer";
  EXPECT_EQ(held("n")->status, ProcessingStatus::cancelled);
  EXPECT_TRUE(toasts().empty());
}

TEST_F(BoardControllerTest, ARefusedMovePutsTheOldStatusBackLogsItAndSaysWhy) {
  failing = true;
  // Keeps the record from before the move, to show later that the list swapped in another record
  // and did not edit this one.
  const auto task = held("q");
  auto moving = (*controller)->moveIssue(task, column("Done"));
  EXPECT_EQ(held("q")->status, ProcessingStatus::succeeded) << "shown before the answer";
  tessarel::test::runUntilComplete(std::move(moving));
  EXPECT_EQ(held("q")->status, ProcessingStatus::queued);
  EXPECT_EQ(task->status, ProcessingStatus::queued) << "the record shown before is never changed in place";
  const std::vector<std::string> said = toasts();
  ASSERT_EQ(said.size(), 1u);
  const std::string prefix = "Failed to move task: ";
  ASSERT_EQ(said[0].rfind(prefix, 0), 0u) << said[0];
  // The rest of the toast is the error text. The log line must end in the same text, so the test
  // ties the two together without fixing the wording.
  const std::string error = said[0].substr(prefix.size());
  EXPECT_FALSE(error.empty());
  const auto& logged = tessarel::test::bufferedLogMessages();
  EXPECT_NE(std::ranges::find(logged, "Failed to move task q to SUCCEEDED: " + error), logged.end());
}

TEST_F(BoardControllerTest, AFailureAfterTheBoardWentIsLoggedAndGoesWithTheController) {
  failing = true;
  auto moving = (*controller)->moveIssue(held("q"), column("Done"));
  // Ends the only binding while the PUT is still running.
  controller.reset();
  // Gives the container its chance to drop the unbound controller; only then does the check below
  // prove that the move holds it.
  tessarel::test::pumpEvents();
  EXPECT_TRUE(container_.exists(boardControllerProvider("p1"))) << "held while the move runs";
  tessarel::test::runUntilComplete(std::move(moving));
  // The old status comes back even with no board bound, as the issue list outlives the controller.
  EXPECT_EQ(held("q")->status, ProcessingStatus::queued);
  // Waits on the loop because the controller may be dropped some turns after the move ends.
  EXPECT_TRUE(tessarel::test::runLoopUntil([this] { return !container_.exists(boardControllerProvider("p1")); }))
      << "its unseen failure goes with it";
}

TEST_F(BoardControllerTest, AddingToAColumnOpensTheCaptureSheetWithItsFirstStatus) {
  (*controller)->addTask(column("Review"));
  const PanelStack& stack = container_.read(panelControllerProvider);
  ASSERT_TRUE(stack.sheet);
  // The stack holds the sheet by a base type; the cast gives null if another kind of sheet was
  // opened.
  auto* sheet = dynamic_cast<const CaptureSheet*>(stack.sheet.get());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->projectId, "p1");
  EXPECT_EQ(sheet->parentId, "");
  EXPECT_EQ(sheet->day, "");
  EXPECT_EQ(sheet->status, "UNDER_REVIEW");
  (*controller)->addTask(column("Closed"));
  // Read from the container again, since the second call puts a new sheet in place of the first.
  EXPECT_EQ(dynamic_cast<const CaptureSheet*>(container_.read(panelControllerProvider).sheet.get())->status,
            "CANCELLED");
}

}  // namespace
}  // namespace cadix::board_controller_test
