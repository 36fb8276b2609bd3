#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/utils/date_time.h"

namespace tessarel {

class Assessment;
class ProcessingStatus;
class Property;

// What the property's assessment history shows, decided without a window.

// The property's own assessments, then those of its claims in order whose ids are new; a later own one with a known
// id takes the earlier one's place. Newest created first, an undated one as of 1 January 1970 local time; equal
// times keep their order.
[[nodiscard]] std::vector<std::shared_ptr<Assessment>> propertyAssessmentHistory(const Property& property);
// Whether an assessment of that history has completed (SUCCEEDED): the header's "Assessment Completed" badge says so
// only then.
[[nodiscard]] bool hasCompletedAssessment(const Property& property);

// "Untitled Assessment" without a name.
[[nodiscard]] std::string historyAssessmentName(const Assessment& assessment);
// "Completed" for SUCCEEDED, "Pending" for QUEUED, ...; "Unknown" without a status.
[[nodiscard]] std::string historyStatusLabel(const std::optional<ProcessingStatus>& status);
// "Mar 05, 2025" in the zone the date was read in (UTC for a time with a zone designator); "Unknown date" without.
[[nodiscard]] std::string historyDateText(const std::optional<DateTime>& date);
// The created date's text, else the inspection date's.
[[nodiscard]] std::string historyCardDateText(const Assessment& assessment);
// The assessment's symbol (else "$") and its value rounded to a whole number, half up, without separators ("€1235"
// for 1234.5); "N/A" without a value above 0.
[[nodiscard]] std::string historyValueText(const Assessment& assessment);

}  // namespace tessarel
