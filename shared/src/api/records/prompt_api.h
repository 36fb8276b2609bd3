#pragma once

#include <string>

#include "platform/async/future.h"
#include "shared/src/models/prompt.h"

namespace tessarel {

// The prompts the backend keeps by name.
class PromptApi {
 public:
  PromptApi() = delete;

  // GET "/go-api/prompts/<name>" through the signed-in user's client with its default retries and time-out; its
  // errors pass through, and a body that is no JSON object is a JsonTypeError.
  [[nodiscard]] static platform::Future<Prompt> getPrompt(std::string name);
};

}  // namespace tessarel
