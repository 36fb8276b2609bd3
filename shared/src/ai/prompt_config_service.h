#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/async/future.h"
#include "shared/src/ai/ai_service_config.h"
#include "shared/src/models/prompt.h"

namespace tessarel {

// Turns a prompt setting the backend keeps into the configuration of an AI chat service. Prompts are cached by
// name and configurations by prompt name and id for the whole run, in process-wide maps that nothing clears: a
// prompt changed on the backend is seen after a restart. A failed fetch or build is never cached. Two first calls
// at once may both fetch; the later one stores an equal value. Main loop only.
class PromptConfigService {
 public:
  // The prompt setting called `name`, from the cache or fetched with PromptApi::getPrompt (then cached). Never fails:
  // a failed fetch logs the error "Failed to fetch prompt <name>: <error>" and gives none.
  [[nodiscard]] static platform::Future<std::optional<Prompt>> getPrompt(std::string name);

  // Whether the prompt names a model; false is logged as an error ("Prompt validation failed: missing
  // modelSetting", or "... missing logical model name" when its setting names neither).
  [[nodiscard]] static bool validatePromptForAI(const Prompt& prompt);

  // The configuration cached under "<name>_<id>", else a new one (then cached): provider "v1", the setting's
  // trimmed name when it is not blank, else its trimmed model name, and the prompt's temperature (1.0 without one).
  // Throws std::invalid_argument `Prompt "<name>" must have a modelSetting configured` or `Prompt "<name>"
  // modelSetting must have a logical model name`.
  [[nodiscard]] static AIServiceConfig buildServiceConfig(const Prompt& prompt);

  // The usage task type of a prompt by its trimmed, lower-cased name: "IMAGE_MEASUREMENT" when it contains
  // "measurement", else "TEXT_REWRITE" for "rewrite", else "IMAGE_PROCESS" for "image", else "AGENT_CHAT".
  [[nodiscard]] static std::string usageTaskTypeForPrompt(std::string_view promptName);
};

}  // namespace tessarel
