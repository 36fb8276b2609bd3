/*
 * Checks registerUserFile, which posts the description of an uploaded file and gives back the id
 * of the new record. A failed request is both logged and thrown, whereas a successful status with
 * an unreadable body is logged and gives no id. The tests call it through one helper with fixed
 * file details, then compare the recorded request, the result and the lines in the shared log
 * buffer.
 */
#include "app/services/api/user_files_api.h"

#include <gtest/gtest.h>

#include "shared/src/logging/app_logging_service.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel {
namespace {

using namespace test::api_test_names;

class UserFilesApiTest : public test::ApiClientTest {
 protected:
  // The initialisation is asynchronous and is run to its end here, because the test bodies read
  // the log buffer.
  UserFilesApiTest() { test::runUntilComplete(AppLoggingService::instance().initialize("0.0.0-test")); }

  // Only the token varies. The expected request body and the key in the expected log lines repeat
  // these values, so they have to change together.
  static platform::Future<std::optional<std::string>> registerReport(std::string token) {
    return registerUserFile(std::move(token), "application/pdf", 2048, "Policy.pdf", "bucket-1", "users/u1/p.pdf");
  }

  // The messages logged at `level` since the test began.
  static std::vector<std::string> messagesAt(const std::string& level) {
    std::vector<std::string> messages;
    for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
      // Plain log lines have the kind "trace"; records of other kinds are left out even if they
      // carry the same level.
      if (record.value("kind", "") == "trace" && record.value("level", "") == level)
        messages.push_back(record.value("message", ""));
    }
    return messages;
  }
};

// One reply of the backend with the result and the log line it must lead to.
struct RegisterCase {
  std::string label;
  FakeResponse reply;
  // The id, "none", or the failure.
  std::string outcome;
  // The start of the one error line logged, empty for none.
  std::string errorLine;
};

// The statuses 500 and 401 are the telling ones: each must reach the caller after a single
// request, with neither a retry nor a token refresh in between.
TEST_F(UserFilesApiTest, RegisterUserFileSendsOnePlainPostAndReportsEveryFailureToItsCaller) {
  const std::vector<RegisterCase> cases = {
      {"201 gives the new record's id", reply(201, R"({"assessment_file_uid":"f1"})"), "f1", ""},
      {"any 2xx is a success", reply(200, R"({"assessment_file_uid":"f2"})"), "f2", ""},
      {"a 2xx without an id gives none", reply(201, "{}"), "none", ""},
      {"a 2xx with an unreadable body gives none and is logged", reply(201), "none",
       "[registerUserFile] Error registering users/u1/p.pdf: "},
      {"a 500 is thrown after one attempt", reply(500, "boom"), "ServerError SERVER_ERROR",
       "[registerUserFile] HTTP 500: boom"},
      {"a 409 is thrown with its status code", reply(409, "taken"), "ApiError HTTP_409",
       "[registerUserFile] HTTP 409: taken"},
      {"a 401 is thrown without a token refresh", reply(401), "AuthenticationError TOKEN_EXPIRED",
       "[registerUserFile] HTTP 401: "},
  };
  for (const RegisterCase& row : cases) {
    SCOPED_TRACE(row.label);
    backend_.clearRequests();
    // The log buffer keeps growing over the rows, so its length before the call marks where this
    // row's lines begin. The first three rows log no error and the fourth logs one, so the fifth
    // starts at 1.
    const std::size_t errorsBefore = messagesAt("error").size();
    backend_.on("POST", "/go-api/user/files", [reply = row.reply](const FakeRequest&) { return reply; });
    platform::Future<std::optional<std::string>> registering = registerReport("plain-access-token");
    try {
      const std::optional<std::string> id = test::runUntilComplete(registering, std::chrono::seconds(10));
      EXPECT_EQ(id.value_or("none"), row.outcome);
    } catch (...) {
      // Turns the exception into its kind and code, such as "ApiError HTTP_409", to compare it
      // with the same field as an id.
      EXPECT_EQ(test::failureText(std::current_exception()), row.outcome);
    }
    // Must stop the test on a mismatch, since front() of an empty list is undefined.
    ASSERT_EQ(backend_.requests().size(), 1u);
    const test::RecordedRequest& request = backend_.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/go-api/user/files");
    EXPECT_EQ(request.body, R"({"name":"Policy.pdf","s3_bucket":"bucket-1","s3_key":"users/u1/p.pdf",)"
                            R"("content_type":"application/pdf","file_size":2048})");
    EXPECT_EQ(request.headers.get("Authorization"), "Bearer plain-access-token");
    EXPECT_EQ(request.headers.get("Content-Type"), "application/json");
    // The call is authorised by the bearer token alone.
    EXPECT_FALSE(request.headers.has("Cookie"));
    const std::vector<std::string> errors = messagesAt("error");
    // Iterator offsets are signed, hence the cast. The range is valid as long as the buffer has
    // not shrunk since errorsBefore was taken.
    const std::vector<std::string> newErrors(errors.begin() + static_cast<std::ptrdiff_t>(errorsBefore), errors.end());
    if (row.errorLine.empty()) {
      EXPECT_TRUE(newErrors.empty());
    } else {
      ASSERT_EQ(newErrors.size(), 1u);
      // Compares the start only, as the unreadable body's line goes on with error text. substr
      // cuts at the end of a shorter line, which then simply differs.
      EXPECT_EQ(newErrors[0].substr(0, row.errorLine.size()), row.errorLine);
    }
  }
}

// An empty token is not treated as an error: the caller gets no id, and a warning is logged.
TEST_F(UserFilesApiTest, RegisterUserFileWithoutATokenSendsNothing) {
  const std::optional<std::string> id = test::runUntilComplete(registerReport(""));
  EXPECT_FALSE(id);
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_EQ(messagesAt("warn"), std::vector<std::string>{"[registerUserFile] No access token — skipping"});
}

TEST_F(UserFilesApiTest, RegisterUserFileThatCannotConnectFailsWithANetworkError) {
  // Replaces the fake backend's address with a local port on which no listener is expected, so the
  // connection itself fails.
  overrideRecordRestBaseUrl("http://127.0.0.1:1");
  platform::Future<std::optional<std::string>> registering = registerReport("plain-access-token");
  try {
    (void)test::runUntilComplete(registering, std::chrono::seconds(10));
    ADD_FAILURE() << "the registration succeeded";
  } catch (...) {
    EXPECT_EQ(test::failureText(std::current_exception()), "NetworkError NETWORK_ERROR");
  }
  const std::vector<std::string> errors = messagesAt("error");
  // Guards the index below.
  ASSERT_EQ(errors.size(), 1u);
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(errors[0].rfind("[registerUserFile] Error registering users/u1/p.pdf: ", 0), 0u);
}

}  // namespace
}  // namespace tessarel
