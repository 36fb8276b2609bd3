/*
 * Passes the folder on show to the agent as message metadata and to the user as a chip, both taken
 * from the same provider.
 */
#include "app/services/chat/files_chat_context.h"

#include "app/services/providers/files_folder_providers.h"
#include "platform/state/ref.h"

namespace tessarel {

Json FilesChatContext::buildMessageMetadata(const platform::Ref& ref, const ChatMessageDraft& draft) {
  Json metadata = Json::object();
  if (!draft.attachmentUids.empty()) metadata["attachment_uids"] = draft.attachmentUids;
  // Read when the message is built, without subscribing; the chips watch instead so that they
  // follow a folder change.
  const std::optional<std::string>& folder = ref.read(currentFilesFolderProvider);
  if (folder && !folder->empty()) metadata["file_folder"] = *folder;
  return metadata;
}

std::vector<ScreenChatChip> FilesChatContext::chips(const platform::Ref& ref) {
  const std::optional<std::string>& folder = ref.watch(currentFilesFolderProvider);
  if (!folder || folder->empty()) return {};
  return {
      {.key = "files_folder", .label = *folder, .icon = ScreenChatChipIcon::folder, .tooltip = "Folder: " + *folder}};
}

}  // namespace tessarel
