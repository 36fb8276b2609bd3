/*
 * Drives the create-task dialog's controller over a parent issue and checks what it posts, what it
 * toasts and how long it lives. The fake backend echoes each posted issue with the id "new-1" and
 * each link with a counted id, so results can be traced to requests. A test obtains a bound
 * controller from dialog(), types and submits through one helper, and reads the posted bodies back
 * in order. Controllers are keyed by project and parent id: the same parent id reaches the same
 * controller, and a different one starts afresh.
 */
#include "hub/providers/create_task_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/core/auth_controller_provider_seam.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/hub/providers/hub_notifier_test_fixture.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::create_task_controller_test {
namespace {

namespace platform = tessarel::platform;
using tessarel::DateTime;
using tessarel::Json;
using tessarel::LineItem;
using tessarel::LineItemType;
using tessarel::User;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runUntilComplete;

constexpr const char* kIssues = "/go-api/pm/projects/p1/issues";
// Contains the id that the issue handler assigns; with another id there, the links would go to a
// path that has no handler.
constexpr const char* kLinks = "/go-api/pm/issues/new-1/attachments";

// Project "p1" signed in as Lena Ward; the backend creates issues as "new-1" and links files to them.
class CreateTaskControllerTest : public test::HubNotifierTest {
 protected:
  // Takes back the seam that the constructor installed, so that it does not reach into the next
  // test.
  ~CreateTaskControllerTest() override { tessarel::installAuthControllerSeam(nullptr); }
  CreateTaskControllerTest() {
    // The hub reads the signed-in user through the seam the application installs at start-up.
    tessarel::AuthControllerProviderSeam::install();
    lena = std::make_shared<User>("u1", std::string("lena@site.test"), std::string("Lena"), std::string("Ward"));
    // Sets the user as loaded data, so the controller finds a signed-in user at once without a
    // sign-in being run.
    container_.notifier(tessarel::authControllerProvider)
        .setState(platform::AsyncValue<std::shared_ptr<User>>::data(lena));
    backend_.respond("GET", kIssues, 200, "[]");
    backend_.respond("GET", kLinks, 200, "[]");
    backend_.respond("GET", "/go-api/user/files", 200, R"({"files": []})");
    // Echoes the request, so the issue the controller gets back has the very members it sent, plus
    // an id.
    backend_.on("POST", kIssues, [](const FakeRequest& request) {
      Json created = Json::parse(request.body);
      created["id"] = "new-1";
      return FakeResponse{.status = 201, .body = created.dump()};
    });
    // Ids run f1, f2 and so on, one for each accepted link.
    backend_.on("POST", kLinks, [this](const FakeRequest& request) {
      Json created = Json::parse(request.body);
      created["id"] = "f" + std::to_string(++linkCount);
      return FakeResponse{.status = 201, .body = created.dump()};
    });
    // Each linked file is indexed under its own id, so an answer is needed for every id a test can
    // reach. Six is above the three links that a test here makes.
    for (int i = 1; i <= 6; ++i) backend_.respond("POST", "/go-api/files/f" + std::to_string(i) + "/index", 202, "{}");
  }

  // The dialog's controller over a parent of `parentType` (each parent id its own dialog), bound as the dialog binds
  // it: its failures are toasted.
  test::BoundMember<CreateTaskController> dialog(std::optional<std::string> parentType,
                                                 const std::string& id = "parent") {
    // The type is set on the model after parsing, so that a parent with no type can be made as
    // easily as one with a type.
    auto parent = std::make_shared<LineItem>(LineItem::fromJson(Json{{"id", id}}));
    parent->lineItemType = std::move(parentType);
    // The callback drains the notices into toasts. It belongs to the binding, so once the binding
    // is gone nothing moves a later notice there.
    test::BoundMember<CreateTaskController> made(container_, createTaskControllerProvider(ProjectIssueKey{"p1", id}),
                                                 [this](CreateTaskController& task) {
                                                   for (const ControllerNotice& notice : task.takeNotices()) {
                                                     toasts.push_back(notice.text);
                                                   }
                                                 });
    made->follow(parent);
    return made;
  }
  // The name and the description typed, then Create.
  static platform::Future<std::optional<CreateTaskController::Issue>> submit(CreateTaskController& task,
                                                                             std::string name,
                                                                             std::string description) {
    // Typing replaces the former text, so calling this again on the same controller is a retry
    // with the same inputs and not an addition to them.
    task.typeName(std::move(name));
    task.typeDescription(std::move(description));
    return task.submit();
  }
  // Lists bodies in the order sent, and refused requests are among them. Clearing the backend's
  // requests empties it.
  std::vector<Json> posted(const std::string& path) const {
    std::vector<Json> bodies;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == "POST" && request.path == path) bodies.push_back(Json::parse(request.body));
    }
    return bodies;
  }

  std::shared_ptr<User> lena;
  tessarel::test::FakeUploadStorage storage_{backend_};
  // Counts accepted links alone, as it is raised when an id is handed out.
  int linkCount = 0;
  std::vector<std::string> toasts;
};

