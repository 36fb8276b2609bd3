/*
 * Sends an edit anchored in a report to the agent's chat and keeps the report's pinned edit in
 * step with the outcome. sendReportAnchoredEdit() hands its arguments to the coroutine runSend(),
 * which pins the edit, builds the prompt and metadata with the two public helpers, dispatches them
 * and waits. A failed send takes the pin back.
 */
#include "app/screens/reports/report_anchored_edit_dispatch.h"

#include <optional>
#include <utility>

#include "app/services/providers/report_edit_scope_provider.h"
#include "app/services/report_controllers/report_detail_controller.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "app/widgets/chat/screen_chat_adapters.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/providers/chat/agent_document_prompt_dispatch.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

constexpr const char* kDispatchLabel = "ReportHtmlBody";

// Compares by content, since the provider holds its own edit value; constraint, instruction and
// selected text must all match.
bool sameEdit(const ReportAnchoredEdit& one, const ReportAnchoredEdit& other) {
  return one.constraint() == other.constraint() && one.instruction() == other.instruction() &&
         one.selectedText() == other.selectedText();
}

// Takes its arguments by value, so the report, the edit and the callback stay alive across the
// wait.
platform::Future<bool> runSend(platform::Ref ref, std::shared_ptr<const Report> report, ReportAnchoredEdit edit,
                               std::function<void()> reveal) {
  const std::string id = report->id.value_or("");
  platform::ProviderContainer& container = ref.container();
  // Pinned before the dispatch, so the edit already shows as pending while it is being sent.
  container.notifier(reportEditScopeProvider(id)).set(edit);
  const std::string prompt =
      anchoredEditPrompt(edit.anchor(), reportEditSubject(*report), edit.instruction(), edit.selectedText());
  platform::Future<bool> sending = dispatchAgentDocumentPrompt(
      [](const ChatDomainAdapter& adapter) { return dynamic_cast<const ReportChatAdapter*>(&adapter) != nullptr; },
      [report] { return std::make_shared<const ReportChatAdapter>(report); }, prompt, kDispatchLabel,
      reportAnchoredEditMetadata(*report, edit), std::move(reveal), ref, reportSessionKey(id),
      kReportAnchoredEditSubtype);
  const bool sent = co_await sending;
  if (!sent) {
    // Read again after the wait, as another edit may have been pinned meanwhile: if A fails after
    // B was pinned, sameEdit() is false and B stays.
    const std::optional<ReportAnchoredEdit>& pinned = container.read(reportEditScopeProvider(id));
    if (pinned && sameEdit(*pinned, edit)) container.notifier(reportEditScopeProvider(id)).set(std::nullopt);
  }
  co_return sent;
}

}  // namespace

std::string reportEditSubject(const Report& report) {
  const std::string id = report.id.value_or("");
  const std::string name = report.name ? std::string(trimText(*report.name)) : std::string();
  // A name of spaces alone is empty once trimmed, so id "7" gives `report 7`; the name " Roof "
  // gives `report "Roof" (7)`.
  if (name.empty()) return "report " + id;
  return "report \"" + name + "\" (" + id + ")";
}

Json reportAnchoredEditMetadata(const Report& report, const ReportAnchoredEdit& edit) {
  Json metadata = Json::object();
  metadata["report_id"] = report.id.value_or("");
  // The key is left out, not set to null, when there is no assessment or it has no id.
  if (report.assessment && report.assessment->id) metadata["assessment_id"] = *report.assessment->id;
  metadata["tool_constraints"] = edit.toolConstraints();
  return metadata;
}

platform::Future<bool> sendReportAnchoredEdit(platform::Ref ref, std::shared_ptr<const Report> report,
                                              ReportAnchoredEdit edit, std::function<void()> reveal) {
  return runSend(std::move(ref), std::move(report), std::move(edit), std::move(reveal));
}

}  // namespace tessarel
