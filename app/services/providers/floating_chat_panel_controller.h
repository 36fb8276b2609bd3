#pragma once

#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

namespace tessarel {

// How the one chat panel is shown.
struct FloatingChatPanelState {
  bool isMinimized = false;
  bool isDocked = false;
  double dockedWidth = 0;
};

// The chat panel's placement. Until the chat panel brings its own controller, this one holds the state the
// assessment state changes: whether the panel is minimised.
class FloatingChatPanelController : public platform::Notifier<FloatingChatPanelState> {
 public:
  [[nodiscard]] FloatingChatPanelState build() override { return {}; }

  void setMinimized(bool minimized) {
    FloatingChatPanelState next = state();
    next.isMinimized = minimized;
    setState(next);
  }
};

// "floatingChatPanelControllerProvider"; kept for the life of the container.
inline const auto floatingChatPanelControllerProvider =
    platform::NotifierProvider<FloatingChatPanelController>("floatingChatPanelControllerProvider");

}  // namespace tessarel
