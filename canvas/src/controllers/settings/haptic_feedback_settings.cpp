/*
 * Names the feedback kind and supplies an impact that does nothing, whatever its argument.
 */
#include "canvas/src/controllers/settings/haptic_feedback_settings.h"

#include "shared/src/models/model_text.h"

namespace tessarel {

std::string toString(HapticFeedbackSettings) { return memberText("HapticFeedbackSettings", "medium"); }

void impact(HapticFeedbackSettings) {}

}  // namespace tessarel
