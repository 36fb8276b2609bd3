// The workspace's single requests go through the signed-in user's client, against the fake backend on loopback.

#include "app/services/providers/workspace_requests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/line_item.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel::workspace_requests_test {
namespace {

using test::runUntilComplete;

class WorkspaceRequestsTest : public test::SignedInBackendTest {};

// The call gives back the image from the reply, while the request carries just the changed field
// and the bearer token of the signed-in client.
TEST_F(WorkspaceRequestsTest, AnImageUpdateIsPatchedThroughTheClientAndGivesTheStoredImage) {
  backend_.respond("PATCH", "/go-api/assessment-images/i1", 200, R"({"id": "i1", "location": "Kitchen"})");
  const AssessmentImage stored =
      runUntilComplete(workspace_requests::updateAssessmentImage(container_, "i1", Json{{"location", "Kitchen"}}));
  EXPECT_EQ(stored.location, "Kitchen");
  const test::FakeRequest& sent = onlyRequest();
  EXPECT_EQ(Json::parse(sent.body), (Json{{"location", "Kitchen"}}));
  EXPECT_EQ(sent.headers.get("Authorization"), clientBearer());
}

// The result tells whether the link now exists. With a body it agrees with the reply's "linked"; a
// 204 has no body, so the result follows from what was asked: true for a link, false for an
// unlink.
TEST_F(WorkspaceRequestsTest, AnAnnotationIsLinkedByAPostAndUnlinkedByADelete) {
  struct Case {
    const char* what;
    bool link;
    const char* method;
    unsigned status;
    const char* reply;
    bool linked;
  };
  const Case cases[] = {
      {"a link", true, "POST", 200, R"({"linked": true})", true},
      {"a link answered without content", true, "POST", 204, "", true},
      {"an unlink", false, "DELETE", 200, R"({"linked": false})", false},
      {"an unlink answered without content", false, "DELETE", 204, "", false},
  };
  for (const Case& row : cases) {
    // Each row expects a single request, so those of the row before have to go first.
    backend_.clearRequests();
    backend_.respond(row.method, "/go-api/line-items/li1/annotations/an1", row.status, row.reply);
    EXPECT_EQ(runUntilComplete(workspace_requests::setLineItemAnnotationLink(container_, "li1", "an1", row.link)),
              row.linked)
        << row.what;
    EXPECT_EQ(onlyRequest().method, row.method) << row.what;
  }
}

TEST_F(WorkspaceRequestsTest, DamageItemsAndLineItemsAreCreatedUpdatedAndDeletedOnTheirPaths) {
  using workspace_requests::createDamageItem, workspace_requests::updateDamageItem,
      workspace_requests::deleteDamageItem, workspace_requests::createLineItem, workspace_requests::deleteLineItem,
      workspace_requests::fetchAssessmentFile;
  struct Case {
    const char* what;
    const char* method;
    const char* path;
    // Gives calls with different result types one shape, so that a single loop can run them:
    // records are reduced to their id, and calls without a result to a fixed word.
    std::function<platform::Future<std::string>(platform::ProviderContainer&)> send;
  };
  // A coroutine that takes the future by value, so the future lives in the coroutine's frame and
  // outlasts the call expression that made it. The lambda captures nothing, so no closure has to
  // stay alive while it is suspended.
  const auto idOf = [](auto stored) -> platform::Future<std::string> {
    auto record = co_await stored;
    co_return record.id.value_or("");
  };
  const auto done = [](platform::Future<void> sent) -> platform::Future<std::string> {
    co_await sent;
    co_return "done";
  };
  // The lambdas capture idOf and done by reference, which holds because the rows are run within
  // this function.
  const Case cases[] = {
      {"a damage item made", "POST", "/go-api/damage-items",
       [&](platform::ProviderContainer& c) {
         return idOf(createDamageItem(c, Json{{"description", "Crack"}}));
       }},
      {"a damage item changed", "PATCH", "/go-api/damage-items/d1",
       [&](platform::ProviderContainer& c) {
         return idOf(updateDamageItem(c, "d1", Json{{"severity", "high"}}));
       }},
      {"a damage item deleted", "DELETE", "/go-api/damage-items/d1",
       [&](platform::ProviderContainer& c) { return done(deleteDamageItem(c, "d1")); }},
      {"a line item made", "POST", "/go-api/line-items",
       [&](platform::ProviderContainer& c) {
         return idOf(createLineItem(c, Json{{"name", "Tiles"}}));
       }},
      {"a line item deleted", "DELETE", "/go-api/line-items/li1",
       [&](platform::ProviderContainer& c) { return done(deleteLineItem(c, "li1")); }},
      {"a file read", "GET", "/go-api/assessment-files/f1",
       [&](platform::ProviderContainer& c) { return idOf(fetchAssessmentFile(c, "f1")); }},
  };
  for (const Case& row : cases) {
    backend_.clearRequests();
    // The same reply serves each row. The id "r1" differs from the ids in the paths, so a result
    // of "r1" must have come from the reply and not from the argument.
    backend_.respond(row.method, row.path, 200, R"({"id": "r1"})");
    const std::string result = runUntilComplete(row.send(container_));
    // A delete yields no record, so "done" shows that its future completed without an error.
    EXPECT_EQ(result, std::string(row.method) == "DELETE" ? "done" : "r1") << row.what;
    expectOnlySignedRequest(row.method, row.path, row.what);
  }
}

// With an empty body there is no error code to read from the reply, so the code is formed from the
// status: 404 becomes "HTTP_404". The error arrives as the client's own type, not wrapped in
// another.
TEST_F(WorkspaceRequestsTest, AFailureReachesTheViewAsTheClientsError) {
  backend_.respond("PATCH", "/go-api/assessment-images/gone", 404, "");
  EXPECT_EQ(
      test::failureOf<ApiError>(workspace_requests::updateAssessmentImage(container_, "gone", Json::object())).code(),
      "HTTP_404");
}

}  // namespace
}  // namespace tessarel::workspace_requests_test
