/*
 * Builds the chips from the chat's context, the panel state and the pending summary edit, and
 * undoes the state behind a chip when it is removed. Nothing is stored here: removal writes to the
 * panel controller or the summary edit scope, and the chip is absent when the list is next built
 * from the new state.
 */
#include "app/services/chat/assessment_chat_chips.h"

#include <algorithm>

#include "app/services/chat/assessment_chat_context.h"
#include "app/services/providers/assessment_summary_edit_scope.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "platform/state/provider_container.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

namespace tessarel {

std::vector<AssessmentChatChip> assessmentChatChips(const AssessmentChatContext& context,
                                                    const FloatingChatPanelState& panel,
                                                    const std::optional<AssessmentSummaryAnchoredEdit>& summaryEdit) {
  const std::string& key = context.assessmentId;
  std::vector<AssessmentChatChip> chips;
  if (context.contextImageId && !context.contextImageId->empty() &&
      !panel.isContextDismissed(key, context.imageContextKey())) {
    chips.push_back({AssessmentChatChipKind::image, "Image UID: " + *context.contextImageId});
  }
  if (context.assessmentFileId && !context.assessmentFileId->empty() &&
      !panel.isContextDismissed(key, context.fileContextKey())) {
    std::string label = "File UID: " + *context.assessmentFileId;
    if (context.pageNumber) label += " \u2022 Page " + std::to_string(*context.pageNumber);
    chips.push_back({AssessmentChatChipKind::file, std::move(label)});
  }
  if (summaryEdit) chips.push_back({AssessmentChatChipKind::summaryBlock, "Summary block: " + summaryEdit->anchor()});
  std::vector<std::string> uids;
  for (const std::string& uid : panel.selectedLineItemUidsFor(key)) {
    // Keeps the first of each uid in the order of selection: "a", "", "b", "a" gives "a, b". A
    // selection of only empty uids gives no chip.
    if (!uid.empty() && std::ranges::find(uids, uid) == uids.end()) uids.push_back(uid);
  }
  if (!uids.empty()) {
    std::string label = "Line item UIDs: ";
    for (std::size_t i = 0; i < uids.size(); ++i) label += (i == 0 ? "" : ", ") + uids[i];
    chips.push_back({AssessmentChatChipKind::lineItems, std::move(label)});
  }
  return chips;
}

void removeAssessmentChatChip(platform::ProviderContainer& container, const AssessmentChatContext& context,
                              AssessmentChatChipKind kind) {
  FloatingChatPanelController& panel = container.notifier(floatingChatPanelControllerProvider);
  // Image and file are only marked as dismissed, under the same keys the list above checks, while
  // the summary edit and the line-item selection are really cleared.
  switch (kind) {
    case AssessmentChatChipKind::image:
      panel.dismissChatContext(context.assessmentId, context.imageContextKey());
      break;
    case AssessmentChatChipKind::file:
      panel.dismissChatContext(context.assessmentId, context.fileContextKey());
      break;
    case AssessmentChatChipKind::summaryBlock:
      container.notifier(assessmentSummaryEditScopeProvider(context.assessmentId)).set(std::nullopt);
      break;
    case AssessmentChatChipKind::lineItems:
      panel.setSelectedLineItemUidsForChat(context.assessmentId, {});
      break;
  }
}

}  // namespace tessarel
