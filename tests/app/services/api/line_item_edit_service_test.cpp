/*
 * Checks a batch edit of line items from the outgoing PUT to the decoded items, and also what the
 * call leaves behind in the logs and telemetry. One shared edit, kEdit, drives the reply table and
 * the logging tests, so that they differ only in what the backend answers. A success leaves an
 * info record, while a failure leaves one exception record and still reaches the caller. Edits
 * with a refused margin or discount stop before any request is made.
 */
#include "app/services/api/line_item_edit_service.h"

#include <gtest/gtest.h>

#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/logging/app_logging_service.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/logging/telemetry_for_test.h"

namespace tessarel::line_item_edit_service_test {
namespace {

using namespace test::api_test_names;

// dump() writes members in the order the Json holds them, so an expected text such as
// [{"uid":"l1","approved":true}] fixes the member order as well as the values.
std::string itemsText(const std::vector<Json>& items) { return "items " + Json(items).dump(); }

class LineItemEditServiceTest : public test::ApiClientTest {
 protected:
  // The test framework builds a new fixture object for each test, so this runs before each body.
  // The exact counts of 0 and 1 below hold only if no matching record is left over from an earlier
  // test.
  LineItemEditServiceTest() { test::useTelemetryInThisTest("1.0.0"); }

  static AppLoggingService& telemetry() { return AppLoggingService::instance(); }

  // The buffered records of `kind` whose "message" or "context" equals `text`.
  static std::size_t recordsOf(const std::string& kind, const std::string& key, const std::string& text) {
    std::size_t count = 0;
    for (const Json& record : telemetry().bufferedRecords()) {
      // A record that lacks the key reads as an empty string, so it cannot match the non-empty
      // texts the tests look for.
      if (record.value("kind", "") == kind && record.value(key, "") == text) ++count;
    }
    return count;
  }

  // Built from the running backend's base URL, because the log and exception records are matched
  // on the full address and not on the path alone.
  std::string endpoint() const { return backend_.baseUrl() + "/go-api/line-items/batch-edit"; }
};

// The two edits carry different members on purpose: the expected body has approved for l1 and
// quantity for l2, with nothing filled in for the member an edit leaves out.
const auto kEdit = [](ClientPtr c) {
  return described(LineItemEditService(c).batchEditLineItems(
                       {Json{{"uid", "l1"}, {"approved", true}}, Json{{"uid", "l2"}, {"quantity", 2}}}),
                   itemsText);
};
const std::string kEditBody = R"({"items":[{"uid":"l1","approved":true},{"uid":"l2","quantity":2}]})";

TEST_F(LineItemEditServiceTest, TheBatchIsPutAsOneJsonTextAndItsReplyDecoded) {
  const std::string path = "/go-api/line-items/batch-edit";
  // The reply decides between three results. A list, an empty body or null items mean no edited
  // items; items of another type, such as {}, raise a JsonTypeError; and a list is handed over as
  // it is, so the 3 in [{"uid":"l1"},3] survives.
  runCases({
      {"the edited items come back as objects", "PUT", path, "", kEditBody,
       reply(200, R"({"items":[{"uid":"l1","approved":true}]})"), kEdit, R"(items [{"uid":"l1","approved":true}])"},
      {"a list reply means nothing was edited", "PUT", path, "", kEditBody, reply(200, "[1]"), kEdit, "items []"},
      {"an empty reply means nothing was edited", "PUT", path, "", kEditBody, reply(200), kEdit, "items []"},
      {"null items mean nothing was edited", "PUT", path, "", kEditBody, reply(200, R"({"items":null})"), kEdit,
       "items []"},
      {"items that are no list fail", "PUT", path, "", kEditBody, reply(200, R"({"items":{}})"), kEdit,
       "JsonTypeError items"},
      {"an item that is no object is handed over for its reader to refuse", "PUT", path, "", kEditBody,
       reply(200, R"({"items":[{"uid":"l1"},3]})"), kEdit, R"(items [{"uid":"l1"},3])"},
  });
}

TEST_F(LineItemEditServiceTest, ASuccessfulCallIsLoggedWithItsStatus) {
  backend_.respond("PUT", "/go-api/line-items/batch-edit", 200, R"({"items":[]})");
  EXPECT_EQ(outcomeOf(kEdit(client_)), "items []");
  EXPECT_EQ(test::matchingLogRecords({.level = "info", .holds = {"PUT", endpoint(), "200"}}).size(), 1U);
  EXPECT_EQ(recordsOf("exception", "context", kApiErrorLog + endpoint()), 0U);
}

TEST_F(LineItemEditServiceTest, AServerErrorIsRetriedThenReportedOnceAndRethrown) {
  backend_.respond("PUT", "/go-api/line-items/batch-edit", 500, "down");
  EXPECT_EQ(outcomeOf(kEdit(client_)), "ServerError SERVER_ERROR");
  // Three requests but one exception record: the attempts are repeated below the place where the
  // failure is reported, so a retry does not add a record of its own.
  EXPECT_EQ(backend_.requests().size(), 3U);
  EXPECT_EQ(recordsOf("exception", "context", kApiErrorLog + endpoint()), 1U);
}

TEST_F(LineItemEditServiceTest, ADecodingErrorIsReportedAndRethrownWithoutARetry) {
  backend_.respond("PUT", "/go-api/line-items/batch-edit", 200, R"({"items":"x"})");
  EXPECT_EQ(outcomeOf(kEdit(client_)), "JsonTypeError items");
  // The server did answer 200, so the failure lies in reading the reply and the edit is not sent a
  // second time.
  EXPECT_EQ(backend_.requests().size(), 1U);
  EXPECT_EQ(recordsOf("exception", "context", kApiErrorLog + endpoint()), 1U);
}

TEST_F(LineItemEditServiceTest, AMarginOrDiscountAUserMayNotGiveFailsTheCallAndNothingIsSent) {
  backend_.respond("PUT", "/go-api/line-items/batch-edit", 200, R"({"items":[]})");
  const struct {
    Json edit;
    const char* field;
  } cases[] = {
      {Json{{"uid", "l1"}, {"discount", 3}}, "discount"},
      {Json{{"uid", "l1"}, {"margin", 0.9999999999999999}}, "margin"},
      {Json{{"uid", "l1"}, {"margin", -0.2}}, "margin"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.edit.dump());
    const auto edit = [&each](ClientPtr c) {
      return described(LineItemEditService(c).batchEditLineItems({each.edit}), itemsText);
    };
    const std::string outcome = outcomeOf(edit(client_));
    // The refusal arrives as an outcome text naming the field, for example "Invalid argument
    // (margin)". Only that part is compared.
    EXPECT_NE(outcome.find("Invalid argument (" + std::string(each.field) + ")"), std::string::npos) << outcome;
  }
  // Must come before the allowed edit, which sends a request of its own. The final count of 1 then
  // belongs to that edit alone.
  EXPECT_TRUE(backend_.requests().empty());
  // The accepted counterpart: a margin of 0.25 and a discount of exactly 1 pass, where a discount
  // of 3 was refused above.
  const auto allowed = [](ClientPtr c) {
    return described(
        LineItemEditService(c).batchEditLineItems({Json{{"uid", "l1"}, {"margin", 0.25}, {"discount", 1}}}), itemsText);
  };
  EXPECT_EQ(outcomeOf(allowed(client_)), "items []");
  EXPECT_EQ(backend_.requests().size(), 1U);
}

}  // namespace
}  // namespace tessarel::line_item_edit_service_test
