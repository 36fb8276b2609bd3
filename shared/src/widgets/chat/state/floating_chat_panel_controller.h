#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

namespace tessarel {

// How the one chat panel is shown, and what the user chose for each conversation, by chat session key: the line
// items selected for the chat and the context chips dismissed (in the order dismissed). The per-session maps only
// grow for the run of the application.
struct FloatingChatPanelState {
  bool isMinimized = false;
  bool isDocked = false;
  double dockedWidth = 0;
  std::map<std::string, std::vector<std::string>> selectedLineItemUidsBySessionKey;
  std::map<std::string, std::vector<std::string>> dismissedContextKeysBySessionKey;

  // The stored selection of the session, empty when none.
  [[nodiscard]] std::vector<std::string> selectedLineItemUidsFor(const std::string& sessionKey) const;
  [[nodiscard]] bool isContextDismissed(const std::string& sessionKey, const std::string& contextKey) const;
};

// The chat panel's placement and its per-conversation choices, shared by every panel instance. Main loop only.
class FloatingChatPanelController : public platform::Notifier<FloatingChatPanelState> {
 public:
  [[nodiscard]] FloatingChatPanelState build() override { return {}; }

  void setMinimized(bool minimized);
  // Stores the selection under the key, an empty one too.
  void setSelectedLineItemUidsForChat(const std::string& sessionKey, std::vector<std::string> uids);
  // Remembers a dismissed context chip; publishes nothing when it is dismissed already.
  void dismissChatContext(const std::string& sessionKey, const std::string& contextKey);
};

// "floatingChatPanelControllerProvider"; kept for the life of the container.
inline const auto floatingChatPanelControllerProvider =
    platform::NotifierProvider<FloatingChatPanelController>("floatingChatPanelControllerProvider");

}  // namespace tessarel
