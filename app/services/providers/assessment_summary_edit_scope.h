#pragma once

#include <optional>
#include <string>

#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "platform/state/provider_family.h"
#include "platform/state/state_provider.h"

namespace tessarel {

// The anchored edit of the assessment's summary that the agent has not written yet, or none. Kept.
extern const platform::StateProviderFamily<std::optional<AssessmentSummaryAnchoredEdit>, std::string>
    assessmentSummaryEditScopeProvider;

// Whether `current` is still the same edit: same assessment and block (an edit's anchor is its block).
[[nodiscard]] bool isCurrentAssessmentSummaryEditScope(const std::optional<AssessmentSummaryAnchoredEdit>& current,
                                                       const AssessmentSummaryAnchoredEdit& edit);

}  // namespace tessarel
