#pragma once

#include <string>

#include "app/services/records/record_item.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/chat/chat_attachment.h"
#include "shared/src/services/chat/chat_session_params.h"

namespace tessarel::platform {
class Ref;
}  // namespace tessarel::platform

namespace tessarel {

// The rules of a recording's chat, without the toolkit: key "record:" and the recording's file id.
struct RecordChatContext {
  RecordItem record;

  [[nodiscard]] std::string sessionKey() const { return "record:" + record.assessmentFileId(); }
  [[nodiscard]] ChatSessionParams sessionParams() const {
    return {.assessmentCategory = "record", .recordFileUid = record.assessmentFileId()};
  }
  // "assessment_file_id", "file_name" (the shown title), then "attachment_uids" when there are any.
  [[nodiscard]] Json buildMessageMetadata(const ChatMessageDraft& draft) const;
  // A written record summary reloads the records list.
  static void onToolCompleted(const platform::Ref& ref, const std::string& toolName);
};

}  // namespace tessarel
