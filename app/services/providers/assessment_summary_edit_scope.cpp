/*
 * Keeps one pending summary edit per key, starting with none, and tells whether a given edit is
 * still the one held.
 */
#include "app/services/providers/assessment_summary_edit_scope.h"

namespace tessarel {

bool isCurrentAssessmentSummaryEditScope(const std::optional<AssessmentSummaryAnchoredEdit>& current,
                                         const AssessmentSummaryAnchoredEdit& edit) {
  // No current edit matches nothing; that test must come first, since the comparisons dereference
  // it.
  return current && current->constraint() == edit.constraint() && current->anchor() == edit.anchor();
}

const platform::StateProviderFamily<std::optional<AssessmentSummaryAnchoredEdit>, std::string>
    assessmentSummaryEditScopeProvider =
        platform::StateProviderFamily<std::optional<AssessmentSummaryAnchoredEdit>, std::string>(
            "assessmentSummaryEditScopeProvider",
            [](platform::Ref&, const std::string&) { return std::optional<AssessmentSummaryAnchoredEdit>(); })
            .autoDispose(false);

}  // namespace tessarel
