/*
 * Ties a recording's chat to its file: outgoing messages name the recording, and finished summary
 * tools publish a change.
 */
#include "app/services/chat/record_chat_context.h"

#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {

Json RecordChatContext::buildMessageMetadata(const ChatMessageDraft& draft) const {
  Json metadata = Json::object();
  metadata["assessment_file_id"] = record.assessmentFileId();
  metadata["file_name"] = record.displayTitle();
  if (!draft.attachmentUids.empty()) metadata["attachment_uids"] = draft.attachmentUids;
  return metadata;
}

void RecordChatContext::onToolCompleted(const platform::Ref& ref, const std::string& toolName) {
  if (toolName == "generate_record_summary" || toolName == "update_record_summary") {
    // The change carries the recording kind and an empty string, not this record's file id, which
    // a static method could not reach.
    platform::publishChange(ref.container(), {record_kinds::recording, ""});
  }
}

}  // namespace tessarel
