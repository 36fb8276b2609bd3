/*
 * Sends a hidden instruction about one report to its chat session and keeps the report's task
 * state in step with the outcome. The task is set before the dispatch and taken back if the
 * dispatch reports false; after a successful send it is left set.
 */
#include "app/services/report_agent/report_document_task_prompt.h"

#include <optional>
#include <utility>

#include "app/widgets/chat/screen_chat_adapters.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/providers/chat/agent_document_prompt_dispatch.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

namespace tessarel {
namespace {

// Parameters are held by value because the coroutine suspends at the dispatch: container is a
// reference obtained from ref, and the id and report are needed on both sides of the wait.
platform::Future<bool> runSend(std::string instruction, std::function<void()> beforeSend, platform::Ref ref,
                               std::shared_ptr<const Report> report, ReportDocumentTask task) {
  platform::ProviderContainer& container = ref.container();
  const std::string id = report->id.value_or("");
  FloatingChatPanelController& panel = container.notifier(floatingChatPanelControllerProvider);
  if (panel.state().isMinimized) panel.setMinimized(false, {});  // restoring never reads the size
  // Set before the dispatch starts, so anything watching the provider for this id sees the task
  // while the send is still pending.
  container.notifier(reportDocumentTaskProvider(id)).set(std::move(task));
  Json metadata = Json::object();
  metadata["report_id"] = id;
  // The key is left out altogether, not sent as null, when the report has no assessment or the
  // assessment has no id.
  if (report->assessment && report->assessment->id) metadata["assessment_id"] = *report->assessment->id;
  const std::string sessionKey = ReportChatContext{report}.sessionKey();
  // The first lambda recognises an adapter of the report kind and the second builds one holding
  // this report. An empty beforeSend is replaced by a function that does nothing, as calling an
  // empty std::function throws.
  platform::Future<bool> sending = dispatchAgentDocumentPrompt(
      [](const ChatDomainAdapter& adapter) { return dynamic_cast<const ReportChatAdapter*>(&adapter) != nullptr; },
      [report] { return std::make_shared<const ReportChatAdapter>(report); }, std::move(instruction),
      kReportDocumentTaskLogTag, std::move(metadata), beforeSend ? std::move(beforeSend) : [] {}, ref, sessionKey,
      kHiddenContinueSubtype);
  const bool sent = co_await sending;
  if (!sent) container.notifier(reportDocumentTaskProvider(id)).set(std::nullopt);
  co_return sent;
}

}  // namespace

platform::Future<bool> sendReportDocumentTaskPrompt(std::string instruction, std::function<void()> beforeSend,
                                                    platform::Ref ref, std::shared_ptr<const Report> report,
                                                    ReportDocumentTask task) {
  return runSend(std::move(instruction), std::move(beforeSend), std::move(ref), std::move(report), std::move(task));
}

}  // namespace tessarel
