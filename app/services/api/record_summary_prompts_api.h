#pragma once

#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/record_summary_prompt.h"

namespace tessarel {

class HttpClientWrapper;

// The summary prompts the backend offers for voice records. Holds only the HTTP client. Main loop only.
class RecordSummaryPromptsApi {
 public:
  explicit RecordSummaryPromptsApi(std::shared_ptr<HttpClientWrapper> client);

  // The reply's "prompts" (absent or null: none), entries that are no objects skipped.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<RecordSummaryPrompt>>> listSummaryPrompts();

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
