#include "app/services/providers/assessment_summary_edit_scope.h"

namespace tessarel {

bool isCurrentAssessmentSummaryEditScope(const std::optional<AssessmentSummaryAnchoredEdit>& current,
                                         const AssessmentSummaryAnchoredEdit& edit) {
  return current && current->constraint() == edit.constraint() && current->anchor() == edit.anchor();
}

}  // namespace tessarel
