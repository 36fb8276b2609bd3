#pragma once

#include <optional>
#include <string>

#include "platform/state/provider_family.h"
#include "platform/state/state_provider.h"

namespace tessarel {

// Which summary block an anchored edit may change.
struct AssessmentSummaryEditConstraint {
  std::string assessmentUid;
  std::string blockId;
};

// An edit request anchored on one block of a tender summary, as the report rendering builds it.
struct AssessmentSummaryAnchoredEdit {
  std::string instruction;
  std::string anchor;
  std::string selectedText;
  AssessmentSummaryEditConstraint constraint;
};

// The anchored edit of the assessment's summary that the agent has not written yet, or none. Kept.
inline const auto assessmentSummaryEditScopeProvider =
    platform::StateProviderFamily<std::optional<AssessmentSummaryAnchoredEdit>, std::string>(
        "assessmentSummaryEditScopeProvider",
        [](platform::Ref&, const std::string&) { return std::optional<AssessmentSummaryAnchoredEdit>(); })
        .autoDispose(false);

// Whether `current` is still the same edit: same assessment, same anchor, same block.
[[nodiscard]] bool isCurrentAssessmentSummaryEditScope(const std::optional<AssessmentSummaryAnchoredEdit>& current,
                                                       const AssessmentSummaryAnchoredEdit& edit);

}  // namespace tessarel
