#pragma once

#include <optional>
#include <string>

#include "platform/state/notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/chat/chat_delivery_selection.h"

namespace tessarel {

// The delivery the user chose for the next message of a chat session, none for the default (send now). Set by the
// composer's delivery menu, cleared by whoever carried the choice out. One per session key; it outlives its views.
class ChatDeliverySelectionController : public platform::Notifier<std::optional<ChatDeliverySelection>> {
 public:
  explicit ChatDeliverySelectionController(std::string sessionKey) : sessionKey_(std::move(sessionKey)) {}

  [[nodiscard]] std::optional<ChatDeliverySelection> build() override { return std::nullopt; }

  void select(ChatDeliverySelection selection) { setState(std::move(selection)); }
  void clear() { setState(std::nullopt); }

 private:
  std::string sessionKey_;
};

// "chatDeliverySelectionControllerProvider(<key>)"; kept while unwatched.
extern const platform::NotifierProviderFamily<ChatDeliverySelectionController, std::string>
    chatDeliverySelectionControllerProvider;

}  // namespace tessarel
