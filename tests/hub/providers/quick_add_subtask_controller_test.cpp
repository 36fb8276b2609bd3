/*
 * Checks the row that adds a subtask under a parent: the types it offers, how its two dates push
 * each other, and what a created or refused subtask leaves behind. row() makes the parent and a
 * controller that follows it, and submit() types a title and sends it. The fake backend echoes the
 * posted issue with an id, or refuses it while refuse is set. The test and the controller share
 * one parent object, so a new child can be seen on the parent directly.
 */
#include "hub/providers/quick_add_subtask_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/providers/issue_detail_notifier.h"
#include "platform/state/async_value.h"
#include "shared/src/models/line_item.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/hub/providers/hub_notifier_test_fixture.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/run_loop.h"

namespace cadix::quick_add_subtask_controller_test {
namespace {

using tessarel::DateTime;
using tessarel::Json;
using tessarel::LineItem;
using tessarel::LineItemType;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runUntilComplete;

constexpr const char* kIssues = "/go-api/pm/projects/p1/issues";

// The type is set after parsing, so it can be any text, even one that names no known type, or be
// absent altogether.
std::shared_ptr<LineItem> quickAddParent(std::optional<std::string> type) {
  auto parent = std::make_shared<LineItem>(LineItem::fromJson(Json{{"id", "parent"}, {"name", "Roof"}}));
  parent->lineItemType = std::move(type);
  return parent;
}

// Project "p1" whose backend creates issues (or refuses them) and answers the parent's detail.
class QuickAddSubtaskControllerTest : public test::HubNotifierTest {
 protected:
  QuickAddSubtaskControllerTest() {
    backend_.respond("GET", kIssues, 200, "[]");
    backend_.respond("GET", "/go-api/pm/issues/parent", 200, R"({"id": "parent", "lineItemType": "STORY"})");
    // The reply repeats what was sent and adds an id, so the child built from it has the posted
    // name and type. refuse is read at each request, so a test may set it after the row is made.
    backend_.on("POST", kIssues, [this](const FakeRequest& request) {
      if (refuse) return FakeResponse{.status = 400, .body = R"({"message":"Name taken"})"};
      Json created = Json::parse(request.body);
      created["id"] = "new-1";
      return FakeResponse{.status = 201, .body = created.dump()};
    });
  }

  // The row's controller under a parent of `type`, bound as the row binds it: its failures are toasted.
  test::BoundMember<QuickAddSubtaskController> row(std::optional<std::string> type) {
    // Kept in a member so that tests can look at its children. A second call to row() replaces it,
    // and parent then means the newest one.
    parent = quickAddParent(std::move(type));
    test::BoundMember<QuickAddSubtaskController> made(
        container_, quickAddSubtaskControllerProvider(ProjectIssueKey{"p1", parent->id.value_or("")}),
        [this](QuickAddSubtaskController& adding) {
          for (const ControllerNotice& notice : adding.takeNotices()) toasts.push_back(notice.text);
        });
    made->follow(parent);
    return made;
  }
  // The title typed, then the add.
  static tessarel::platform::Future<bool> submit(QuickAddSubtaskController& adding, std::string title) {
    adding.typeTitle(std::move(title));
    return adding.submit();
  }
  std::vector<Json> posted() const {
    // Other reads go to the same backend, and the issue list shares this path, so both method and
    // path are checked.
    std::vector<Json> bodies;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == "POST" && request.path == kIssues) bodies.push_back(Json::parse(request.body));
    }
    return bodies;
  }

  std::shared_ptr<LineItem> parent;
  bool refuse = false;
  std::vector<std::string> toasts;
};

// The first type is not simply the first one allowed: a SPRINT lists EPIC first and still starts
// on TASK. A parent with no choices, whether known like MILESTONE or unknown, also falls back to
// TASK and its hint.
TEST_F(QuickAddSubtaskControllerTest, TheParentsTypeDecidesTheChoicesAndTheFirstTypeAndTheHint) {
  using T = LineItemType;
  const struct {
    const char* parentType;
    std::vector<LineItemType> allowed;
    LineItemType first;
    const char* hint;
  } cases[] = {
      {"BUG", {T::TASK}, T::TASK, "Add a task\u2026"},
      {"STORY", {T::TASK, T::BUG}, T::TASK, "Add a task\u2026"},
      {"SPRINT", {T::EPIC, T::STORY, T::FEATURE, T::TASK, T::BUG}, T::TASK, "Add a task\u2026"},
      {"MILESTONE", {}, T::TASK, "Add a task\u2026"},
      {"SOMETHING", {}, T::TASK, "Add a task\u2026"},
  };
  for (const auto& c : cases) {
    const auto controller = row(std::string(c.parentType));
    EXPECT_EQ(controller->allowedTypes(), c.allowed) << c.parentType;
    EXPECT_EQ(controller->type(), c.first) << c.parentType;
    EXPECT_EQ(controller->hint(), c.hint) << c.parentType;
  }
  const auto sprint = row(std::string("SPRINT"));
  // The hint follows the chosen type, and its article changes with it: "a story" but "an epic".
  for (const auto& [type, hint] :
       std::vector<std::pair<LineItemType, std::string>>{{T::STORY, "Add a story\u2026"},
                                                         {T::BUG, "Add a bug\u2026"},
                                                         {T::EPIC, "Add an epic\u2026"},
                                                         {T::FEATURE, "Add a feature\u2026"}}) {
    sprint->chooseType(type);
    EXPECT_EQ(sprint->hint(), hint);
  }
}

