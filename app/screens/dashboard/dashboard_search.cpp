/*
 * Decides which assessments a dashboard filter keeps, one at a time or over a whole list. The list
 * form builds an index that folds case once per assessment, so that a query lowers only its own
 * search text. Both paths test type, then status group, then search; a change to one has to be
 * made in the other, or they stop agreeing.
 */
#include "app/screens/dashboard/dashboard_search.h"

#include "app/screens/assessments/assessment_display_ext.h"
#include "app/services/handlers/assessment_card_rules.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

bool contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

}  // namespace

bool dashboardFilterAdmits(const DashboardListFilter& filter, const Assessment& assessment) {
  if (!dashboardTypeAdmits(filter.type, upperCaseUnicode(assessment.category.value_or("")))) return false;
  if (!statusFilterGroupMatches(filter.status, assessment.status.value_or(ProcessingStatus::notStarted))) {
    return false;
  }
  if (filter.search.empty()) return true;
  const std::string needle = lowerCaseUnicode(filter.search);
  return contains(lowerCaseUnicode(assessmentDisplayName(assessment)), needle) ||
         contains(lowerCaseUnicode(displayDamageType(assessment)), needle) ||
         contains(lowerCaseUnicode(assessment.id.value_or("")), needle);
}

std::vector<std::shared_ptr<Assessment>> filterDashboardAssessments(
    std::span<const std::shared_ptr<Assessment>> assessments, const DashboardListFilter& filter) {
  // The index lives only for this call; the result outlasts it because it holds shared pointers.
  return DashboardSearchIndex(assessments).filter(filter);
}

// Takes a snapshot: a name, category or status changed afterwards is not seen until a new index is
// built.
DashboardSearchIndex::DashboardSearchIndex(std::span<const std::shared_ptr<Assessment>> assessments) {
  entries_.reserve(assessments.size());
  for (const std::shared_ptr<Assessment>& assessment : assessments) {
    // Null pointers are dropped here, so filter() never returns one.
    if (!assessment) continue;
    std::string text = lowerCaseUnicode(assessmentDisplayName(*assessment));
    // Without the separator a search could match across two fields: the name "roof" followed by
    // the type "hail" would be found by "fh", which dashboardFilterAdmits rejects.
    text += '\0';
    text += lowerCaseUnicode(displayDamageType(*assessment));
    text += '\0';
    text += lowerCaseUnicode(assessment->id.value_or(""));
    entries_.push_back(Entry{assessment, upperCaseUnicode(assessment->category.value_or("")),
                             assessment->status.value_or(ProcessingStatus::notStarted), std::move(text)});
  }
}

std::vector<std::shared_ptr<Assessment>> DashboardSearchIndex::filter(const DashboardListFilter& filter) const {
  const std::string needle = lowerCaseUnicode(filter.search);
  std::vector<std::shared_ptr<Assessment>> kept;
  for (const Entry& entry : entries_) {
    if (!dashboardTypeAdmits(filter.type, entry.category) || !statusFilterGroupMatches(filter.status, entry.status))
      continue;
    if (needle.empty() || contains(entry.searchText, needle)) kept.push_back(entry.assessment);
  }
  return kept;
}

}  // namespace tessarel
