#pragma once

#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/chat/agent_trigger_records.h"

namespace tessarel {

// The message triggers of a chat session. Until the chat sessions bring the controller that loads them, a session
// has none, and reload() only counts that it was asked.
class GoAgentTriggersController : public platform::Notifier<std::vector<AgentSessionTrigger>> {
 public:
  explicit GoAgentTriggersController(std::string sessionKey) : sessionKey_(std::move(sessionKey)) {}

  [[nodiscard]] std::vector<AgentSessionTrigger> build() override { return {}; }

  [[nodiscard]] platform::Future<void> reload() {
    ++reloads_;
    return platform::Future<void>::ready();
  }
  [[nodiscard]] int reloads() const { return reloads_; }

 private:
  std::string sessionKey_;
  int reloads_ = 0;
};

// "goAgentTriggersControllerProvider(<key>)"; kept while unwatched.
inline const auto goAgentTriggersControllerProvider =
    platform::NotifierProviderFamily<GoAgentTriggersController, std::string>("goAgentTriggersControllerProvider")
        .autoDispose(false);

}  // namespace tessarel
