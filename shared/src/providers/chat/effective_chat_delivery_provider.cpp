/*
 * Computes which delivery applies to a session's next message by combining the stored choice with
 * the processing flag and the file index flag. The adapter's answer feeds
 * chatFileIndexPendingProvider, which effectiveChatDelivery watches in turn.
 */
#include "shared/src/providers/chat/effective_chat_delivery_provider.h"

#include <memory>
#include <optional>
#include <variant>

#include "platform/state/provider_container.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"

namespace tessarel {

bool chatFileIndexPending(platform::Ref& ref, const std::string& sessionKey) {
  const std::shared_ptr<ChatAdapterRegistry>& registry = ref.watch(chatAdapterRegistryProvider);
  // Looked up on each computation rather than kept, so the newest registration answers.
  const std::shared_ptr<const ChatDomainAdapter> adapter = registry->maybeAdapterFor(sessionKey);
  return adapter && adapter->eventTriggerPending(ref);
}

ChatDeliverySelection effectiveChatDelivery(platform::Ref& ref, const std::string& sessionKey) {
  // All three are watched before the first return, so a change of any one recomputes the result
  // whichever branch was taken last.
  const std::optional<ChatDeliverySelection> choice = ref.watch(chatDeliverySelectionControllerProvider(sessionKey));
  const bool processing = ref.watch(goAgentIsProcessingProvider(sessionKey));
  const bool fileIndexPending = ref.watch(chatFileIndexPendingProvider(sessionKey));
  if (!choice) return ChatDeliveryImmediate{};
  // With this choice and processing true the choice stands; once processing turns false the same
  // stored choice yields immediate delivery.
  if (std::holds_alternative<ChatDeliveryAfterCurrentTurn>(*choice) && !processing) return ChatDeliveryImmediate{};
  if (std::holds_alternative<ChatDeliveryFileIndex>(*choice) && !fileIndexPending) return ChatDeliveryImmediate{};
  // Reached by choices whose condition still holds and by those that have no condition to check
  // here.
  return *choice;
}

const platform::ProviderFamily<bool, std::string> chatFileIndexPendingProvider =
    platform::ProviderFamily<bool, std::string>(
        "chatFileIndexPendingProvider",
        [](platform::Ref& ref, const std::string& key) { return chatFileIndexPending(ref, key); });

const platform::ProviderFamily<ChatDeliverySelection, std::string> effectiveChatDeliveryProvider =
    platform::ProviderFamily<ChatDeliverySelection, std::string>(
        "effectiveChatDeliveryProvider",
        [](platform::Ref& ref, const std::string& key) { return effectiveChatDelivery(ref, key); });

}  // namespace tessarel
