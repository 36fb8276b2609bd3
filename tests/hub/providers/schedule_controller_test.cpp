/*
 * Drives the schedule controller against a fake task backend and checks how resequence proposals
 * are applied, rejected, stepped through and opened in panels. Tasks are loaded and the schedule
 * projection awaited before a controller is bound, so its proposals can be read straight away.
 * Applying one sends a PUT for the second task of the pair, and the outcome shows up in the
 * recorded requests, the log, the toast state and the next list of proposals. The tests steer the
 * backend through the fixture's tasks, statuses and hold, which must be set before the request
 * they are meant to affect.
 */
#include "hub/providers/schedule_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/panel_request.h"
#include "hub/providers/cadix_task_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "platform/state/async_value.h"
#include "shared/src/models/line_item.h"
#include "tests/hub/features/project_hub/schedule/schedule_backend_fixture.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::schedule_test {
namespace {

namespace test = tessarel::test;

// Keeps the order of the proposals, so comparing against a literal list checks the queue's order
// as well as its contents.
std::vector<std::string> keysOf(const std::vector<ResequenceConflict>& conflicts) {
  std::vector<std::string> keys;
  for (const ResequenceConflict& conflict : conflicts) keys.push_back(conflict.key());
  return keys;
}

// Adds the binding and the toast reading to the backend fixture. The callback drains the
// controller's pending toasts into the container, so a toast becomes visible to a test just as
// long as a binding is alive.
class ScheduleControllerTest : public ScheduleBackendTest {
 protected:
  // The section's controller, bound as the section binds it: its toasts go up.
  cadix::test::BoundMember<ScheduleController> bound() {
    return cadix::test::BoundMember<ScheduleController>(
        container_, scheduleControllerProvider("prj-3001"), [this](ScheduleController& schedule) {
          for (CadixToastEvent& shown : schedule.takeToasts()) {
            showCadixToast(container_, std::move(shown.title), std::move(shown.subtitle));
          }
        });
  }
  // Loads before binding, because proposals come from the finished projection. Tests that want the
  // loading state, or that reopen a section over data already loaded, call bound() directly.
  cadix::test::BoundMember<ScheduleController> controller() {
    loadTasks();
    (void)test::runUntilComplete(container_.future(cadixScheduleProjectionProvider("prj-3001")));
    return bound();
  }
  // Reads the provider afresh on each call, so calls before and after an action can give different
  // answers.
  const std::optional<CadixToastEvent>& toast() { return container_.read(cadixToastProvider); }
};

// A and B share a person and overlap, and so do A and C. Moving B clears the first pair and leaves
// the second for the user to decide.
TEST_F(ScheduleControllerTest, ApplyingMovesBothEndsOfTheSecondTaskInOnePutAndLeavesTheUnchainedRest) {
  auto schedule = controller();
  const std::vector<ResequenceConflict> offered = schedule->proposals();
  ASSERT_EQ(keysOf(offered), (std::vector<std::string>{"user-colleague:A:B", "user-colleague:A:C"}));
  // Taken after the initial load, so the later comparison counts just the fetch that follows the
  // move.
  const int gets = scheduleGets;

  test::runUntilComplete(schedule->apply(offered[0]));
  ASSERT_EQ(puts.size(), 1u) << "one request, and never for A";
  EXPECT_EQ(puts[0].id, "B");
  // The ends are written in UTC while the shift counts local days: 2026-03-04T19:00Z is already 5
  // Mar locally, which is the date the toast gives.
  EXPECT_EQ(puts[0].body.dump(),
            R"({"set":{"timeStart":"2026-03-04T19:00:00.000Z","timeEnd":"2026-03-07T04:00:00.000Z"}})")
      << "two calendar days on at the same local times";
  EXPECT_TRUE(test::lastLogRecordWith("Resequence applied: \"B\" moved 2 day(s)"));
  ASSERT_TRUE(toast().has_value());
  EXPECT_EQ(toast()->title, "Resequence set");
  EXPECT_EQ(toast()->subtitle, "\u2018B\u2019 moved to 05 Mar 2026");
  EXPECT_FALSE(schedule->applying("user-colleague:A:B"));
  (void)test::runUntilComplete(container_.future(cadixScheduleProjectionProvider("prj-3001")));
  // The projection is awaited first, since the fetch behind it may still be running when apply()
  // completes.
  EXPECT_EQ(scheduleGets, gets + 1) << "the programme is calculated again";

  const std::vector<ResequenceConflict> left = schedule->proposals();
  ASSERT_EQ(keysOf(left), (std::vector<std::string>{"user-colleague:A:C"}))
      << "C now meets B, but moves are not chained";
  EXPECT_EQ(left[0].shiftDays(), 1);
}

// The first PUT is held open at the backend, which gives the second press a reliable moment at
// which the move is still running.
TEST_F(ScheduleControllerTest, ASecondPressWhileTheMoveRunsSendsNothing) {
  auto schedule = controller();
  putHold = FakeHold();
  const ResequenceConflict first = schedule->proposals()[0];
  auto applying = schedule->apply(first);
  // The flag is up before the loop has run again, so a press arriving ahead of the request is
  // covered too.
  EXPECT_TRUE(schedule->applying(first.key()));
  // Waits until the PUT has really reached the backend. Without this the second press could be
  // tested before anything was sent.
  ASSERT_TRUE(test::runLoopUntil([this] { return putHold->held() == 1; }));
  // Completes while the first PUT is still held, which shows that the second call returns early
  // instead of queueing behind the first.
  test::runUntilComplete(schedule->apply(first));
  putHold->release();
  test::runUntilComplete(std::move(applying));
  EXPECT_EQ(puts.size(), 1u);
  EXPECT_FALSE(schedule->applying(first.key()));
}

TEST_F(ScheduleControllerTest, TheBodyHoldsOnlyTheEndsTheTaskHas) {
  // Each row removes one end of B and sets the other. B is due to start on 5 Mar, so an end on 4
  // Mar moves one day and a start on 3 Mar moves two: whichever end exists supplies the day the
  // shift is counted from.
  const struct Case {
    const char* what;
    const char* dropped;
    const char* kept;
    const char* at;
    const char* body;
  } cases[] = {
      {"an end only, on 4 Mar", "timeStart", "timeEnd", "2026-03-04T04:00:00.000Z",
       R"({"set":{"timeEnd":"2026-03-05T04:00:00.000Z"}})"},
      {"a start only, on 3 Mar", "timeEnd", "timeStart", "2026-03-02T19:00:00.000Z",
       R"({"set":{"timeStart":"2026-03-04T19:00:00.000Z"}})"},
  };
  for (const Case& c : cases) {
    // Rebuilt for each row, because the previous one erased a field from B.
    tasks = scheduleTasks();
    tasks[1].erase(c.dropped);
    tasks[1][c.kept] = c.at;
    puts.clear();
    // Drops the cached list so the edited task is fetched. Otherwise the second row would run on
    // the first row's data.
    container_.invalidate(issueProvider("prj-3001"));
    auto schedule = controller();
    const std::vector<ResequenceConflict> offered = schedule->proposals();
    // Must stop the test here, as the next line indexes the first proposal.
    ASSERT_FALSE(offered.empty()) << c.what;
    ASSERT_EQ(offered[0].key(), "user-colleague:A:B") << c.what;
    test::runUntilComplete(schedule->apply(offered[0]));
    ASSERT_EQ(puts.size(), 1u) << c.what;
    EXPECT_EQ(puts[0].body.dump(), c.body) << c.what;
  }
}

// A refused move must change nothing but the log and the toast: both proposals stay, in their old
// order, and the running flag is cleared so that the same proposal can be sent again.
TEST_F(ScheduleControllerTest, AFailedMoveIsLoggedToastedAndLeavesTheProposalToApplyAgain) {
  auto schedule = controller();
  putStatus = 409;
  const ResequenceConflict first = schedule->proposals()[0];
  test::runUntilComplete(schedule->apply(first));
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_TRUE(test::recordedOrLogged("Resequence failed for B: "));
  // The server's reason goes to the log, while the toast keeps to a general sentence.
  EXPECT_TRUE(test::recordedOrLogged("dates locked"));
  ASSERT_TRUE(toast().has_value());
  EXPECT_EQ(toast()->title, "Resequence not applied");
  EXPECT_EQ(toast()->subtitle, "The dates were left as they are.");
  EXPECT_FALSE(schedule->applying(first.key()));
  EXPECT_EQ(keysOf(schedule->proposals()), (std::vector<std::string>{"user-colleague:A:B", "user-colleague:A:C"}));

  // The same proposal object is reused, so a failure must not mark its key as handled.
  putStatus = 200;
  test::runUntilComplete(schedule->apply(first));
  EXPECT_EQ(puts.size(), 2u) << "it can be applied again";
  EXPECT_EQ(keysOf(schedule->proposals()), (std::vector<std::string>{"user-colleague:A:C"}));
}

TEST_F(ScheduleControllerTest, AShiftOfZeroOrLessIsDroppedAndNothingIsSent) {
  // B starts on 10 Mar and ends on 3 Mar: it already starts after the day proposed for it.
  tasks[1]["timeStart"] = "2026-03-09T19:00:00.000Z";
  // With the start on 10 Mar and the target day 5 Mar, the shift is not positive, yet the pair is
  // still offered. The check on shiftDays() below confirms the setup before apply() is tried.
  tasks[1]["timeEnd"] = "2026-03-02T19:00:00.000Z";
  auto schedule = controller();
  const std::vector<ResequenceConflict> offered = schedule->proposals();
  ASSERT_EQ(keysOf(offered), (std::vector<std::string>{"user-colleague:A:B", "user-colleague:A:C"}));
  ASSERT_LE(offered[0].shiftDays(), 0);
  test::runUntilComplete(schedule->apply(offered[0]));
  EXPECT_TRUE(puts.empty());
  EXPECT_FALSE(toast().has_value());
  // The proposal leaves the queue as if it had been rejected, so the user is not stuck on one that
  // cannot move anything.
  EXPECT_EQ(keysOf(schedule->proposals()), (std::vector<std::string>{"user-colleague:A:C"}));
}

TEST_F(ScheduleControllerTest, AMoveFinishesOnTheServerAfterTheSectionWentAndShowsNothing) {
  // Held in an optional so that the binding can be destroyed in the middle of the test, as happens
  // when the section closes.
  std::optional<cadix::test::BoundMember<ScheduleController>> schedule = controller();
  putHold = FakeHold();
  auto applying = (*schedule)->apply((*schedule)->proposals()[0]);
  ASSERT_TRUE(test::runLoopUntil([this] { return putHold->held() == 1; }));
  schedule.reset();
  // Gives any pending disposal a chance to run, so the existence check that follows means
  // something.
  test::pumpEvents();
  EXPECT_TRUE(container_.exists(scheduleControllerProvider("prj-3001"))) << "held while the move runs";
  putHold->release();
  test::runUntilComplete(std::move(applying));
  ASSERT_EQ(puts.size(), 1u);
  // Toasts travel through the binding's callback, which is gone by now. The log record is written
  // regardless.
  EXPECT_FALSE(toast().has_value());
  EXPECT_TRUE(test::lastLogRecordWith("Resequence applied: \"B\" moved 2 day(s)"));
  const auto& issues = container_.read(issueProvider("prj-3001"));
  EXPECT_EQ(issues.value()->at(1)->timeStart->toIso8601Utc(), "2026-03-04T19:00:00.000Z") << "the list took the move";
}

TEST_F(ScheduleControllerTest, RejectedProposalsGiveWayAndTheIndexIsClampedOnlyWhenShown) {
  // A third person-task pair: D overlaps C for Sam, the demo account.
  tasks.push_back({{"id", "D"},
                   {"name", "D"},
                   {"timeStart", "2026-03-03T19:00:00.000Z"},
                   {"timeEnd", "2026-03-04T04:00:00.000Z"},
                   {"assignedUser", Json::array({{{"id", "user-demo"}, {"firstName", "Sam"}}})}});
  // C gains a second assignee and keeps the first, so the pair A and C remains while C and D
  // become a new one.
  tasks[2]["assignedUser"].push_back({{"id", "user-demo"}, {"firstName", "Sam"}});
  std::optional<cadix::test::BoundMember<ScheduleController>> section = controller();
  // Borrowed from the binding, so it must not be used once the section is reset below.
  ScheduleController* schedule = &**section;
  ASSERT_EQ(keysOf(schedule->proposals()),
            (std::vector<std::string>{"user-colleague:A:B", "user-colleague:A:C", "user-demo:C:D"}));
  EXPECT_EQ(schedule->shownIndex(3), 0u);

  schedule->showIndex(2);
  const ResequenceConflict third = schedule->proposals()[schedule->shownIndex(3)];
  test::runUntilComplete(schedule->apply(third));
  const std::vector<ResequenceConflict> left = schedule->proposals();
  EXPECT_EQ(keysOf(left), (std::vector<std::string>{"user-colleague:A:B", "user-colleague:A:C"}));
  // The stored index stays 2 while two proposals are left, and shownIndex(2) gives 1. Clamping on
  // reading keeps the user's position instead of overwriting it.
  EXPECT_EQ(schedule->queueIndex(), 2u) << "kept as the arrows set it";
  EXPECT_EQ(schedule->shownIndex(left.size()), 1u) << "the last one left";

  schedule->showIndex(0);
  schedule->dismiss(left[0]);
  EXPECT_EQ(keysOf(schedule->proposals()), (std::vector<std::string>{"user-colleague:A:C"}));
  // An empty queue gives 0. Taking one from a count of zero would wrap round in unsigned
  // arithmetic.
  EXPECT_EQ(schedule->shownIndex(0), 0u);

  section.reset();
  test::pumpEvents();
  cadix::test::BoundMember<ScheduleController> reopened = bound();
  // Rejections last as long as the controller. The pair C and D does not return, because its move
  // was saved in the task list.
  EXPECT_EQ(keysOf(reopened->proposals()), (std::vector<std::string>{"user-colleague:A:B", "user-colleague:A:C"}))
      << "a reopened section offers the rejected one again";
}

TEST_F(ScheduleControllerTest, AFailedOrLoadingTaskListOffersNoProposal) {
  listStatus = 500;
  // Bound without loading, so the first check sees the request still unanswered. Loading and
  // failure both give an empty list rather than an exception.
  cadix::test::BoundMember<ScheduleController> schedule = bound();
  EXPECT_TRUE(schedule->proposals().empty()) << "loading";
  EXPECT_ANY_THROW((void)test::runUntilComplete(container_.future(issueProvider("prj-3001"))));
  EXPECT_TRUE(container_.read(issueProvider("prj-3001")).hasError());
  EXPECT_TRUE(schedule->proposals().empty());
}

TEST_F(ScheduleControllerTest, TheSectionsActionsOpenTheCaptureSheetAndTheInspectors) {
  auto schedule = controller();
  schedule->addTask();
  // The pointer belongs to the panel state, so it is checked before adjust() and intercept()
  // change that state.
  const auto* sheet = dynamic_cast<const CaptureSheet*>(container_.read(panelControllerProvider).sheet.get());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->urlToken(), "capture:prj-3001") << "the project only";
  const ResequenceConflict first = schedule->proposals()[0];
  // For the key A:B, adjusting opens B, the task that would move, and intercepting opens A, the
  // one it collides with. Neither sends a PUT.
  schedule->adjust(first);
  EXPECT_EQ(container_.read(panelControllerProvider).inspector.back()->urlToken(),
            TaskPanel("prj-3001", "B").urlToken());
  schedule->intercept(first);
  EXPECT_EQ(container_.read(panelControllerProvider).inspector.back()->urlToken(),
            TaskPanel("prj-3001", "A").urlToken());
  EXPECT_TRUE(puts.empty());
}

}  // namespace
}  // namespace cadix::schedule_test
