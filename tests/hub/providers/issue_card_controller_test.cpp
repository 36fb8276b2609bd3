#include "hub/providers/issue_card_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hub/providers/issue_notifier.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/civil_date.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::issue_card_controller_test {
namespace {

using tessarel::DateTime;
using tessarel::Json;
using tessarel::LineItemType;
using tessarel::ProcessingStatus;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using Users = IssueCardController::Users;

constexpr const char* kIssuesPath = "/go-api/pm/projects/p1/issues";

std::shared_ptr<tessarel::User> user(const std::string& id) { return std::make_shared<tessarel::User>(id); }

// Project "p1" with a STORY parent "S" and its TASK "t" (priority HIGH, assigned to u1 and u2); a PUT answers the
// stored issue with the change applied, or 500 while `failing`.
class IssueCardControllerTest : public tessarel::test::SignedInBackendTest {
 protected:
  IssueCardControllerTest() {
    listed = Json::array({{{"id", "S"}, {"name", "Story"}, {"lineItemType", "STORY"}},
                          {{"id", "t"},
                           {"name", "Task"},
                           {"lineItemType", "TASK"},
                           {"status", "BACKLOG"},
                           {"priority", "HIGH"},
                           {"parentLineItem", {{"id", "S"}}},
                           {"assignedUser", Json::array({{{"id", "u1"}}, {{"id", "u2"}}})}}});
    backend_.on("GET", kIssuesPath,
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = listed.dump()}; });
    backend_.onPrefix("PUT", std::string(kIssuesPath) + "/", [this](const FakeRequest& request) {
      if (failing) return FakeResponse{.status = 500, .body = R"({"message": "storage down"})"};
      Json& stored = listed[1];
      const Json body = Json::parse(request.body);
      if (body.contains("remove")) {
        for (const auto& [key, value] : body["remove"].items()) stored.erase(key);
      }
      if (body.contains("set")) stored.update(body["set"]);
      return FakeResponse{.status = 200, .body = stored.dump()};
    });
    const auto issues = tessarel::test::runUntilComplete(container_.future(issueProvider("p1")));
    controller = std::make_unique<IssueCardController>(container_, issues.at(1), "p1");
    controller->setErrorToast([this](const std::string& text) { toasts.push_back(text); });
    backend_.clearRequests();
  }

  // The PUT bodies sent.
  std::vector<std::string> puts() const {
    std::vector<std::string> bodies;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == "PUT") bodies.push_back(request.body);
    }
    return bodies;
  }

  Json listed;
  bool failing = false;
  std::vector<std::string> toasts;
  std::unique_ptr<IssueCardController> controller;
};

TEST_F(IssueCardControllerTest, EachChoiceSendsItsOwnUpdateAndAnUnchangedOneNothing) {
  using Edit = std::function<tessarel::platform::Future<void>(IssueCardController&)>;
  const struct {
    const char* label;
    Edit edit;
    std::vector<std::string> sent;
  } cases[] = {
      {"the same status", [](auto& c) { return c.setStatus(ProcessingStatus::backlog); }, {}},
      {"a status",
       [](auto& c) { return c.setStatus(ProcessingStatus::succeeded); },
       {R"({"set":{"status":"SUCCEEDED"}})"}},
      {"the same priority", [](auto& c) { return c.setPriority("HIGH"); }, {}},
      {"a cleared HIGH priority",
       [](auto& c) { return c.setPriority(std::nullopt); },
       {R"({"set":{},"remove":{"priority":"HIGH"}})"}},
      {"a priority once cleared", [](auto& c) { return c.setPriority("LOW"); }, {R"({"set":{"priority":"LOW"}})"}},
      {"the same type", [](auto& c) { return c.setType(LineItemType::fromString("TASK")); }, {}},
      {"a type",
       [](auto& c) { return c.setType(LineItemType::fromString("BUG")); },
       {R"({"set":{"lineItemType":"BUG"}})"}},
      {"the same people reordered",
       [](auto& c) {
         return c.setAssignees(Users{user("u2"), user("u1")});
       },
       {}},
      {"an addition alone",
       [](auto& c) {
         return c.setAssignees(Users{user("u2"), user("u1"), user("u3")});
       },
       {R"({"set":{"assignedUser":[{"id":"u3"}]}})"}},
      {"a removal alone",
       [](auto& c) { return c.setAssignees(Users{user("u3")}); },
       {R"({"set":{},"remove":{"assignedUser":[{"id":"u2"},{"id":"u1"}]}})"}},
      {"no date change",
       [](auto& c) { return c.saveDates(Json::object(), Json::object(), std::nullopt, std::nullopt); },
       {}},
      {"a due date",
       [](auto& c) {
         return c.saveDates(Json{{"timeEnd", "2026-05-01T00:00:00.000Z"}}, Json::object(), std::nullopt,
                            DateTime::utc(2026, 5, 1));
       },
       {R"({"set":{"timeEnd":"2026-05-01T00:00:00.000Z"}})"}},
      {"a cleared due date",
       [](auto& c) {
         return c.saveDates(Json::object(), Json{{"timeEnd", true}}, std::nullopt, std::nullopt);
       },
       {R"({"set":{},"remove":{"timeEnd":true}})"}},
  };
  for (const auto& c : cases) {
    backend_.clearRequests();
    tessarel::test::runUntilComplete(c.edit(*controller));
    EXPECT_EQ(puts(), c.sent) << c.label;
  }
  EXPECT_EQ(controller->issue()->status, ProcessingStatus::succeeded);
  EXPECT_EQ(controller->issue()->lineItemType, "BUG");
  EXPECT_TRUE(toasts.empty());
}

TEST_F(IssueCardControllerTest, AFailedEditPutsTheOldValueBackAndSaysWhy) {
  failing = true;
  auto saving = controller->setStatus(ProcessingStatus::succeeded);
  EXPECT_EQ(controller->issue()->status, ProcessingStatus::succeeded) << "shown at once";
  tessarel::test::runUntilComplete(std::move(saving));
  EXPECT_EQ(controller->issue()->status, ProcessingStatus::backlog);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].rfind("Failed to update task: ", 0), 0u) << toasts[0];
  EXPECT_GT(toasts[0].size(), std::string("Failed to update task: ").size());

  tessarel::test::runUntilComplete(controller->setPriority(std::nullopt));
  EXPECT_EQ(controller->issue()->priority, "HIGH");
}

TEST_F(IssueCardControllerTest, PostponingAnIssueDueInThreeDaysByAWeekGivesTenDaysFromToday) {
  const auto today = tessarel::localDate(DateTime::fromMicrosecondsSinceEpoch(clock_.wallMillis() * 1000, true));
  controller->issue()->timeEnd = tessarel::localMidnight(tessarel::addDays(today, 3));
  tessarel::test::runUntilComplete(controller->postpone(7));
  const std::string expected = tessarel::localMidnight(tessarel::addDays(today, 10)).toIso8601Utc();
  EXPECT_EQ(puts(), (std::vector<std::string>{R"({"set":{"timeEnd":")" + expected + R"("}})"}));
  EXPECT_EQ(controller->issue()->timeEnd->toIso8601Utc(), expected);
}

TEST_F(IssueCardControllerTest, TheParentTypeComesFromTheProjectListAndNoneWhenTheParentIsNotInIt) {
  EXPECT_EQ(controller->parentType(), LineItemType::fromString("STORY"));
  controller->issue()->parentLineItem = std::make_shared<tessarel::LineItem>("elsewhere");
  EXPECT_EQ(controller->parentType(), std::nullopt);
}

}  // namespace
}  // namespace cadix::issue_card_controller_test
