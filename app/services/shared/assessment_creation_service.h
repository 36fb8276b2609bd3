#pragma once

#include <string>

#include "app/services/shared/assessment_creation_context.h"
#include "app/services/shared/validation_result.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/provider.h"

namespace tessarel {

inline constexpr const char* kDefaultConfigsLoadFailedLog = "Error loading default configs: ";

// The view-free rules of creating an assessment. Stateless; main loop only.
class AssessmentCreationService {
 public:
  // At most one error, by the context's type; never a warning. Completes at once and never fails.
  [[nodiscard]] platform::Future<ValidationResult> validateCreationContext(AssessmentCreationContext context) const;
  // The country's rates, tax and currency as {"labourRate", "materialRate", "marginRate", "taxRate", "taxName",
  // "currency", "currencySymbol"} in that order, a fixed fallback for each value the backend lacks. A country
  // without defaults (404) gives the fallbacks; any other failure is logged and gives them too. Never fails.
  [[nodiscard]] platform::Future<Json> loadDefaultConfigs(std::string country) const;
  // The body of a new draft assessment, its fourteen keys in wire order; a key missing from `defaults` takes the
  // fallback of loadDefaultConfigs. "dateInspected" is the clock's local time without a zone.
  [[nodiscard]] Json prepareDefaultAssessmentData(const AssessmentCreationContext& context, const Json& defaults) const;
};

extern const platform::Provider<std::shared_ptr<AssessmentCreationService>> assessmentCreationServiceProvider;

}  // namespace tessarel
