#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/chat/screen_chat_chip.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/chat/chat_attachment.h"
#include "shared/src/services/chat/chat_session_params.h"

namespace tessarel::platform {
class Ref;
}  // namespace tessarel::platform

namespace tessarel {

class Report;

inline constexpr const char* kReportReloadAfterToolFailedLog = "ReportChatAdapter: reload reports after ";

// The rules of a report's chat, without the toolkit: key "report:<id>", the report's session, its metadata, its
// chips (the document task in progress, the pinned block) and what the agent's report tools refresh.
struct ReportChatContext {
  std::shared_ptr<const Report> report;

  [[nodiscard]] std::string reportId() const;
  [[nodiscard]] std::string sessionKey() const { return "report:" + reportId(); }
  [[nodiscard]] ChatSessionParams sessionParams() const;
  [[nodiscard]] std::optional<std::string> contextSignature() const { return reportId(); }
  // "report_id", "assessment_id" when the report has an assessment, the pending edit's "tool_constraints", then
  // "attachment_uids" when there are any.
  [[nodiscard]] Json buildMessageMetadata(const platform::Ref& ref, const ChatMessageDraft& draft) const;
  // Watches the document task and the pending edit, so the caller rebuilds the chips when they change.
  [[nodiscard]] std::vector<ScreenChatChip> chips(const platform::Ref& ref) const;
  // For the report tools only: redraws the canvas, clears the pending edit ("edit_report") and the document task
  // ("edit_report", "update_report"), reloads the user's reports without waiting and raises the reports version.
  void onToolCompleted(const platform::Ref& ref, const std::string& toolName) const;
};

}  // namespace tessarel
