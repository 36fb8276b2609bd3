/*
 * Maps an assessment's optional category text to a label, handling absent or empty text before
 * AssessmentType reads the rest.
 */
#include "app/screens/assessments/assessment_display_ext.h"

#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_type.h"

namespace tessarel {

std::string displayDamageType(const Assessment& assessment) {
  if (!assessment.category || assessment.category->empty()) return "Unknown";
  return AssessmentType::fromString(*assessment.category).toString();
}

}  // namespace tessarel
