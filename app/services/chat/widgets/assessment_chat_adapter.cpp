/*
 * Connects the chat panel to one assessment, named by context_. Tool completions, the fingerprint
 * and the chips are passed to free functions with that context or its id, so little logic sits
 * here. Chips are computed from the panel state and the pending summary edit, and a chip's remove
 * button goes back through the container to change that state.
 */
#include "app/services/chat/widgets/assessment_chat_adapter.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/screens/assessments/widgets/measurement/measurement_annotation_converter.h"
#include "app/services/chat/assessment_chat_chips.h"
#include "app/services/chat/assessment_chat_tool_refresh.h"
#include "app/services/chat/widgets/assessment_chat_chip_view.h"
#include "app/services/chat/widgets/chat_notify_toast.h"
#include "app/services/providers/assessment_summary_edit_scope.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "platform/state/provider_container.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

namespace tessarel {

AssessmentChatAnnotationsGetter AssessmentChatAdapter::convertingDrawables(AssessmentChatDrawablesGetter drawables) {
  // An empty getter gives an empty function and not a wrapper, so a caller can still test whether
  // there is a source. A nullopt from the getter stays nullopt, apart from an empty list, which
  // goes to the converter.
  if (!drawables) return {};
  return [drawables = std::move(drawables)]() -> std::optional<std::vector<std::shared_ptr<Annotation>>> {
    const auto triple = drawables();
    if (!triple) return std::nullopt;
    const auto& [list, imageSize, fitted] = *triple;
    return MeasurementAnnotationConverter::drawablesToAnnotations(list, imageSize, fitted);
  };
}

ChatFingerprintProbe AssessmentChatAdapter::fingerprint() const {
  // The id is copied, so the probe can be called after the adapter is gone.
  return [assessmentId = context_.assessmentId](platform::Ref ref) {
    return fetchAssessmentChatFingerprint(std::move(ref), assessmentId);
  };
}

void AssessmentChatAdapter::onToolCompleted(const platform::Ref& ref, const std::string& toolName) const {
  refreshAfterAssessmentTool(ref, context_.assessmentId, toolName);
}

std::vector<Gtk::Widget*> AssessmentChatAdapter::buildContextChips(Gtk::Widget&, const platform::Ref& ref) const {
  const FloatingChatPanelState& panel = ref.watch(floatingChatPanelControllerProvider);
  const auto& summaryEdit = ref.watch(assessmentSummaryEditScopeProvider(context_.assessmentId));
  std::vector<Gtk::Widget*> views;
  platform::ProviderContainer& container = ref.container();
  for (const AssessmentChatChip& chip : assessmentChatChips(context_, panel, summaryEdit)) {
    // The closure copies the context and the kind, since `chip` ends with its loop pass. The
    // container is held by reference and has to outlive the view.
    views.push_back(buildAssessmentChatChipView(chip, [&container, context = context_, kind = chip.kind] {
      removeAssessmentChatChip(container, context, kind);
    }));
  }
  return views;
}

void AssessmentChatAdapter::notify(Gtk::Widget& context, ChatNotifyLevel level, const std::string& message) const {
  showChatNotifyToast(context, level, message);
}

}  // namespace tessarel
