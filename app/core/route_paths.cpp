/*
 * Builds the paths of record pages from their ids. Nested pages extend the path of their parent,
 * so a change to a parent's path carries over to the pages below it. Each id is encoded exactly
 * once, by the function that appends it; callers pass raw ids.
 */
#include "app/core/route_paths.h"

#include "platform/http/url_encoding.h"

namespace tessarel {

using platform::encodePathSegment;

std::string assessmentLocation(std::string_view assessmentId) {
  return "/assessments/" + encodePathSegment(assessmentId);
}

// The fixed "tender" segment keeps this path apart from assessmentLocation's: id "42" gives
// "/assessments/tender/42" here and "/assessments/42" there.
std::string tenderAssessmentLocation(std::string_view assessmentId) {
  return "/assessments/tender/" + encodePathSegment(assessmentId);
}

std::string quoteRequestLocation(std::string_view assessmentId, std::string_view quoteRequestId) {
  return assessmentLocation(assessmentId) + "/quotes/" + encodePathSegment(quoteRequestId);
}

// Ids "7" and "9" give "/assessments/7/quotes/9/comparison". The parent path is already encoded
// and must not be encoded again.
std::string quoteComparisonLocation(std::string_view assessmentId, std::string_view quoteRequestId) {
  return quoteRequestLocation(assessmentId, quoteRequestId) + "/comparison";
}

std::string customerQuoteLocation(std::string_view assessmentId, std::string_view customerQuoteId) {
  return assessmentLocation(assessmentId) + "/customer-quotes/" + encodePathSegment(customerQuoteId);
}

std::string assessmentReportLocation(std::string_view assessmentId, std::string_view reportId) {
  return assessmentLocation(assessmentId) + "/reports/" + encodePathSegment(reportId);
}

// Needs no assessment id, unlike assessmentReportLocation, which puts the report under its
// assessment.
std::string reportLocation(std::string_view reportId) { return "/reports/" + encodePathSegment(reportId); }

std::string recordLocation(std::string_view recordId) { return "/records/" + encodePathSegment(recordId); }

std::string claimLocation(std::string_view eventId) { return "/claims/" + encodePathSegment(eventId); }

std::string contactLocation(std::string_view contactUid) { return "/contacts/" + encodePathSegment(contactUid); }

std::string contactQuoteHistoryLocation(std::string_view contactUid) {
  return contactLocation(contactUid) + "/quote-history";
}

std::string contactRatesLocation(std::string_view contactUid) { return contactLocation(contactUid) + "/rates"; }

std::string propertyLocation(std::string_view propertyId) { return "/properties/" + encodePathSegment(propertyId); }

std::string ticketLocation(std::string_view ticketId) { return "/tickets/" + encodePathSegment(ticketId); }

std::string policyLocation(std::string_view policyId) { return "/settings/policies/" + encodePathSegment(policyId); }

std::string hubProjectLocation(std::string_view projectId) {
  // The constant is a plain character pointer, so it becomes a string before the slash literal can
  // be appended.
  return std::string(kHubProjectsLocation) + "/" + encodePathSegment(projectId);
}

}  // namespace tessarel
