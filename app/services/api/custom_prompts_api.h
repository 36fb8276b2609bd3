#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/custom_prompt.h"

namespace tessarel {

class HttpClientWrapper;

// The company's custom run prompts. Holds only the HTTP client. Main loop only. Every 2xx reply is a success.
class CustomPromptsApi {
 public:
  explicit CustomPromptsApi(std::shared_ptr<HttpClientWrapper> client);

  // GET "/go-api/custom-prompts": the reply's "customPrompts" (absent or null: none), entries that are no objects
  // skipped; one prompt that cannot be read fails the list.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<CustomPrompt>>> listCustomPrompts();
  // POST {"name", "content"}: the reply object as it came (empty for a reply without a body), so that the caller can
  // refresh the list before it reads the record with CustomPrompt::fromJson.
  [[nodiscard]] platform::Future<Json> createCustomPrompt(std::string name, std::string content);
  // PUT and DELETE "/go-api/custom-prompts/<id>", the id one encoded segment; the reply is not read.
  [[nodiscard]] platform::Future<void> updateCustomPrompt(std::string id, std::string name, std::string content);
  [[nodiscard]] platform::Future<void> deleteCustomPrompt(std::string id);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
