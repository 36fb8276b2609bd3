/*
 * Turns a stored prompt into a chat service: the prompt is fetched by name, validated, reduced to
 * a service configuration and used to construct the service. The lookup by name hands over to the
 * prompt-based method once the fetch completes.
 */
#include "shared/src/ai/ai_service_config_builder.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "shared/src/ai/openai_chat_service.h"
#include "shared/src/ai/prompt_config_service.h"

namespace tessarel {

platform::Future<std::shared_ptr<AIServiceInterface>> AIServiceConfigBuilder::buildFromPromptName(
    std::string promptName) {
  platform::Future<std::optional<Prompt>> fetching = PromptConfigService::getPrompt(promptName);
  const std::optional<Prompt> prompt = co_await fetching;
  if (!prompt) throw std::invalid_argument("Prompt not found: " + promptName);
  co_return buildFromPrompt(*prompt);
}

std::shared_ptr<AIServiceInterface> AIServiceConfigBuilder::buildFromPrompt(const Prompt& prompt) {
  if (!PromptConfigService::validatePromptForAI(prompt)) {
    throw std::invalid_argument("Invalid prompt configuration: " + prompt.name);
  }
  const AIServiceConfig config = PromptConfigService::buildServiceConfig(prompt);
  // Only the model and temperature are passed on; the configuration's provider is not.
  return std::make_shared<OpenAIChatService>(config.model, config.temperature);
}

}  // namespace tessarel
