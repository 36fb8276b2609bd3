#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

#include <algorithm>
#include <utility>

namespace tessarel {

std::vector<std::string> FloatingChatPanelState::selectedLineItemUidsFor(const std::string& sessionKey) const {
  const auto found = selectedLineItemUidsBySessionKey.find(sessionKey);
  return found == selectedLineItemUidsBySessionKey.end() ? std::vector<std::string>{} : found->second;
}

bool FloatingChatPanelState::isContextDismissed(const std::string& sessionKey, const std::string& contextKey) const {
  const auto found = dismissedContextKeysBySessionKey.find(sessionKey);
  return found != dismissedContextKeysBySessionKey.end() &&
         std::ranges::find(found->second, contextKey) != found->second.end();
}

void FloatingChatPanelController::setMinimized(bool minimized) {
  FloatingChatPanelState next = state();
  next.isMinimized = minimized;
  setState(std::move(next));
}

void FloatingChatPanelController::setSelectedLineItemUidsForChat(const std::string& sessionKey,
                                                                 std::vector<std::string> uids) {
  FloatingChatPanelState next = state();
  next.selectedLineItemUidsBySessionKey[sessionKey] = std::move(uids);
  setState(std::move(next));
}

void FloatingChatPanelController::dismissChatContext(const std::string& sessionKey, const std::string& contextKey) {
  if (state().isContextDismissed(sessionKey, contextKey)) return;
  FloatingChatPanelState next = state();
  next.dismissedContextKeysBySessionKey[sessionKey].push_back(contextKey);
  setState(std::move(next));
}

}  // namespace tessarel
