#pragma once

#include <string>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {

// One entry of a chat's history: who said it ("system", "user" or "assistant") and what.
struct AIMessage {
  std::string role;
  std::string content;
};

// The answer of an AI chat service; callers read its content.
struct AIResponse {
  std::string content;
};

// An AI chat service outside the agent sessions, made by AIServiceFactory from a prompt the backend keeps.
// Main loop only.
class AIServiceInterface {
 public:
  virtual ~AIServiceInterface() = default;

  // The model's answer to `userMessage` after `history`, under `systemPrompt` (none when blank).
  [[nodiscard]] virtual platform::Future<AIResponse> getChatResponse(std::vector<AIMessage> history,
                                                                     std::string systemPrompt,
                                                                     std::string userMessage) = 0;
};

}  // namespace tessarel
