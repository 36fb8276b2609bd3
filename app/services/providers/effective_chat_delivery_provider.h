#pragma once

#include <string>

#include "app/services/providers/chat_delivery_selection_controller.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/chat/chat_delivery_selection.h"

namespace tessarel {

// The delivery that applies to a chat session's next message now: the user's choice while its condition can still
// occur, else send now. Until the chat sessions and their adapters arrive no session is ever processing and no
// file index is ever pending for a key, so of the choices only a delay applies.
[[nodiscard]] ChatDeliverySelection effectiveChatDelivery(platform::Ref& ref, const std::string& sessionKey);

// "effectiveChatDeliveryProvider(<key>)"; disposed when unwatched.
inline const auto effectiveChatDeliveryProvider = platform::ProviderFamily<ChatDeliverySelection, std::string>(
    "effectiveChatDeliveryProvider",
    [](platform::Ref& ref, const std::string& key) { return effectiveChatDelivery(ref, key); });

}  // namespace tessarel
