/*
 * Tests the hiding conditions in turn.
 */
#include "app/services/chat/assessment_run_cta_visibility.h"

namespace tessarel {

bool isAssessmentRunCtaShown(const AssessmentRunCtaInputs& inputs) {
  if (!inputs.assessmentLoaded) return false;
  if (inputs.mode != ChatPanelMode::document && inputs.category == "BASICASSESSMENT") return false;
  if (inputs.conversationHasMessages || inputs.sessionRunning) return false;
  // An absent count hides nothing: none or 0 shows the call to action, 1 hides it.
  return !(inputs.loadedLineItemCount && *inputs.loadedLineItemCount >= 1);
}

}  // namespace tessarel