// The type chosen at first is not simply the first choice: EPIC offers STORY first and still
// starts with TASK, and a parent without a type offers no choices but starts with TASK too.
TEST_F(CreateTaskControllerTest, TheParentsTypeGivesTheTitleTheChoicesAndTheFirstType) {
  using T = LineItemType;
  const struct {
    std::optional<std::string> parentType;
    const char* title;
    std::vector<LineItemType> allowed;
    LineItemType first;
  } cases[] = {
      {"TASK", "Add sub-tasks", {T::TASK, T::BUG}, T::TASK},
      {"BUG", "Add investigation tasks", {T::TASK}, T::TASK},
      {std::nullopt, "Add items", {}, T::TASK},
      {"EPIC", "Add stories & features", {T::STORY, T::FEATURE, T::TASK, T::BUG}, T::TASK},
  };
  int opened = 0;
  for (const auto& c : cases) {
    // Gives every case its own parent id, parent-1 to parent-4. With a shared id, a case could
    // meet the controller of the case before it.
    const auto controller = dialog(c.parentType, "parent-" + std::to_string(++opened));
    EXPECT_EQ(controller->title(), c.title) << c.parentType.value_or("none");
    EXPECT_EQ(controller->allowedTypes(), c.allowed) << c.parentType.value_or("none");
    EXPECT_EQ(controller->type(), c.first) << c.parentType.value_or("none");
  }
}

// Tells two kinds of empty apart: assignees never touched fall back to the signed-in user, while
// assignees explicitly removed stay empty.
TEST_F(CreateTaskControllerTest, UntouchedTheSignedInUserIsAssignedAndAfterUnassignNobodyIs) {
  const auto controller = dialog(std::nullopt);
  ASSERT_EQ(controller->effectiveAssignees().size(), 1U);
  EXPECT_EQ(controller->effectiveAssignees()[0]->id, "u1");
  EXPECT_TRUE(runUntilComplete(submit(*controller, " Seal the outlet ", "   ")));
  Json body = posted(kIssues).at(0);
  EXPECT_EQ(body["name"], "Seal the outlet");
  EXPECT_EQ(body["lineItemType"], "TASK") << "a parent without children still makes a task";
  EXPECT_TRUE(body.contains("assignedUser")) << body.dump();
  EXPECT_FALSE(body.contains("description")) << "a blank description is none";

  // Drops the first dialog's post, so that index 0 below is the second dialog's issue.
  backend_.clearRequests();
  const auto other = dialog(std::string("TASK"), "other");
  // Assigns someone first, so that unassign has a choice to remove and must also keep the
  // signed-in default from coming back.
  other->setAssignees({lena});
  other->unassign();
  EXPECT_TRUE(other->effectiveAssignees().empty());
  // Passes no start date, which has to leave timeStart out of the body.
  other->setDates(std::nullopt, DateTime::utc(2026, 3, 20));
  EXPECT_TRUE(runUntilComplete(submit(*other, "Seal", "")));
  body = posted(kIssues).at(0);
  EXPECT_FALSE(body.contains("assignedUser")) << body.dump();
  EXPECT_TRUE(body.contains("timeEnd"));
  EXPECT_FALSE(body.contains("timeStart")) << "a due date alone";
}

// Both refusals give an empty result. The blank name is also checked to raise no toast, so it does
// not count as a failure.
TEST_F(CreateTaskControllerTest, ABlankNameOrASecondSubmitWhileOneRunsDoesNothing) {
  const auto controller = dialog(std::string("TASK"));
  EXPECT_FALSE(runUntilComplete(submit(*controller, "  ", "x")));
  EXPECT_TRUE(posted(kIssues).empty());
  EXPECT_TRUE(toasts.empty());
  // The future is kept without running the loop, so this submit is still under way when the second
  // one is made.
  platform::Future<std::optional<CreateTaskController::Issue>> first = submit(*controller, "One", "");
  EXPECT_FALSE(runUntilComplete(submit(*controller, "One", "")));
  EXPECT_TRUE(runUntilComplete(std::move(first)));
  EXPECT_EQ(posted(kIssues).size(), 1U);
}

