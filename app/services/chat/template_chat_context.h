#pragma once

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

// The rules of the report templates' chat, without the toolkit. With no template open the key is "template" and
// only attachments go with a message; with one open the key is "template:<id>" and its pending edit is pinned.
struct TemplateChatContext {
  // Of the open template; none when no template is open.
  std::optional<std::string> templateId;

  [[nodiscard]] std::string sessionKey() const { return templateId ? "template:" + *templateId : "template"; }
  [[nodiscard]] ChatSessionParams sessionParams() const { return {.assessmentCategory = "template-extraction"}; }
  [[nodiscard]] std::optional<std::string> contextSignature() const { return templateId; }
  // "template_id" and the pending edit's "tool_constraints" when a template is open, then "attachment_uids" when
  // there are any.
  [[nodiscard]] Json buildMessageMetadata(const platform::Ref& ref, const ChatMessageDraft& draft) const;
  // The pinned block of the open template; watched.
  [[nodiscard]] std::vector<ScreenChatChip> chips(const platform::Ref& ref) const;
  // For the template tools: raises the templates version and, with a template open, redraws its canvas and clears
  // its pending edit after "edit_report_template_html".
  void onToolCompleted(const platform::Ref& ref, const std::string& toolName) const;
};

}  // namespace tessarel
