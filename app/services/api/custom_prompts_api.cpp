#include "app/services/api/custom_prompts_api.h"

#include "app/services/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {

CustomPromptsApi::CustomPromptsApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::vector<std::shared_ptr<CustomPrompt>>> CustomPromptsApi::listCustomPrompts() {
  return listReplyUnder<CustomPrompt>(client_->get(goApiUrl("/go-api/custom-prompts"), "listCustomPrompts"),
                                      "customPrompts");
}

}  // namespace tessarel
