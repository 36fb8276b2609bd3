/*
 * Reads and writes the short project record through one field table, so that both directions use
 * the same keys.
 */
#include "shared/src/models/linked_project_summary.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// A missing or empty date reads as the time of reading.
constexpr auto kLinkedProjectSummaryFields = recordFields(
    field("id", &LinkedProjectSummary::id, text), field("name", &LinkedProjectSummary::name, text),
    field("description", &LinkedProjectSummary::description, text),
    field("category", &LinkedProjectSummary::category, text), field("status", &LinkedProjectSummary::status, text),
    field("createdAt", &LinkedProjectSummary::createdAt, date.orNow()),
    field("updatedAt", &LinkedProjectSummary::updatedAt, date.orNow()));

}  // namespace

LinkedProjectSummary LinkedProjectSummary::fromJson(const Json& object) {
  LinkedProjectSummary summary;
  // expectObject runs first, so a value that is no object is refused before a field is read.
  readFields<kLinkedProjectSummaryFields>(summary, expectObject(object, "LinkedProjectSummary"));
  return summary;
}

// The optional texts are left out when unset, so a null that was read does not come back as a
// null.
Json LinkedProjectSummary::toJson() const { return writeFields<kLinkedProjectSummaryFields>(*this); }

}  // namespace tessarel
