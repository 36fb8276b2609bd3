#pragma once

#include <string>

#include "platform/state/provider_family.h"
#include "shared/src/models/chat/chat_delivery_selection.h"
#include "shared/src/providers/chat/chat_delivery_selection_controller.h"

namespace tessarel {

// Whether files of the key's context are still being indexed, as the key's current chat adapter answers
// (eventTriggerPending, through this provider's ref, so that what the adapter watches rebuilds it); false without
// an adapter.
[[nodiscard]] bool chatFileIndexPending(platform::Ref& ref, const std::string& sessionKey);

// "chatFileIndexPendingProvider(<key>)"; disposed when unwatched.
extern const platform::ProviderFamily<bool, std::string> chatFileIndexPendingProvider;

// The delivery that applies to a chat session's next message now: the user's choice while its condition can still
// occur, else send now. "After current turn" applies only while the session is processing and "after every file is
// indexed" only while a file is pending; a delay always applies. Recomputed whenever the choice, the processing flag
// or the pending flag changes, so a choice takes effect (or falls back) without the user choosing again; the stored
// choice stays until it is cleared.
[[nodiscard]] ChatDeliverySelection effectiveChatDelivery(platform::Ref& ref, const std::string& sessionKey);

// "effectiveChatDeliveryProvider(<key>)"; disposed when unwatched.
extern const platform::ProviderFamily<ChatDeliverySelection, std::string> effectiveChatDeliveryProvider;

}  // namespace tessarel