// The flag says which date is meant: true for the start, false for the due. The date picked last
// wins and pulls the other along, so the start never ends up after the due.
TEST_F(QuickAddSubtaskControllerTest, AStartAfterTheDueMovesTheDueAndADueBeforeTheStartMovesTheStart) {
  const auto controller = row(std::string("STORY"));
  const DateTime today = DateTime::local(2026, 3, 10);
  EXPECT_EQ(controller->pickerDate(true, today), today) << "no dates: today";
  controller->picked(false, DateTime::local(2026, 3, 20));
  EXPECT_EQ(controller->pickerDate(true, today), DateTime::local(2026, 3, 20)) << "only a due: the start opens on it";
  // The due is 20 March, so a start on the 25th moves it to the 25th. A due on the 5th then pulls
  // the start back to the 5th, and clearing the start leaves the due alone.
  controller->picked(true, DateTime::local(2026, 3, 25));
  EXPECT_EQ(controller->dueDate(), DateTime::local(2026, 3, 25));
  controller->picked(false, DateTime::local(2026, 3, 5));
  EXPECT_EQ(controller->startDate(), DateTime::local(2026, 3, 5));
  controller->clear(true);
  EXPECT_FALSE(controller->startDate());
  EXPECT_EQ(controller->dueDate(), DateTime::local(2026, 3, 5));
}

TEST_F(QuickAddSubtaskControllerTest, ACreatedSubtaskIsTheParentsLastChildTheDatesResetAndTheTypeStays) {
  const auto controller = row(std::string("STORY"));
  controller->chooseType(LineItemType::BUG);
  controller->picked(false, DateTime::utc(2026, 3, 20));
  EXPECT_FALSE(runUntilComplete(submit(*controller, "   "))) << "a blank title does nothing";
  EXPECT_TRUE(posted().empty());

  // The parent's detail on show follows the create.
  using Detail = tessarel::platform::AsyncValue<std::shared_ptr<LineItem>>;
  // Listening keeps the parent's detail in use, as an open detail view would, so that the create
  // has something to refresh.
  auto detail = container_.listen(issueDetailProvider("parent"), [](const Detail*, const Detail&) {});
  ASSERT_TRUE(
      tessarel::test::runLoopUntil([&] { return backend_.requestCount("GET", "/go-api/pm/issues/parent") > 0; }));
  // Read after the first fetch has gone out. Counted earlier, that fetch could pass for the
  // refresh expected at the end.
  const std::size_t readsBefore = backend_.requestCount("GET", "/go-api/pm/issues/parent");
  EXPECT_TRUE(runUntilComplete(submit(*controller, " Loose flashing ")));
  EXPECT_EQ(controller->title(), "") << "the field empties";
  EXPECT_TRUE(controller->takeCreated()) << "and takes the focus";
  ASSERT_EQ(posted().size(), 1U);
  const Json body = posted()[0];
  // The title was typed with blanks around it and is sent trimmed.
  EXPECT_EQ(body["name"], "Loose flashing");
  EXPECT_EQ(body["lineItemType"], "BUG");
  EXPECT_TRUE(body.contains("timeEnd"));
  EXPECT_FALSE(body.contains("timeStart")) << "a due date alone";
  ASSERT_FALSE(parent->childLineItems.empty());
  // The child joins the very object given to follow(), so a view of this parent can show it before
  // the detail has been fetched again.
  EXPECT_EQ(parent->childLineItems.back()->id, "new-1");
  // The dates belong to one subtask and are dropped, while the type stays, which suits adding
  // several of a kind in a row.
  EXPECT_FALSE(controller->dueDate());
  EXPECT_EQ(controller->type(), LineItemType::BUG);
  EXPECT_TRUE(tessarel::test::runLoopUntil([&] {
    return backend_.requestCount("GET", "/go-api/pm/issues/parent") == readsBefore + 1;
  })) << "the parent's detail fetched again, once";
}

TEST_F(QuickAddSubtaskControllerTest, AFailedCreateSaysWhyAndKeepsTheDates) {
  const auto controller = row(std::string("TASK"));
  controller->picked(true, DateTime::utc(2026, 3, 20));
  refuse = true;
  EXPECT_FALSE(runUntilComplete(submit(*controller, "Loose flashing")));
  EXPECT_EQ(controller->title(), "Loose flashing") << "the title stays";
  ASSERT_EQ(toasts.size(), 1U);
  // The toast is a fixed opening followed by the reason from the server, so the two parts are
  // checked apart.
  EXPECT_EQ(toasts[0].rfind("Failed to create subtask: ", 0), 0U) << toasts[0];
  EXPECT_NE(toasts[0].find("Name taken"), std::string::npos) << toasts[0];
  EXPECT_EQ(controller->startDate(), DateTime::utc(2026, 3, 20));
  // The controller must be free again after a refusal. With the title and date kept, a further
  // submit() can then send the same subtask.
  EXPECT_FALSE(controller->submitting());
  EXPECT_TRUE(parent->childLineItems.empty());
}

}  // namespace
}  // namespace cadix::quick_add_subtask_controller_test
