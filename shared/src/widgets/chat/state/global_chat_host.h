#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shared/src/services/chat/chat_domain_adapter.h"
#include "shared/src/services/chat/chat_panel_mode.h"

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// What a host screen announces: under which key, in which mode, and whether a shell (not the overlay) draws it.
struct GlobalChatAnnouncement {
  std::string sessionKey;
  ChatPanelMode mode = ChatPanelMode::primary;
  bool shellHosted = false;
};

// A screen's part in the one chat panel: it announces its conversation to `GlobalChatContext` after each of its
// builds and gives it back when it is covered, narrow, without chat, deactivated or destroyed. The screen owns it
// and calls it on the main loop; it must not outlive the container it was made with (it checks the container is not
// disposed before each use).
class GlobalChatHost {
 public:
  explicit GlobalChatHost(platform::ProviderContainer& container);
  ~GlobalChatHost();
  GlobalChatHost(const GlobalChatHost&) = delete;
  GlobalChatHost& operator=(const GlobalChatHost&) = delete;

  // Whether the screen is on show rather than alive under another page or in a branch that is not current.
  void setRouteVisible(bool visible) { routeVisible_ = visible; }
  void activate() { ++generation_; }
  // Gives the conversation back at a later turn, so that a screen that takes over in this frame keeps it.
  void deactivate();
  // Raised by every activation and deactivation: a sync scheduled before one of them passes its old value.
  [[nodiscard]] std::int64_t generation() const { return generation_; }
  [[nodiscard]] std::optional<std::int64_t> heldToken() const { return heldToken_; }

  // Called after each build, once the frame is drawn. Announces `adapter` while the route is visible, the window is
  // not narrow and an adapter is given; otherwise gives the conversation back now. With `seenGeneration`, a call
  // that was scheduled before an activation or deactivation does nothing.
  void syncGlobalChat(std::shared_ptr<const ChatDomainAdapter> adapter, bool mobile,
                      const GlobalChatAnnouncement& announcement,
                      std::optional<std::int64_t> seenGeneration = std::nullopt);
  void releaseNow();

 private:
  platform::ProviderContainer& container_;
  std::optional<std::int64_t> heldToken_;
  std::int64_t generation_ = 0;
  bool routeVisible_ = true;
};

}  // namespace tessarel
