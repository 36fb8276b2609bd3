/*
 * Defines the per-key provider of the chosen delivery, with automatic disposal off so that a
 * choice survives without watchers.
 */
#include "shared/src/providers/chat/chat_delivery_selection_controller.h"

namespace tessarel {

const platform::NotifierProviderFamily<ChatDeliverySelectionController, std::string>
    chatDeliverySelectionControllerProvider =
        platform::NotifierProviderFamily<ChatDeliverySelectionController, std::string>(
            "chatDeliverySelectionControllerProvider")
            .autoDispose(false);

}  // namespace tessarel
