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

// The rules of the user's files chat, without the toolkit: one conversation ("user-files") for the whole files
// screen, told which folder is shown. The agent's file tools refresh nothing here: the files screen follows its
// own changes.
struct FilesChatContext {
  [[nodiscard]] static std::string sessionKey() { return "user-files"; }
  [[nodiscard]] static ChatSessionParams sessionParams() { return {.assessmentCategory = "files"}; }
  // "attachment_uids" when there are any, then "file_folder" when a folder is shown.
  [[nodiscard]] static Json buildMessageMetadata(const platform::Ref& ref, const ChatMessageDraft& draft);
  // The folder shown, watched; none at the top.
  [[nodiscard]] static std::vector<ScreenChatChip> chips(const platform::Ref& ref);
};

}  // namespace tessarel
