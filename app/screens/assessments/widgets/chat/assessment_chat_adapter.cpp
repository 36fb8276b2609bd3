/*
 * Ties the chat panel's hooks to one assessment: the overrides draw on context_ for the
 * assessment's id or rules, add what only the view can give, and pass the work to the chat
 * services. Nothing changes between calls. The callbacks handed out copy the id or the context
 * instead of capturing `this`, so they stay usable after the adapter has been replaced. Uploads
 * and citations also receive an AssessmentChatView, which carries the view's cancellation into
 * work that may outlast it.
 */
#include "app/screens/assessments/widgets/chat/assessment_chat_adapter.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/router/auth_router.h"
#include "app/screens/assessments/widgets/chat/assessment_chat_chip_view.h"
#include "app/screens/assessments/widgets/chat/assessment_chat_run_cta.h"
#include "app/screens/assessments/widgets/chat/assessment_questions_strip.h"
#include "app/services/chat/assessment_chat_chips.h"
#include "app/services/chat/assessment_chat_citation.h"
#include "app/services/chat/assessment_chat_tool_refresh.h"
#include "app/services/chat/assessment_chat_upload_flow.h"
#include "app/services/chat/peer_sessions_source_adapter.h"
#include "app/services/measurement/measurement_annotation_converter.h"
#include "app/services/providers/assessment_summary_edit_scope.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "app/widgets/chat/chat_notify_toast.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "shared/src/widgets/external_url.h"

namespace tessarel {
namespace {

// The view's flows toast on it only while it lives, which their token tells.
AssessmentChatView chatViewOf(Gtk::Widget& context, const platform::Ref& ref) {
  // One token serves both uses below: the toast callback asks it before showing, and `.gone` lets
  // the flow itself see the same cancellation.
  const platform::CancellationToken gone = platform::widgetScope(context).token();
  return {.ref = ref,
          .toast =
              [widget = &context, gone](ChatNotifyLevel level, const std::string& message) {
                // The widget is captured as a raw pointer, so the token must be asked before the
                // pointer is dereferenced; a message that comes too late is dropped.
                if (!gone.isCancelled()) showChatNotifyToast(*widget, level, message);
              },
          .gone = gone};
}

}  // namespace

AssessmentChatAnnotationsGetter AssessmentChatAdapter::convertingDrawables(AssessmentChatDrawablesGetter drawables) {
  // An empty getter stays empty, so a caller can still test for it. Wrapped in the lambda it would
  // look present and throw std::bad_function_call when called.
  if (!drawables) return {};
  return [drawables = std::move(drawables)]() -> std::optional<std::vector<std::shared_ptr<Annotation>>> {
    // Read on every call, so the annotations match the drawables at that moment, not at the time
    // the context was built.
    const auto triple = drawables();
    // No view data gives nullopt, whereas an empty drawable list still goes through the converter.
    if (!triple) return std::nullopt;
    const auto& [list, imageSize, fitted] = *triple;
    return MeasurementAnnotationConverter::drawablesToAnnotations(list, imageSize, fitted);
  };
}

ChatFingerprintProbe AssessmentChatAdapter::fingerprint() const {
  return [assessmentId = context_.assessmentId](platform::Ref ref) {
    return fetchAssessmentChatFingerprint(std::move(ref), assessmentId);
  };
}

void AssessmentChatAdapter::onToolCompleted(const platform::Ref& ref, const std::string& toolName) const {
  refreshAfterAssessmentTool(ref, context_.assessmentId, toolName);
}

std::vector<Gtk::Widget*> AssessmentChatAdapter::buildContextChips(Gtk::Widget&, const platform::Ref& ref) const {
  // Both watches come before the loop, so they are registered even when no chip results and a
  // later change can still bring one.
  const FloatingChatPanelState& panel = ref.watch(floatingChatPanelControllerProvider);
  const auto& summaryEdit = ref.watch(assessmentSummaryEditScopeProvider(context_.assessmentId));
  std::vector<Gtk::Widget*> views;
  platform::ProviderContainer& container = ref.container();
  for (const AssessmentChatChip& chip : assessmentChatChips(context_, panel, summaryEdit)) {
    // The click comes long after this call. `chip` refers into a vector that ends with the loop
    // and `ref` is the caller's, so the callback copies the context and the kind and reaches the
    // state through the container, which must outlive the chip.
    views.push_back(buildAssessmentChatChipView(chip, [&container, context = context_, kind = chip.kind] {
      removeAssessmentChatChip(container, context, kind);
    }));
  }
  return views;
}

Gtk::Widget* AssessmentChatAdapter::buildAboveInput() const {
  if (!container_) return nullptr;
  auto* stack = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  stack->set_name("assessment_chat_above_input");
  stack->set_valign(Gtk::ALIGN_START);
  stack->pack_start(*Gtk::make_managed<AssessmentChatRunCta>(*container_, context_.assessmentId, context_.mode),
                    Gtk::PACK_SHRINK);
  stack->pack_start(*Gtk::make_managed<AssessmentQuestionsStrip>(*container_, context_.assessmentId), Gtk::PACK_SHRINK);
  // The run call to action sets no_show_all, so this call passes over it and its visibility stays
  // its own decision.
  stack->show_all();
  return stack;
}

ChatAttachmentPicker AssessmentChatAdapter::pickAndUploadAttachments() const {
  return [context = context_](Gtk::Widget& view, platform::Ref ref) {
    // Looked up when the user picks, not when the picker is made, so a selector installed in
    // between is found.
    platform::FileSelectorClient* selector = InstalledFileSelector::get();
    // Completes at once with no attachments, so the caller needs no separate path for a missing
    // selector.
    if (!selector) return platform::Future<std::vector<ChatAttachment>>::ready({});
    return pickAndUploadAssessmentChatFiles(context, *selector, chatViewOf(view, ref));
  };
}

void AssessmentChatAdapter::handleCitationLink(const platform::Ref& ref, Gtk::Widget& context,
                                               const std::string& target, const std::string& text) const {
  std::optional<AssessmentCitationLink> link = routeAssessmentCitation(target, text);
  // A target that routes nowhere is ignored without a toast.
  if (!link) return;
  switch (link->route) {
    case AssessmentCitationRoute::openExternal:
      openExternalUrl(context, link->citation.sourceUrl.value_or(""));
      return;
    case AssessmentCitationRoute::openWholeFile: {
      // The root navigator is preferred; the one around `context` is used only when there is no
      // root.
      const platform::Navigator navigator = rootNavigatorContext().value_or(platform::Navigator::of(context));
      // The flow runs on in the widget's scope after this method returns, so the citation is moved
      // into it out of the local `link`.
      platform::spawn(
          platform::widgetScope(context),
          openWholeFileCitation(context_.assessmentId, std::move(link->citation), navigator, chatViewOf(context, ref)));
      return;
    }
    case AssessmentCitationRoute::jump:
      jumpToAssessmentCitation(context_.assessmentId, link->citation, chatViewOf(context, ref));
      return;
  }
}

std::shared_ptr<ChatPeerSessionsSource> AssessmentChatAdapter::peerSessions(const platform::Ref& ref) const {
  return std::make_shared<PeerSessionsSourceAdapter>(ref, context_.assessmentId);
}

void AssessmentChatAdapter::notify(Gtk::Widget& context, ChatNotifyLevel level, const std::string& message) const {
  showChatNotifyToast(context, level, message);
}

}  // namespace tessarel
