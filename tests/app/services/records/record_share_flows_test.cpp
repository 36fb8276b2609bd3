/*
 * Checks what sharing a record with a person, and taking it back, sends to the backend and changes
 * in the file's own list of roles. The fixture starts with one viewer on the file, and each test
 * registers the fake backend's answers before running a flow to its end. Requests are compared as
 * text and the list is inspected afterwards, so both the remote and the local effect are covered.
 */
#include "app/services/records/record_share_flows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/api/assessment_file_user_role_api.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel {
namespace {

// Starts each test with a fresh file that user u-2 can view through role-1. The client comes from
// an asynchronous provider, so the constructor waits for it before a test body runs.
class RecordShareFlowsTest : public test::SignedInBackendTest {
 protected:
  RecordShareFlowsTest() {
    file_ = std::make_shared<AssessmentFile>(std::make_shared<S3Object>("s3-1", "bucket", "files/u/records/r.m4a"),
                                             "file 1", std::optional<std::string>("Visit"));
    auto existing = std::make_shared<UserRole>(UserRole::fromJson(
        Json::parse(R"({"id":"role-1","role":"VIEWER","user":{"id":"u-2","email":"b@example.com"}})")));
    file_->userRoles.push_back(existing);
    client_ = test::runUntilComplete(container_.future(httpClientProvider));
  }

  // Each request as "METHOD path body".
  [[nodiscard]] std::vector<std::string> sent() const {
    std::vector<std::string> lines;
    for (const auto& request : backend_.requests())
      lines.push_back(request.method + " " + request.path + " " + request.body);
    return lines;
  }

  std::shared_ptr<AssessmentFile> file_;
  std::shared_ptr<HttpClientWrapper> client_;
};

TEST_F(RecordShareFlowsTest, APersonAlreadyOnTheFileHasTheirRoleChangedNotAnotherInvitation) {
  backend_.respond("PATCH", "/go-api/user-roles/role-1/role", 200, "{}");
  backend_.respond("PATCH", "/go-api/users/u-2", 200, R"({"id":"u-2"})");
  auto person = std::make_shared<User>(std::optional<std::string>("u-2"), std::optional<std::string>("b@example.com"));
  test::runUntilComplete(shareRecordWithUser(client_, file_, person, Role::editor));
  // Comparing the whole list fixes the order, the role change before the link to the record, and
  // shows that no invitation was sent.
  EXPECT_EQ(sent(), (std::vector<std::string>{R"(PATCH /go-api/user-roles/role-1/role {"role":"EDITOR"})",
                                              R"(PATCH /go-api/users/u-2 {"records":[{"id":"file 1"}]})"}));
  // The existing entry is updated in place; a second entry for the same person would make the size
  // 2.
  EXPECT_EQ(file_->userRoles.size(), 1u);
  EXPECT_EQ(file_->userRoles.front()->role, Role::editor);
}

TEST_F(RecordShareFlowsTest, ANewPersonIsInvitedByEmailAndAddedToTheFile) {
  backend_.respond("POST", "/go-api/user-roles/invite", 200,
                   R"({"id":"role-2","role":"VIEWER","user":{"id":"u-3","email":"c@example.com"}})");
  backend_.respond("PATCH", "/go-api/users/u-3", 200, R"({"id":"u-3"})");
  auto person = std::make_shared<User>(std::optional<std::string>("u-3"), std::optional<std::string>("c@example.com"));
  test::runUntilComplete(shareRecordWithUser(client_, file_, person, Role::viewer));
  EXPECT_EQ(sent().front(),
            R"(POST /go-api/user-roles/invite {"entityId":"file 1","targetEmail":"c@example.com","role":"VIEWER"})");
  // A fatal check, because the next line reads the last entry and expects the invited person's
  // role from the reply there.
  ASSERT_EQ(file_->userRoles.size(), 2u);
  EXPECT_EQ(file_->userRoles.back()->id, "role-2");
}

TEST_F(RecordShareFlowsTest, APersonWithoutAnAddressIsRefusedBeforeAnyRequest) {
  auto person = std::make_shared<User>(std::optional<std::string>("u-4"));
  EXPECT_EQ(test::failureMessageOf<std::invalid_argument>(shareRecordWithUser(client_, file_, person, Role::viewer)),
            std::string(kFileShareEmailRequired));
  // The address is checked before anything is sent, so a refusal leaves the backend untouched.
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(RecordShareFlowsTest, RemovingAPersonDropsTheirRoleAndLeavesTheirOtherRecordsLinked) {
  backend_.respond("DELETE", "/go-api/user-roles/role-1", 200, "");
  test::runUntilComplete(removeRecordFromUser(client_, file_, file_->userRoles.front()));
  // The trailing space is the separator before an empty body. No request for the user follows, so
  // the person's linked records are not rewritten.
  EXPECT_EQ(sent(), (std::vector<std::string>{"DELETE /go-api/user-roles/role-1 "}));
  EXPECT_TRUE(file_->userRoles.empty());

  // This role names no user. Removing it completes without an error and without a request.
  auto orphan = std::make_shared<UserRole>(UserRole::fromJson(Json::parse(R"({"id":"role-9"})")));
  // Clears the earlier DELETE, which would otherwise make the last check fail.
  backend_.clearRequests();
  test::runUntilComplete(removeRecordFromUser(client_, file_, orphan));
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(RecordShareFlowsTest, AFailedRoleChangeChangesNothingLocally) {
  backend_.respond("PATCH", "/go-api/user-roles/role-1/role", 400, R"({"error":"no"})");
  // Shares the object in the file's list, so a change made too early by the call would be visible
  // through it.
  auto role = file_->userRoles.front();
  EXPECT_ANY_THROW(
      test::runUntilComplete(AssessmentFileUserRoleApi(client_).updateAssessmentFileUserRole(role, Role::admin)));
  // The local role is written after the backend agrees; on a 400 it keeps its old value.
  EXPECT_EQ(role->role, Role::viewer);
}

}  // namespace
}  // namespace tessarel
