#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"

namespace tessarel {

class AIServiceInterface;
class Prompt;

// Makes the chat service of a prompt setting through PromptConfigService. Failures are std::invalid_argument with
// the texts below, or those of PromptConfigService::buildServiceConfig. Main loop only.
class AIServiceConfigBuilder {
 public:
  // The prompt fetched by name (see PromptConfigService::getPrompt); none fails with "Prompt not found: <name>".
  [[nodiscard]] static platform::Future<std::shared_ptr<AIServiceInterface>> buildFromPromptName(
      std::string promptName);
  // An invalid prompt throws "Invalid prompt configuration: <name>"; a valid one gives an OpenAIChatService of its
  // (cached) configuration's model and temperature.
  [[nodiscard]] static std::shared_ptr<AIServiceInterface> buildFromPrompt(const Prompt& prompt);
};

}  // namespace tessarel
