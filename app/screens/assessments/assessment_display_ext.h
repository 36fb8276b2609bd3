#pragma once

#include <string>

namespace tessarel {

class Assessment;

// The display name of an assessment's category: "Unknown" for none or empty text; otherwise the label of the
// category read as an AssessmentType (case-blind; any other text reads as "Damage Assessment").
[[nodiscard]] std::string displayDamageType(const Assessment& assessment);

}  // namespace tessarel
