#include "app/services/providers/assessment_summary_edit_scope.h"

namespace tessarel {

bool isCurrentAssessmentSummaryEditScope(const std::optional<AssessmentSummaryAnchoredEdit>& current,
                                         const AssessmentSummaryAnchoredEdit& edit) {
  return current && current->constraint.assessmentUid == edit.constraint.assessmentUid &&
         current->anchor == edit.anchor && current->constraint.blockId == edit.constraint.blockId;
}

}  // namespace tessarel
