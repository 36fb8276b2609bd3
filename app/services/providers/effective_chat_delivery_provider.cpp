/*
 * Reduces a session's stored delivery choice to the one that can take effect now, immediate
 * delivery being the fallback.
 */
#include "app/services/providers/effective_chat_delivery_provider.h"

#include "platform/state/provider_container.h"

namespace tessarel {

ChatDeliverySelection effectiveChatDelivery(platform::Ref& ref, const std::string& sessionKey) {
  // Watched before any return, so a later change of the choice recomputes the result even while it
  // reads as immediate.
  const std::optional<ChatDeliverySelection>& choice = ref.watch(chatDeliverySelectionControllerProvider(sessionKey));
  constexpr bool kProcessing = false;
  constexpr bool kFileIndexPending = false;
  if (!choice) return ChatDeliveryImmediate{};
  if (std::holds_alternative<ChatDeliveryAfterCurrentTurn>(*choice) && !kProcessing) return ChatDeliveryImmediate{};
  if (std::holds_alternative<ChatDeliveryFileIndex>(*choice) && !kFileIndexPending) return ChatDeliveryImmediate{};
  return *choice;
}

}  // namespace tessarel
