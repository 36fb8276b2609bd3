#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

class AssessmentSummaryAnchoredEdit;
struct AssessmentChatContext;
struct FloatingChatPanelState;

enum class AssessmentChatChipKind : std::uint8_t { image, file, summaryBlock, lineItems };

// One context chip above the assessment chat's input.
struct AssessmentChatChip {
  friend bool operator==(const AssessmentChatChip&, const AssessmentChatChip&) = default;

  AssessmentChatChipKind kind = AssessmentChatChipKind::image;
  std::string label;
};

// The chips that apply, in order: the image and the file page in view unless dismissed (whatever the mode), the
// pending summary block and the selected line items (without empty and repeated uids). Pure.
[[nodiscard]] std::vector<AssessmentChatChip> assessmentChatChips(
    const AssessmentChatContext& context, const FloatingChatPanelState& panel,
    const std::optional<AssessmentSummaryAnchoredEdit>& summaryEdit);

// The chip's remove control: dismisses the image or file key for the session, clears the pending summary edit or
// the chat's line-item selection. From a view, with the container it is bound to.
void removeAssessmentChatChip(platform::ProviderContainer& container, const AssessmentChatContext& context,
                              AssessmentChatChipKind kind);

}  // namespace tessarel
