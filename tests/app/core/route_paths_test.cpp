/*
 * Compares the path built by each location function with the full text expected, using ids that
 * contain characters with a meaning in a URL.
 */
#include "app/core/route_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarel::route_paths_test {
namespace {

// An id is one path segment whatever it holds, so none can lead to another page or add a query.
TEST(RoutePathsTest, EachIdIsOneEncodedSegmentOfItsPage) {
  // Slash, question mark, equals sign, hash and space are percent-encoded, while dots and hyphens
  // stay. So a/../settings becomes a%2F..%2Fsettings: with no bare slash left, the two dots are
  // not a segment of their own and cannot climb to /settings. Functions with two ids encode each
  // one separately, and the slashes between segments stay plain.
  const struct {
    std::string built;
    const char* expected;
  } cases[] = {
      {assessmentLocation("asm-1001"), "/assessments/asm-1001"},
      {assessmentLocation("a/../settings"), "/assessments/a%2F..%2Fsettings"},
      {tenderAssessmentLocation("t 1"), "/assessments/tender/t%201"},
      {quoteRequestLocation("asm-1", "q?x=1"), "/assessments/asm-1/quotes/q%3Fx%3D1"},
      {quoteComparisonLocation("asm-1", "q-2"), "/assessments/asm-1/quotes/q-2/comparison"},
      {customerQuoteLocation("asm-1", "cq#3"), "/assessments/asm-1/customer-quotes/cq%233"},
      {assessmentReportLocation("asm-1", "rep-9"), "/assessments/asm-1/reports/rep-9"},
      {reportLocation("rep-9"), "/reports/rep-9"},
      {recordLocation("rec/1"), "/records/rec%2F1"},
      {claimLocation("evt-4"), "/claims/evt-4"},
      {contactLocation("c#1"), "/contacts/c%231"},
      {contactQuoteHistoryLocation("c/1"), "/contacts/c%2F1/quote-history"},
      {contactRatesLocation("c?1"), "/contacts/c%3F1/rates"},
      {propertyLocation("p/2"), "/properties/p%2F2"},
      {ticketLocation("t 5"), "/tickets/t%205"},
      {policyLocation("pol?1"), "/settings/policies/pol%3F1"},
      {hubProjectLocation("p 7"), "/cadix/projects/p%207"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

}  // namespace
}  // namespace tessarel::route_paths_test
