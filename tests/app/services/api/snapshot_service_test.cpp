/*
 * Checks the create and restore calls of SnapshotService: the request they post, the id they take
 * from the reply and what they leave in the log. Two call lambdas feed the shared case table. The
 * remaining tests make one call each and then read the buffer of the shared AppLoggingService
 * instance, which the fixture prepares before the test body runs.
 */
#include "app/services/api/snapshot_service.h"

#include <gtest/gtest.h>

#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/logging/app_logging_service.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/logging/telemetry_for_test.h"

namespace tessarel::snapshot_service_test {
namespace {

using namespace test::api_test_names;

class SnapshotServiceTest : public test::ApiClientTest {
 protected:
  // GoogleTest builds a new fixture object for each test, so telemetry is set up again before each
  // body.
  SnapshotServiceTest() { test::useTelemetryInThisTest("1.0.0"); }

  // Counts the exception records for one endpoint. The context must match in full, so callers pass
  // the base URL together with the path.
  static std::size_t reportedFailures(const std::string& endpoint) {
    std::size_t count = 0;
    for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
      // The defaults let records without a kind or context be skipped instead of throwing.
      if (record.value("kind", "") == "exception" && record.value("context", "") == kApiErrorLog + endpoint) ++count;
    }
    return count;
  }
};

const auto kCreate = [](test::ClientPtr c) {
  return test::described(SnapshotService(c).createSnapshot("a1"), [](const std::string& id) { return id; });
};
// The snapshot restored is s2, but the id handed back is that of the backup named in the reply,
// such as b1.
const auto kRestore = [](test::ClientPtr c) {
  return test::described(SnapshotService(c).restoreFromSnapshot("a1", "s2"), [](const std::string& id) { return id; });
};

// A reply object without a usable id fails with the operation's own error code, while a reply that
// is no object at all fails earlier as a JsonTypeError.
TEST_F(SnapshotServiceTest, CreateAndRestorePostWithoutABodyAndReadTheIdUnderData) {
  const std::string create = "/go-api/assessments/a1/snapshot";
  const std::string restore = "/go-api/assessments/a1/restore/s2";
  runCases({
      {"a create gives the new id", "POST", create, "", "", test::reply(200, R"({"data":{"snapshotUID":"s9"}})"),
       kCreate, "s9"},
      {"an empty id fails", "POST", create, "", "", test::reply(200, R"({"data":{"snapshotUID":""}})"), kCreate,
       "ApiError SNAPSHOT_CREATION_ERROR"},
      {"no data fails", "POST", create, "", "", test::reply(200, R"({"ok":true})"), kCreate,
       "ApiError SNAPSHOT_CREATION_ERROR"},
      {"an empty body is no object", "POST", create, "", "", test::reply(200), kCreate, "JsonTypeError reply"},
      {"a restore gives the backup's id", "POST", restore, "", "",
       test::reply(200, R"({"data":{"backupSnapshotUID":"b1"}})"), kRestore, "b1"},
      {"a restore without the backup id fails", "POST", restore, "", "", test::reply(200, R"({"data":{}})"), kRestore,
       "ApiError RESTORE_ERROR"},
  });
}

TEST_F(SnapshotServiceTest, AReplyWithoutTheIdIsReportedOnceWithItsMessageAndRethrown) {
  backend_.respond("POST", "/go-api/assessments/a1/snapshot", 200, R"({"data":{"snapshotUID":""}})");
  // Stays empty if the call does not throw, which makes the comparison below fail.
  std::string message;
  try {
    (void)test::runUntilComplete(SnapshotService(client_).createSnapshot("a1"), std::chrono::seconds(10));
  } catch (const ApiError& error) {
    message = error.message();
  }
  EXPECT_EQ(message, "Snapshot creation returned no UID");
  // Exactly one record: an error reported again on its way to the caller would count 2.
  EXPECT_EQ(reportedFailures(backend_.baseUrl() + "/go-api/assessments/a1/snapshot"), 1U);
}

TEST_F(SnapshotServiceTest, ASuccessIsLoggedWithTheNewIdAndNothingIsReported) {
  backend_.respond("POST", "/go-api/assessments/a1/restore/s1", 200, R"({"data":{"backupSnapshotUID":"b7"}})");
  EXPECT_EQ(outcomeOf(test::described(SnapshotService(client_).restoreFromSnapshot("a1", "s1"),
                                      [](const std::string& id) { return id; })),
            "b7");
  // Only the start of the message is matched, so the text after it may vary.
  EXPECT_EQ(test::matchingLogRecords({.level = "info", .startsWith = "Assessment restored from snapshot successfully"})
                .size(),
            1U);
  EXPECT_EQ(reportedFailures(backend_.baseUrl() + "/go-api/assessments/a1/restore/s1"), 0U);
}

}  // namespace
}  // namespace tessarel::snapshot_service_test
