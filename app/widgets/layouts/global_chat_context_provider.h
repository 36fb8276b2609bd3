#pragma once

#include <optional>
#include <string>

#include "platform/state/state_provider.h"
#include "shared/src/services/chat/chat_panel_mode.h"

namespace tessarel {

// What the screen that offers chat asks of the one chat panel: its session, its mode, whether it is shown, and
// whether the shell (rather than the application's overlay) hosts it.
struct GlobalChatContextState {
  std::string sessionKey;
  ChatPanelMode mode = ChatPanelMode::primary;
  bool active = true;
  bool shellHosted = false;
};

// None while no screen offers chat. Kept for the life of the container.
inline const auto globalChatContextProvider = platform::StateProvider<std::optional<GlobalChatContextState>>(
    "globalChatContextProvider", [](platform::Ref&) { return std::optional<GlobalChatContextState>(); });

}  // namespace tessarel
