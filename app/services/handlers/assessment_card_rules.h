#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/assessment_type.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {

class Assessment;
class DateTime;

// What the dashboard's assessment card shows and offers, decided without a window.

inline constexpr const char* kAssessmentIdCopiedToast = "Assessment ID copied: ";
inline constexpr const char* kAssessmentArchivedToast = "Assessment archived";
inline constexpr const char* kAssessmentArchiveFailedPrefix = "Failed to archive: ";
inline constexpr const char* kArchiveAssessmentTitle = "Archive Assessment";
inline constexpr const char* kDeleteAssessmentTitle = "Delete Assessment";

// The name, else the claim's name, else "Unnamed Assessment".
[[nodiscard]] std::string assessmentDisplayName(const Assessment& assessment);
// The description trimmed; empty without one.
[[nodiscard]] std::string assessmentCardDescription(const Assessment& assessment);
// The category read as a type; a missing or unknown one counts as a damage assessment.
[[nodiscard]] AssessmentType assessmentCardType(const Assessment& assessment);
// "Rapid", "Damage", "General", "Tender", "Project".
[[nodiscard]] std::string_view assessmentTypePillLabel(AssessmentType type);
// The route that opens the assessment: "/assessments/tender/<id>" for "TENDERASSESSMENT", else "/assessments/<id>",
// the id as one path segment.
[[nodiscard]] std::string assessmentDetailsLocation(const Assessment& assessment);

// The colour of a status pill, resolved against the theme by the card.
enum class AssessmentStatusTone { emerald, violet, blue, amber, error, muted };

struct AssessmentStatusPillLook {
  std::string label;
  AssessmentStatusTone tone = AssessmentStatusTone::muted;
  // A Material icon name.
  std::string icon;

  bool operator==(const AssessmentStatusPillLook&) const = default;
};

// The pill of a status; none reads as "Not Started".
[[nodiscard]] AssessmentStatusPillLook assessmentStatusPill(std::optional<ProcessingStatus> status);

// One item of the card's actions menu: the value it reports and its label.
struct AssessmentMenuEntry {
  std::string value;
  std::string label;

  bool operator==(const AssessmentMenuEntry&) const = default;
};

// The id ("copy_id") always; "Edit", "Duplicate", "Archive", "Delete" only for a user who may edit.
[[nodiscard]] std::vector<AssessmentMenuEntry> assessmentMenuEntries(const Assessment& assessment, bool mayEdit);

// The questions before an archive and a delete, naming the assessment.
[[nodiscard]] std::string archiveAssessmentQuestion(const Assessment& assessment);
[[nodiscard]] std::string deleteAssessmentQuestion(const Assessment& assessment);

}  // namespace tessarel
