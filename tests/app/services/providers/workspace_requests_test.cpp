// The workspace's single requests go through the signed-in user's client, against the fake backend on loopback.

#include "app/services/providers/workspace_requests.h"

#include <gtest/gtest.h>

#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment_image.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel {
namespace {

using test::runUntilComplete;

class WorkspaceRequestsTest : public test::SignedInBackendTest {};

TEST_F(WorkspaceRequestsTest, AnImageUpdateIsPatchedThroughTheClientAndGivesTheStoredImage) {
  backend_.respond("PATCH", "/go-api/assessment-images/i1", 200, R"({"id": "i1", "location": "Kitchen"})");
  const AssessmentImage stored =
      runUntilComplete(updateAssessmentImage(container_, "i1", Json{{"location", "Kitchen"}}));
  EXPECT_EQ(stored.location, "Kitchen");
  const test::FakeRequest& sent = onlyRequest();
  EXPECT_EQ(Json::parse(sent.body), (Json{{"location", "Kitchen"}}));
  EXPECT_EQ(sent.headers.get("Authorization"), clientBearer());
}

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
    backend_.clearRequests();
    backend_.respond(row.method, "/go-api/line-items/li1/annotations/an1", row.status, row.reply);
    EXPECT_EQ(runUntilComplete(setLineItemAnnotationLink(container_, "li1", "an1", row.link)), row.linked) << row.what;
    EXPECT_EQ(onlyRequest().method, row.method) << row.what;
  }
}

TEST_F(WorkspaceRequestsTest, AFailureReachesTheViewAsTheClientsError) {
  backend_.respond("PATCH", "/go-api/assessment-images/gone", 404, "");
  EXPECT_EQ(test::failureOf<ApiError>(updateAssessmentImage(container_, "gone", Json::object())).code(), "HTTP_404");
}

}  // namespace
}  // namespace tessarel
