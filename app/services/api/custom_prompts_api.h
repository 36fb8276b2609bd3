#pragma once

#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/custom_prompt.h"

namespace tessarel {

class HttpClientWrapper;

// The company's custom run prompts. Holds only the HTTP client. Main loop only.
class CustomPromptsApi {
 public:
  explicit CustomPromptsApi(std::shared_ptr<HttpClientWrapper> client);

  // GET "/go-api/custom-prompts": the reply's "customPrompts" (absent or null: none), entries that are no objects
  // skipped.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<CustomPrompt>>> listCustomPrompts();

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
