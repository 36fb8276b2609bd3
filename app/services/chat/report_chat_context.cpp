/*
 * Keeps a report's chat and the report screens in step through providers keyed by the report's id.
 * The pending edit and the document task appear as chips, and the edit also goes out with each
 * message as constraints. When a report tool finishes, the same entries are cleared and the report
 * data is refreshed.
 */
#include "app/services/chat/report_chat_context.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/services/chat/pinned_block_label.h"
#include "app/services/providers/report_canvas_refresh_provider.h"
#include "app/services/providers/report_controller.h"
#include "app/services/providers/report_document_task_provider.h"
#include "app/services/providers/report_edit_scope_provider.h"
#include "app/services/providers/reports_version_provider.h"
#include "platform/async/cancellation.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"

namespace tessarel {
namespace {

// A tool missing from this list refreshes nothing, even if a later branch tests for its name.
constexpr std::array<std::string_view, 10> kReportContextTools = {
    "update_report",        "edit_report", "embed_report_schedule", "create_report",       "generate_report_pdf",
    "generate_report_docx", "save_file",   "update_file",           "append_report_media", "crop_pdf_image_to_report"};

}  // namespace

// Without a report or an id this is empty, and the session key is then just "report:".
std::string ReportChatContext::reportId() const { return report ? report->id.value_or("") : std::string(); }

ChatSessionParams ReportChatContext::sessionParams() const {
  return {.assessmentCategory = "report", .reportUid = reportId()};
}

Json ReportChatContext::buildMessageMetadata(const platform::Ref& ref, const ChatMessageDraft& draft) const {
  Json metadata = Json::object();
  const std::string id = reportId();
  metadata["report_id"] = id;
  if (report && report->assessment && report->assessment->id) metadata["assessment_id"] = *report->assessment->id;
  // Read rather than watched, so the constraints are those pinned when the message is built.
  if (const auto& edit = ref.read(reportEditScopeProvider(id))) metadata["tool_constraints"] = edit->toolConstraints();
  if (!draft.attachmentUids.empty()) metadata["attachment_uids"] = draft.attachmentUids;
  return metadata;
}

std::vector<ScreenChatChip> ReportChatContext::chips(const platform::Ref& ref) const {
  const std::string id = reportId();
  std::vector<ScreenChatChip> shown;
  if (const auto& task = ref.watch(reportDocumentTaskProvider(id))) {
    shown.push_back({.key = "report_appearance_task_" + id, .label = task->label, .icon = ScreenChatChipIcon::palette});
  }
  if (const auto& edit = ref.watch(reportEditScopeProvider(id))) {
    shown.push_back({.key = "report_edit_scope_" + id,
                     .label = pinnedBlockLabel(edit->anchor()),
                     .icon = ScreenChatChipIcon::pushPin,
                     .removeTooltip = "Clear pinned report block",
                     .remove = [id](platform::ProviderContainer& container) {
                       // The callback holds its own copy of the id and is given the container, so
                       // it depends on neither this context nor the reference.
                       container.notifier(reportEditScopeProvider(id)).set(std::nullopt);
                     }});
  }
  return shown;
}

void ReportChatContext::onToolCompleted(const platform::Ref& ref, const std::string& toolName) const {
  if (std::ranges::find(kReportContextTools, toolName) == kReportContextTools.end()) return;
  platform::ProviderContainer& container = ref.container();
  const std::string id = reportId();
  container.notifier(reportCanvasRefreshProvider(id)).update([](int& count) { ++count; });
  // The edit is cleared once applied, which also removes its chip and keeps its constraints out of
  // the next message. "update_report" leaves the pin in place and clears only the task.
  if (toolName == "edit_report") container.notifier(reportEditScopeProvider(id)).set(std::nullopt);
  if (toolName == "edit_report" || toolName == "update_report") {
    container.notifier(reportDocumentTaskProvider(id)).set(std::nullopt);
  }
  // The tool name is captured by copy because the reload may finish after this method has
  // returned.
  container.notifier(reportControllerProvider).loadReports().onComplete([toolName](const platform::Future<void>& done) {
    const std::exception_ptr failure = done.error();
    // A cancelled reload is not logged as a failure.
    if (failure && !platform::isCancellation(failure)) {
      logError(kReportReloadAfterToolFailedLog + toolName + " failed: " + describeException(failure).text);
    }
  });
  // Raised without waiting for the reload above, and so also when that reload fails later.
  container.notifier(reportsVersionProvider).update([](int& version) { ++version; });
}

}  // namespace tessarel
