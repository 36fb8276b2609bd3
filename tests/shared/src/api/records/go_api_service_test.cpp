/*
 * Tests the address search of GoApiService: what it sends, how it decodes the reply, and what it
 * logs on success and on failure. Table cases reduce an outcome to a short text, a result list
 * through addressesText and an error to its type and detail, so that one comparison covers both.
 * The logging tests read the records buffered by the shared AppLoggingService instead.
 */
#include "shared/src/api/records/go_api_service.h"

#include <gtest/gtest.h>

#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/models/address.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/logging/telemetry_for_test.h"

namespace tessarel::go_api_service_test {
namespace {

using namespace test::api_test_names;

std::string addressesText(const std::vector<std::shared_ptr<Address>>& addresses) {
  std::string text = std::to_string(addresses.size()) + " addresses";
  for (const auto& address : addresses) text += " " + address->id;
  return text;
}

class GoApiServiceTest : public test::ApiClientTest {
 protected:
  // The log tests below read buffered records, so telemetry is set up before the test body runs.
  GoApiServiceTest() { test::useTelemetryInThisTest("0.0.0-test"); }

  // The records whose message is `message`, as JSON texts.
  static std::vector<Json> recordsWithMessage(const std::string& message) {
    std::vector<Json> found;
    for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
      // A record without a message compares as an empty text.
      if (record.value("message", "") == message) found.push_back(record);
    }
    return found;
  }

  static bool anyRecordMentions(const std::string& text) {
    for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
      // The whole serialised record is searched, so the text may sit in any field; quotes and
      // backslashes would have to be given in escaped form.
      if (record.dump().find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(GoApiServiceTest, AddressSearchSendsTheQueryAndDecodesAStrictList) {
  const auto search = [](ClientPtr c) { return described(GoApiService(c).addressSearch("1 Main St"), addressesText); };
  // In the third case one bad element fails the whole list instead of being dropped, so a caller
  // does not get a partial result. Spaces become + in the query, as form encoding demands.
  runCases({
      {"the search text is form-encoded under q", "GET", "/go-api/addresses/search", "q=1+Main+St", "",
       reply(200, R"({"addresses":[{"id":"a1","fullAddress":"1 Main St"},{"id":"a2"}]})"), search, "2 addresses a1 a2"},
      {"a reply without addresses is an empty list", "GET", "/go-api/addresses/search", "q=1+Main+St", "",
       reply(200, "{}"), search, "0 addresses"},
      {"an element that is no object fails the search", "GET", "/go-api/addresses/search", "q=1+Main+St", "",
       reply(200, R"({"addresses":[{"id":"a1"},3]})"), search, "JsonTypeError addresses"},
      {"an HTTP failure passes unchanged", "GET", "/go-api/addresses/search", "q=1+Main+St", "", reply(400, "bad q"),
       search, "ValidationError VALIDATION_ERROR"},
  });
}

TEST_F(GoApiServiceTest, AddressSearchLogsItsStartAndItsResultCount) {
  backend_.respond("GET", "/go-api/addresses/search", 200, "{}");
  const auto found = test::runUntilComplete(GoApiService(client_).addressSearch("Queen St"));
  EXPECT_TRUE(found.empty());

  // The endpoint is logged with the encoded query, while the query field keeps the text as typed.
  const std::string endpoint = backend_.baseUrl() + "/go-api/addresses/search?q=Queen+St";
  const std::vector<Json> started = recordsWithMessage(kAddressSearchStartedLog);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].value("query", ""), "Queen St");
  EXPECT_EQ(started[0].value("endpoint", ""), endpoint);
  const std::vector<Json> completed = recordsWithMessage(kAddressSearchCompletedLog);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0].value("query", ""), "Queen St");
  // The count is logged as a string; reading a number with a string default would throw.
  EXPECT_EQ(completed[0].value("resultCount", ""), "0");
  EXPECT_TRUE(completed[0].contains("duration"));
  EXPECT_FALSE(anyRecordMentions(kApiErrorLog));
}

TEST_F(GoApiServiceTest, AFailedSearchIsReportedToTheErrorHandlerBeforeItReachesTheCaller) {
  // The status is 200, so the failure arises in decoding: the element is a string, not an object.
  backend_.respond("GET", "/go-api/addresses/search", 200, R"({"addresses":["1 Main St"]})");
  EXPECT_THROW((void)test::runUntilComplete(GoApiService(client_).addressSearch("Main")), JsonTypeError);
  EXPECT_TRUE(anyRecordMentions(kApiErrorLog + backend_.baseUrl() + "/go-api/addresses/search?q=Main"));
  EXPECT_TRUE(recordsWithMessage(kAddressSearchCompletedLog).empty());
}

}  // namespace
}  // namespace tessarel::go_api_service_test
