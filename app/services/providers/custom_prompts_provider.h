#pragma once

#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "shared/src/models/custom_prompt.h"

namespace tessarel {

// The company's custom run prompts on the current HTTP client, fetched again when it changes. Each fetch is logged as
// it starts (so a menu gone before the answer logs nothing more), a failure while the provider lives, and a failure
// passes on. Disposed when nothing watches it.
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<CustomPrompt>>> loadCustomPrompts(platform::Ref ref);
extern const platform::FutureProvider<std::vector<std::shared_ptr<CustomPrompt>>> customPromptsProvider;

}  // namespace tessarel
