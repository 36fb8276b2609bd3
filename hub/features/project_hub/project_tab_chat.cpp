/*
 * Keeps the adapter of the current project and hands it to the chat host under its own session
 * key.
 */
#include "hub/features/project_hub/project_tab_chat.h"

#include <utility>

#include "hub/shared/cadix/project_chat_adapter.h"

namespace cadix {

std::shared_ptr<const tessarel::ProjectChatAdapter> ProjectTabChat::adapterFor(
    const std::optional<std::string>& projectId) {
  if (!projectId) return nullptr;
  // One adapter is kept: p1, p2, p1 makes three, repeated builds on p1 reuse one.
  if (!adapter_ || adapterProjectId_ != *projectId) {
    adapter_ = std::make_shared<const tessarel::ProjectChatAdapter>(*projectId);
    adapterProjectId_ = *projectId;
  }
  return adapter_;
}

void ProjectTabChat::sync(std::shared_ptr<const tessarel::ProjectChatAdapter> adapter, bool narrow,
                          std::int64_t generation) {
  // Taken before the call below, whose std::move may leave `adapter` null.
  const std::string sessionKey = adapter ? adapter->sessionKey() : std::string();
  host_.syncGlobalChat(std::move(adapter), narrow,
                       {.sessionKey = sessionKey, .mode = tessarel::ChatPanelMode::primary, .shellHosted = true},
                       generation);
}

}  // namespace cadix
