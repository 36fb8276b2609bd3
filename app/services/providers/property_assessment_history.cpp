/*
 * Merges a property's own assessments and those of its claims into one list without repeated ids,
 * sorts it by creation time, and turns single fields of an assessment into display text. The
 * completed check runs on that merged list rather than on the raw ones, so it agrees with what the
 * history shows. Nothing here keeps state or changes the property; the text functions each replace
 * missing data with a fixed wording.
 */
#include "app/services/providers/property_assessment_history.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>
#include <utility>

#include "shared/src/models/assessment.h"
#include "shared/src/models/event.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/models/property.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace tessarel {

std::vector<std::shared_ptr<Assessment>> propertyAssessmentHistory(const Property& property) {
  std::vector<std::shared_ptr<Assessment>> ordered;
  // Maps an id to its index in `ordered`. The indexes hold only while the list just grows, so
  // sorting has to wait until the merge is done.
  std::map<std::string, std::size_t> placeOf;
  const auto keep = [&](const std::shared_ptr<Assessment>& assessment, bool replaces) {
    if (!assessment) return;
    // Assessments without an id all count under the empty id, so at most one of them stays.
    const std::string id = assessment->id.value_or("");
    // The size before the push is the index the new entry gets. Own A1, B, A2, where A1 and A2
    // share an id, give [A2, B]; a claim's copy of A is then dropped and its new C gives [A2, B,
    // C].
    const auto [at, added] = placeOf.try_emplace(id, ordered.size());
    if (added) {
      ordered.push_back(assessment);
    } else if (replaces) {
      ordered[at->second] = assessment;
    }
  };
  for (const auto& assessment : property.assessments) keep(assessment, true);
  // Claims come after the own assessments and never replace, so the property's version of an
  // assessment wins.
  for (const auto& event : property.events) {
    if (!event) continue;
    for (const auto& assessment : event->assessments) keep(assessment, false);
  }
  const std::int64_t undated = DateTime::local(1970, 1, 1).microsecondsSinceEpoch();
  const auto createdOf = [undated](const std::shared_ptr<Assessment>& assessment) {
    return assessment->createdAt ? assessment->createdAt->microsecondsSinceEpoch() : undated;
  };
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&createdOf](const auto& a, const auto& b) { return createdOf(a) > createdOf(b); });
  return ordered;
}

bool hasCompletedAssessment(const Property& property) {
  // A succeeded copy in a claim does not count when the property holds the same id with another
  // status.
  for (const auto& assessment : propertyAssessmentHistory(property)) {
    if (assessment->status && *assessment->status == ProcessingStatus::succeeded) return true;
  }
  return false;
}

std::string historyAssessmentName(const Assessment& assessment) {
  return assessment.name.value_or("Untitled Assessment");
}

std::string historyStatusLabel(const std::optional<ProcessingStatus>& status) {
  if (!status) return "Unknown";
  // The size is written out: an added status needs both a row and a higher number, as too many
  // rows do not compile and too few leave entries with empty labels.
  static constexpr std::array<std::pair<ProcessingStatus::Value, std::string_view>, 21> kLabels = {{
      {ProcessingStatus::notStarted, "Not Started"},
      {ProcessingStatus::itemExisted, "Item Existed"},
      {ProcessingStatus::queued, "Pending"},
      {ProcessingStatus::inPreProcessing, "Pre-processing"},
      {ProcessingStatus::inProgress, "In Progress"},
      {ProcessingStatus::indexing, "Indexing"},
      {ProcessingStatus::summarizing, "Summarizing"},
      {ProcessingStatus::preprocessed, "Preprocessed"},
      {ProcessingStatus::succeeded, "Completed"},
      {ProcessingStatus::errored, "Failed"},
      {ProcessingStatus::cancelled, "Cancelled"},
      {ProcessingStatus::expired, "Expired"},
      {ProcessingStatus::draft, "Draft"},
      {ProcessingStatus::archived, "Archived"},
      {ProcessingStatus::published, "Published"},
      {ProcessingStatus::submitted, "Submitted"},
      {ProcessingStatus::approved, "Approved"},
      {ProcessingStatus::underReview, "Under Review"},
      {ProcessingStatus::rejected, "Rejected"},
      {ProcessingStatus::todayActive, "Today"},
      {ProcessingStatus::backlog, "Backlog"},
  }};
  for (const auto& [value, label] : kLabels) {
    if (value == static_cast<ProcessingStatus::Value>(*status)) return std::string(label);
  }
  return "Unknown";
}

std::string historyDateText(const std::optional<DateTime>& date) {
  if (!date) return "Unknown date";
  // A date whose fields cannot be told reads the same as a missing one.
  const std::optional<LocalDateTimeFields> day = dateTimeFieldsAsRead(*date);
  if (!day) return "Unknown date";
  char text[32];
  // The temporary string gives "%s" a terminated text and lives until the call returns.
  std::snprintf(text, sizeof text, "%s %02d, %04d", std::string(shortMonthName(day->month)).c_str(), day->day,
                day->year);
  return text;
}

std::string historyCardDateText(const Assessment& assessment) {
  // The inspection date stands in only when there is no created date at all, not when the created
  // date has no readable fields.
  return historyDateText(assessment.createdAt ? assessment.createdAt : assessment.dateInspected);
}

std::string historyValueText(const Assessment& assessment) {
  // Written as not above 0 so that NaN is caught too, as every comparison with it is false.
  // Infinity passes that test and needs the finite check before rounding.
  if (!assessment.damageValue || !(*assessment.damageValue > 0) || !std::isfinite(*assessment.damageValue)) {
    return "N/A";
  }
  return assessment.currencySymbol.value_or("$") + std::to_string(std::llround(*assessment.damageValue));
}

}  // namespace tessarel
