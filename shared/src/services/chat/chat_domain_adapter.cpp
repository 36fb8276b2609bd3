/*
 * Gives chat adapters their default message metadata.
 */
#include "shared/src/services/chat/chat_domain_adapter.h"

namespace tessarel {

std::optional<Json> ChatDomainAdapter::buildMessageMetadata(const platform::Ref& ref,
                                                            const ChatMessageDraft& draft) const {
  // Starting from an object makes a draft without uids answer {} and not none.
  Json metadata = Json::object();
  if (!draft.attachmentUids.empty()) metadata["attachment_uids"] = draft.attachmentUids;
  return metadata;
}

}  // namespace tessarel
