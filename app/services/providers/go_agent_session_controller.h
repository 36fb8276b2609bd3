#pragma once

#include <string>
#include <vector>

#include "platform/state/notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/chat/agent_wire_enumerations.h"
#include "shared/src/models/chat/chat_message.h"

namespace tessarel {

// What the assessment state reads of one chat conversation.
struct GoAgentSessionState {
  std::vector<ChatMessage> messages;
  SessionRuntimeStatus runtimeStatus = SessionRuntimeStatus::idle;
};

// The controller of one chat session. Until the chat sessions bring theirs, a session has no messages and stays
// idle.
class GoAgentSessionController : public platform::Notifier<GoAgentSessionState> {
 public:
  explicit GoAgentSessionController(std::string sessionKey) : sessionKey_(std::move(sessionKey)) {}

  [[nodiscard]] GoAgentSessionState build() override { return {}; }

 private:
  std::string sessionKey_;
};

// "goAgentSessionControllerProvider(<key>)"; one per key for the life of the container.
inline const auto goAgentSessionControllerProvider =
    platform::NotifierProviderFamily<GoAgentSessionController, std::string>("goAgentSessionControllerProvider")
        .autoDispose(false);

}  // namespace tessarel
