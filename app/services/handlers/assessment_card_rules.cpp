/*
 * Turns an Assessment into the texts, route, status pill and menu entries of its card. The
 * functions keep no state and work from their arguments alone, with a missing field replaced by a
 * fallback or an empty string. Both confirmation questions build on assessmentDisplayName, so they
 * name the record by the same rule as any other caller of it.
 */
#include "app/services/handlers/assessment_card_rules.h"

#include "app/core/route_paths.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/event.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::string assessmentDisplayName(const Assessment& assessment) {
  if (assessment.name) return *assessment.name;
  // The event is tested before its name is read, so a record without an event falls through to the
  // fixed text.
  if (assessment.event && assessment.event->name) return *assessment.event->name;
  return "Unnamed Assessment";
}

std::string assessmentCardDescription(const Assessment& assessment) {
  if (!assessment.description) return {};
  return std::string(trimText(*assessment.description));
}

AssessmentType assessmentCardType(const Assessment& assessment) {
  return AssessmentType::fromString(assessment.category);
}

std::string_view assessmentTypePillLabel(AssessmentType type) {
  switch (type) {
    case AssessmentType::basicAssessment:
      return "Rapid";
    case AssessmentType::damageAssessment:
      return "Damage";
    case AssessmentType::generalWorkAssessment:
      return "General";
    case AssessmentType::tenderAssessment:
      return "Tender";
    case AssessmentType::projectManagement:
      return "Project";
  }
  // Reached only by a value that matches no case above; it reads as "Damage", in line with
  // assessmentCardType's fallback.
  return "Damage";
}

std::string assessmentDetailsLocation(const Assessment& assessment) {
  const std::string id = assessment.id.value_or("");
  // Compares the raw category, not the parsed type: only this exact string opens the tender route,
  // and a missing category takes the plain one.
  return assessment.category == "TENDERASSESSMENT" ? tenderAssessmentLocation(id) : assessmentLocation(id);
}

AssessmentStatusPillLook assessmentStatusPill(std::optional<ProcessingStatus> status) {
  using S = ProcessingStatus;
  using T = AssessmentStatusTone;
  // "Completed" and "Approved" share an icon, as do "Processing" and "Expired" (the updated date's clock).
  switch (status.value_or(S::notStarted)) {
    case S::succeeded:
    case S::itemExisted:
      return {"Completed", T::emerald, "check_circle"};
    // Six stages of work collapse into one pill, so moving from queued to indexing changes nothing
    // on the card.
    case S::inProgress:
    case S::queued:
    case S::inPreProcessing:
    case S::indexing:
    case S::summarizing:
    case S::preprocessed:
      return {"Processing", T::violet, "schedule"};
    case S::errored:
      return {"Failed", T::error, "error"};
    case S::published:
      return {"Published", T::blue, "public"};
    case S::submitted:
      return {"Submitted", T::blue, "send"};
    case S::approved:
      return {"Approved", T::emerald, "check_circle"};
    case S::underReview:
      return {"Under Review", T::amber, "rate_review"};
    case S::rejected:
      return {"Rejected", T::error, "cancel"};
    case S::cancelled:
      return {"Cancelled", T::muted, "block"};
    case S::expired:
      return {"Expired", T::muted, "schedule"};
    case S::archived:
      return {"Archived", T::muted, "archive"};
    case S::draft:
      return {"Draft", T::muted, "edit_note"};
    // These leave the switch for the shared return below. A missing status arrives here too,
    // having been replaced by notStarted in the switch expression.
    case S::notStarted:
    case S::todayActive:
    case S::backlog:
      break;
  }
  return {"Not Started", T::muted, "radio_button_unchecked"};
}

std::vector<AssessmentMenuEntry> assessmentMenuEntries(const Assessment& assessment, bool mayEdit) {
  // The label of this entry is the id itself, or empty without one. It comes first, so the list
  // holds one entry for a reader and five, in this order, for someone who may edit.
  std::vector<AssessmentMenuEntry> entries{{"copy_id", assessment.id.value_or("")}};
  if (mayEdit) {
    entries.insert(entries.end(),
                   {{"edit", "Edit"}, {"duplicate", "Duplicate"}, {"archive", "Archive"}, {"delete", "Delete"}});
  }
  return entries;
}

std::string archiveAssessmentQuestion(const Assessment& assessment) {
  return "Archive this assessment?\n\nProperty: " + assessmentDisplayName(assessment) +
         "\n\nArchived assessments are hidden by default but can be found using the Archived filter.";
}

std::string deleteAssessmentQuestion(const Assessment& assessment) {
  // The id is added because names can coincide: two records without any name would both read
  // "Unnamed Assessment" here.
  return "Are you sure you want to delete this assessment?\n\nProperty: " + assessmentDisplayName(assessment) +
         "\nAssessment ID: #" + assessment.id.value_or("") + "\n\nThis action cannot be undone.";
}

}  // namespace tessarel
