/*
 * Turns a screen's builds and lifecycle into show and release calls on the shared chat context,
 * keeping the token of its latest show in heldToken_. Each sync either announces again, which
 * replaces the token, or releases at once; deactivation and destruction release at a later turn.
 */
#include "shared/src/widgets/chat/state/global_chat_host.h"

#include <utility>

#include "platform/state/provider_container.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"

namespace tessarel {

GlobalChatHost::GlobalChatHost(platform::ProviderContainer& container) : container_(container) {}

GlobalChatHost::~GlobalChatHost() { deactivate(); }

void GlobalChatHost::deactivate() {
  // Emptied before use, so the destructor after an earlier deactivate finds no token and asks for
  // no second release.
  const std::optional<std::int64_t> token = std::exchange(heldToken_, std::nullopt);
  ++generation_;
  if (token && !container_.isDisposed()) container_.notifier(globalChatContextProvider).releaseLater(*token);
}

void GlobalChatHost::syncGlobalChat(std::shared_ptr<const ChatDomainAdapter> adapter, bool mobile,
                                    const GlobalChatAnnouncement& announcement,
                                    std::optional<std::int64_t> seenGeneration) {
  // A sync scheduled at generation 4 is dropped once deactivate has raised it to 5; otherwise it
  // would announce a screen that has already stepped back.
  if (container_.isDisposed() || (seenGeneration && *seenGeneration != generation_)) return;
  if (!routeVisible_ || mobile || !adapter) {
    releaseNow();
    return;
  }
  heldToken_ = container_.notifier(globalChatContextProvider)
                   .show(std::move(adapter), announcement.mode, announcement.sessionKey, announcement.shellHosted);
}

void GlobalChatHost::releaseNow() {
  const std::optional<std::int64_t> token = std::exchange(heldToken_, std::nullopt);
  if (token && !container_.isDisposed()) container_.notifier(globalChatContextProvider).release(*token);
}

}  // namespace tessarel
