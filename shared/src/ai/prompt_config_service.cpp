/*
 * Fetches prompts by name and derives chat service configurations from them, each step with its
 * own map that lives as long as the process. A fetch failure is turned into an empty optional,
 * while a prompt without a usable model makes the build throw. The two steps are independent:
 * building takes whatever prompt it is given and does not look in the prompt map.
 */
#include "shared/src/ai/prompt_config_service.h"

#include <map>
#include <stdexcept>
#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/api/records/prompt_api.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/model_setting.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

std::map<std::string, Prompt>& promptCache() {
  static std::map<std::string, Prompt> cache;
  return cache;
}

std::map<std::string, AIServiceConfig>& configCache() {
  static std::map<std::string, AIServiceConfig> cache;
  return cache;
}

// Owns its copy of the name, which is needed after the suspension for the log text and the cache
// key.
platform::Future<std::optional<Prompt>> fetchPrompt(std::string name) {
  platform::Future<Prompt> fetching = PromptApi::getPrompt(name);
  platform::Future<std::exception_ptr> outcome = platform::failureOf(fetching);
  // The error arrives as a value, null on success, so get() below is reached only once the prompt
  // is there.
  if (const std::exception_ptr error = co_await outcome) {
    logError("Failed to fetch prompt " + name + ": " + describeException(error).text);
    co_return std::nullopt;
  }
  Prompt prompt = fetching.get();
  promptCache()[name] = prompt;
  co_return prompt;
}

}  // namespace

platform::Future<std::optional<Prompt>> PromptConfigService::getPrompt(std::string name) {
  if (const auto cached = promptCache().find(name); cached != promptCache().end()) {
    return platform::Future<std::optional<Prompt>>::ready(cached->second);
  }
  return fetchPrompt(std::move(name));
}

bool PromptConfigService::validatePromptForAI(const Prompt& prompt) {
  if (!prompt.modelSetting) {
    logError("Prompt validation failed: missing modelSetting");
    return false;
  }
  // Accepts the same two names, trimmed the same way, as buildServiceConfig, so a prompt that
  // passes here does not make that method throw.
  if (!trimText(prompt.modelSetting->name).empty() || !trimText(prompt.modelSetting->modelName).empty()) return true;
  logError("Prompt validation failed: missing logical model name");
  return false;
}

AIServiceConfig PromptConfigService::buildServiceConfig(const Prompt& prompt) {
  // Name "chat" with id "7" gives "chat_7"; without an id it gives "chat_". The lookup precedes
  // the checks, so a hit returns the stored configuration without looking at the prompt's current
  // setting.
  const std::string key = prompt.name + "_" + prompt.id.value_or("");
  if (const auto cached = configCache().find(key); cached != configCache().end()) return cached->second;
  if (!prompt.modelSetting) {
    throw std::invalid_argument("Prompt \"" + prompt.name + "\" must have a modelSetting configured");
  }
  // Both views point into the prompt's setting; the configuration takes its own string.
  const std::string_view name = trimText(prompt.modelSetting->name);
  const std::string_view model = name.empty() ? trimText(prompt.modelSetting->modelName) : name;
  if (model.empty()) {
    throw std::invalid_argument("Prompt \"" + prompt.name + "\" modelSetting must have a logical model name");
  }
  AIServiceConfig config{.model = std::string(model), .temperature = prompt.temperature.value_or(1.0)};
  configCache()[key] = config;
  return config;
}

std::string PromptConfigService::usageTaskTypeForPrompt(std::string_view promptName) {
  const std::string name = lowerCaseAscii(trimText(promptName));
  // The order decides when several words occur: "image_measurement" gives IMAGE_MEASUREMENT, and
  // "image_rewrite" gives TEXT_REWRITE.
  if (name.find("measurement") != std::string::npos) return "IMAGE_MEASUREMENT";
  if (name.find("rewrite") != std::string::npos) return "TEXT_REWRITE";
  if (name.find("image") != std::string::npos) return "IMAGE_PROCESS";
  return "AGENT_CHAT";
}

}  // namespace tessarel