// Links are made one at a time in list order. Progress is kept per entry and not per file, since
// the same file is in the list twice and both entries must be linked.
TEST_F(CreateTaskControllerTest, AFileChosenTwiceIsLinkedTwiceAndAFailedLinkKeepsTheIssueForARetryOfTheRest) {
  const auto controller = dialog(std::string("TASK"));
  const tessarel::PlatformFile plan = tessarel::test::pickedSandboxFile("plan.pdf", "%PDF-1.4 plan");
  controller->addFiles({plan, plan});
  controller->addFiles({tessarel::test::pickedSandboxFile("photo.jpg", "JPEGBYTES")});
  // The second link is refused once: the first stays linked and the issue is kept.
  backend_.clearRequests();
  linkCount = 0;
  int seen = 0;
  // Takes the place of the fixture's handler. seen counts attempts and linkCount successes:
  // attempt 1 gives f1, attempt 2 is refused without using an id, and the retry's attempts 3 and 4
  // give f2 and f3.
  backend_.on("POST", kLinks, [this, &seen](const FakeRequest& request) {
    if (++seen == 2) return FakeResponse{.status = 400, .body = R"({"message":"Quota reached"})"};
    Json created = Json::parse(request.body);
    created["id"] = "f" + std::to_string(++linkCount);
    return FakeResponse{.status = 201, .body = created.dump()};
  });
  EXPECT_FALSE(runUntilComplete(submit(*controller, "Seal", "")));
  ASSERT_EQ(toasts.size(), 1U);
  // A find that may start only at position 0 is a prefix test.
  EXPECT_EQ(toasts[0].rfind("Failed to create task: ", 0), 0U) << toasts[0];
  // The created issue is what lets the next submit skip the creation and go on with the links.
  ASSERT_TRUE(controller->created());
  EXPECT_EQ(controller->files().size(), 3U) << "every input kept";

  const auto again = runUntilComplete(submit(*controller, "Seal", ""));
  ASSERT_TRUE(again);
  EXPECT_EQ((*again)->id, "new-1");
  EXPECT_EQ(posted(kIssues).size(), 1U) << "no second issue";
  // Index 1 is the refused attempt, so the retry starts at index 2.
  const std::vector<Json> links = posted(kLinks);
  ASSERT_EQ(links.size(), 4U) << "one linked, one refused, then only the two not yet linked";
  EXPECT_EQ(links[0]["name"], "plan.pdf");
  EXPECT_EQ(links[2]["name"], "plan.pdf") << "the refused one again";
  EXPECT_EQ(links[3]["name"], "photo.jpg");
}

// A submit must survive the closing of its dialog. The controller stays alive until the request
// has ended, although nobody is bound to it any more.
TEST_F(CreateTaskControllerTest, AFailureAfterTheDialogWentIsLoggedAndShownNowhere) {
  // Held in an optional so that the binding can be dropped in the middle of the test.
  std::optional<test::BoundMember<CreateTaskController>> controller = dialog(std::string("TASK"));
  // Has to be set before the submit, as it replaces the fixture's answer of 201.
  backend_.respond("POST", kIssues, 400, R"({"message":"Project closed"})");
  platform::Future<std::optional<CreateTaskController::Issue>> submitting = submit(**controller, "Seal", "");
  // Drops the last binding while the request is under way.
  controller.reset();
  EXPECT_FALSE(runUntilComplete(std::move(submitting)));
  EXPECT_TRUE(toasts.empty());
  EXPECT_FALSE(container_.read(cadixToastProvider));
  // The release is not immediate, so the loop is run until the container no longer has the
  // controller.
  EXPECT_TRUE(tessarel::test::runLoopUntil([this] {
    return !container_.exists(createTaskControllerProvider(ProjectIssueKey{"p1", "parent"}));
  })) << "the controller goes once its submit ended";
}

// Both dialogs use the default parent id and so share one controller.
TEST_F(CreateTaskControllerTest, ADialogBuiltAgainFindsWhatWasTypedAndPicked) {
  std::optional<test::BoundMember<CreateTaskController>> first = dialog(std::string("TASK"));
  (*first)->typeName("Seal the outlet");
  (*first)->setDates(std::nullopt, DateTime::utc(2026, 3, 20));
  // Bound before the first is released, so there is no moment without a binding in which the
  // controller could be given up along with its inputs.
  test::BoundMember<CreateTaskController> second = dialog(std::string("TASK"));
  first.reset();
  // Gives a pending release the chance to run; the values read below have to outlast it.
  tessarel::test::pumpEvents();
  EXPECT_EQ(second->name(), "Seal the outlet");
  EXPECT_EQ(second->dueDate(), DateTime::utc(2026, 3, 20));
}

}  // namespace
}  // namespace cadix::create_task_controller_test
