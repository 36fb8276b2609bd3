#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"

namespace tessarel {

class AIServiceInterface;

// The AI chat services of the backend's prompts, one per prompt name for the whole run, cached under
// "promptName_<name>" in a process-wide map that nothing clears. A failed build is not cached, so the next call
// tries again. Main loop only.
class AIServiceFactory {
 public:
  // The cached service, else AIServiceConfigBuilder::buildFromPromptName's (then cached); its failures pass on.
  [[nodiscard]] static platform::Future<std::shared_ptr<AIServiceInterface>> createFromPromptName(
      std::string promptName);
};

}  // namespace tessarel
