#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/services/chat/chat_domain_adapter.h"
#include "shared/src/services/chat/chat_panel_mode.h"

namespace tessarel {

// The conversation that the screen on show offers to the one chat panel, and who draws it: a shell over its
// content area, or the application's overlay.
struct GlobalChatContextState {
  std::string sessionKey;
  std::shared_ptr<const ChatDomainAdapter> adapter;
  ChatPanelMode mode = ChatPanelMode::primary;
  bool active = true;
  bool shellHosted = false;

  // By the key, mode, flags and the adapters' context signatures; the adapter objects themselves are not compared.
  [[nodiscard]] bool operator==(const GlobalChatContextState& other) const;
};

// None until a screen first announces; afterwards active or, once its holder released it, inactive, never none
// again. A change that equals the state shown (a screen re-announcing after each of its builds) is stored, with its
// adapter, but notifies nobody. Main loop only.
class GlobalChatContext : public platform::Notifier<std::optional<GlobalChatContextState>> {
 public:
  [[nodiscard]] std::optional<GlobalChatContextState> build() override { return std::nullopt; }

  // Registers `adapter` as the key's screen adapter, makes the conversation the active one and answers a token that
  // only the newest announcement holds.
  std::int64_t show(std::shared_ptr<const ChatDomainAdapter> adapter, ChatPanelMode mode, std::string sessionKey,
                    bool shellHosted);
  // Hides the conversation, unless a later `show` has announced since `token` was handed out.
  void release(std::int64_t token);
  // `release` at a later turn of the main loop, so that a screen that replaces the releasing one in the same frame
  // announces first. It belongs to the context, not to the screen that asks, which may be gone by then.
  void releaseLater(std::int64_t token);

 private:
  void publish(GlobalChatContextState next);

  std::int64_t tokens_ = 0;
  platform::CancellationScope scope_;
};

// "globalChatContextProvider"; kept for the life of the container.
extern const platform::NotifierProvider<GlobalChatContext> globalChatContextProvider;

}  // namespace tessarel
