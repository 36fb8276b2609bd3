/*
 * Fetches an assessment's line item count and total from the fake backend and checks how replies
 * are read, how failures surface, and when two fingerprints are equal. Missing or null numbers and
 * an empty body read as zero, while an error status fails the future and leaves an error in the
 * log.
 */
#include "app/services/providers/line_items_fingerprint.h"

#include <gtest/gtest.h>

#include <functional>

#include "shared/src/errors/api_error.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::line_items_fingerprint_test {
namespace {

// The equality test further down has a suite name of its own, because GoogleTest does not allow
// TEST and TEST_F in one suite.
class LineItemsFingerprintTest : public test::ProvidersTest {};

TEST_F(LineItemsFingerprintTest, TheFingerprintReadsTheCountAndTotalWithZeroForWhatIsMissing) {
  const struct {
    const char* body;
    LineItemsFingerprint expected;
  } cases[] = {
      {R"({"count":3})", {3, 0}},
      {R"({"count":3,"totalCost":120.5})", {3, 120.5}},
      {R"({"count":null,"totalCost":7})", {0, 7}},
      {R"({})", {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    backend_.respond("GET", "/go-api/assessments/a1/line-items-fingerprint", 200, c.body);
    EXPECT_EQ(test::runUntilComplete(fetchLineItemsFingerprint(providerRef(), "a1")), c.expected);
  }
  EXPECT_EQ(backend_.requests().back().headers.get("Authorization"), clientBearer());
}

TEST_F(LineItemsFingerprintTest, EverySuccessStatusGivesTheFingerprintWhileAnErrorStatusIsTheClientsErrorAndLogged) {
  for (const unsigned status : {200U, 201U, 202U, 204U}) {
    SCOPED_TRACE(status);
    // A 204 has no body, which must read as {0, 0} and not as a parse error.
    backend_.respond("GET", "/go-api/assessments/a1/line-items-fingerprint", status,
                     status == 204 ? "" : R"({"count":2,"totalCost":9})");
    EXPECT_EQ(test::runUntilComplete(fetchLineItemsFingerprint(providerRef(), "a1")),
              (status == 204 ? LineItemsFingerprint{0, 0} : LineItemsFingerprint{2, 9}));
  }
  // Has to come before the 403 below, whose log record would otherwise be found here.
  EXPECT_EQ(lastRecordMatching({.level = "error", .holds = {kFingerprintFetchFailedLog}}), nullptr);
  backend_.respond("GET", "/go-api/assessments/a1/line-items-fingerprint", 403, "");
  (void)test::failureOf<AuthorizationError>(fetchLineItemsFingerprint(providerRef(), "a1"));
  EXPECT_NE(lastRecordMatching({.level = "error", .holds = {kFingerprintFetchFailedLog}}), nullptr);
}

TEST(LineItemsFingerprintEqualityTest, FingerprintsAreEqualOnlyWhenCountAndTotalAreExactlyEqual) {
  // Totals are compared without a tolerance, so 120.5 and 120.50000001 differ.
  const struct {
    LineItemsFingerprint a;
    LineItemsFingerprint b;
    bool equal;
  } cases[] = {
      {{3, 120.5}, {3, 120.5}, true},
      {{3, 120.5}, {3, 120.50000001}, false},
      {{3, 120.5}, {4, 120.5}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal);
    // Unequal values may share a hash, so hashes are compared for equal pairs only.
    if (c.equal) {
      EXPECT_EQ(std::hash<LineItemsFingerprint>()(c.a), std::hash<LineItemsFingerprint>()(c.b));
    }
  }
}

}  // namespace
}  // namespace tessarel::line_items_fingerprint_test
