/*
 * Covers duplicating an assessment at three levels: the request that is built, the outcome when a
 * supplied sender answers with a chosen status, and the exchange with the fake backend. In the
 * last, building, sending and reading the response are separate steps, so a failed status travels
 * as an ordinary response until readDuplicateAssessmentResponse turns it into an ApiError.
 */
#include "shared/src/api/records/assessment_duplication.h"

#include <gtest/gtest.h>

#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::runUntilComplete;

TEST(AssessmentDuplicationTest, DuplicationPostsToTheUsersCopyEndpoint) {
  const Assessment assessment("a/1");
  // The slash in the id has to be escaped as %2F, or it would split the last path segment in two.
  // No Authorization header is present yet; sendOnceAsSignedInUser adds it when sending.
  const platform::HttpRequest request = duplicateAssessmentRequest(assessment, "https://api", false, "u1");
  EXPECT_EQ(request.url, "https://api/go-api/dgraph/duplicate-assessment/u1/a%2F1");
  EXPECT_EQ(request.headers, (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "application/json"}}));
  EXPECT_EQ(request.body, R"({"copyLineItems":false})");
}

// A 2xx is never a failure; any other status fails with an ApiError carrying the status as its code.
TEST(AssessmentDuplicationTest, DuplicationSucceedsOnAny2xxAndFailsWithAnApiErrorOtherwise) {
  // Makes a sender that ignores its request and returns an already completed future. Status and
  // body are captured by value, since the sender is used after answering has returned.
  const auto answering = [](int status, std::string body) {
    return [status, body](platform::HttpRequest) {
      return platform::Future<platform::HttpRawResponse>::ready(platform::HttpRawResponse{status, {}, body});
    };
  };
  const Assessment assessment("a");
  // The 204 row has an empty body, which must yield a null Json instead of a parse error.
  const struct {
    int status;
    const char* body;
    Json copy;
  } succeeded[] = {{200, R"({"id":"b"})", Json{{"id", "b"}}},
                   {201, R"({"id":"c"})", Json{{"id", "c"}}},
                   {202, R"({"id":"d"})", Json{{"id", "d"}}},
                   {204, "", Json()}};
  for (const auto& each : succeeded) {
    SCOPED_TRACE(each.status);
    EXPECT_EQ(test::runUntilComplete(duplicateAssessment(assessment, true, "u", answering(each.status, each.body))),
              each.copy);
  }
  // 300 is the first status past the successful range. The messages hold the length of the body,
  // not its text: "denied" gives 6 bytes.
  const struct {
    int status;
    const char* body;
    const char* message;
  } failed[] = {{300, "moved", "Failed to duplicate assessment: HTTP 300 (5 bytes)"},
                {403, "denied", "Failed to duplicate assessment: HTTP 403 (6 bytes)"},
                {500, "down", "Failed to duplicate assessment: HTTP 500 (4 bytes)"}};
  for (const auto& each : failed) {
    SCOPED_TRACE(each.status);
    try {
      (void)test::runUntilComplete(duplicateAssessment(assessment, true, "u", answering(each.status, each.body)));
      ADD_FAILURE() << "succeeded";
    } catch (const ApiError& error) {
      EXPECT_EQ(error.message(), each.message);
      EXPECT_EQ(error.code(), "HTTP_" + std::to_string(each.status));
    }
  }
  // A 5000-byte body must not inflate the message.
  try {
    (void)test::runUntilComplete(duplicateAssessment(assessment, true, "u", answering(500, std::string(5000, 'x'))));
    ADD_FAILURE() << "succeeded";
  } catch (const ApiError& error) {
    EXPECT_LT(error.message().size(), 200u);
  }
}

class DuplicationOverHttpTest : public test::SignedInBackendTest {};

TEST_F(DuplicationOverHttpTest, TheDuplicationPostCarriesItsOwnHeadersAndAnswersAnyStatus) {
  // The two responses are served in this order, one per request. The path is matched in decoded
  // form, so the user id u/1 shows up with its slash.
  backend_.script("POST", "/go-api/dgraph/duplicate-assessment/u/1/a1",
                  {test::FakeResponse{.status = 200, .body = R"({"id":"a2"})"},
                   test::FakeResponse{.status = 500, .body = "copy failed"}});
  Assessment assessment = Assessment::fromJson(Json::parse(R"({"id":"a1"})"));
  const platform::HttpRequest request = duplicateAssessmentRequest(assessment, backend_.baseUrl(), true, "u/1");
  const platform::HttpRawResponse ok = runUntilComplete(sendOnceAsSignedInUser(request));
  EXPECT_EQ(readDuplicateAssessmentResponse(ok)["id"], "a2");
  const test::FakeRequest& sent = onlyRequest();
  EXPECT_EQ(sent.headers.get("Authorization"), clientBearer());
  EXPECT_FALSE(sent.headers.has("Cookie"));
  EXPECT_EQ(sent.headers.get("Content-Type"), "application/json");
  EXPECT_EQ(sent.body, R"({"copyLineItems":true})");
  // The first call made one request; this one must add just one more, even though it gets a 500.
  const platform::HttpRawResponse refused = runUntilComplete(sendOnceAsSignedInUser(request));
  EXPECT_EQ(refused.statusCode, 500);
  EXPECT_EQ(backend_.requests().size(), 2U) << "no retry";
  EXPECT_THROW((void)readDuplicateAssessmentResponse(refused), ApiError);
}

}  // namespace
}  // namespace tessarel
