#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "shared/src/models/custom_prompt.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The company's custom run prompts on the current HTTP client, fetched again when it changes or is invalidated. Each
// fetch and its outcome are logged ("customPromptsProvider: ..."), a failure passes on. Kept alive when nobody
// watches it, so the run menu and the prompts screens share one list.
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<CustomPrompt>>> loadCustomPrompts(platform::Ref ref);
extern const platform::FutureProvider<std::vector<std::shared_ptr<CustomPrompt>>> customPromptsProvider;

// The writes. Each logs "<operation>: name=<name>" or "id=<id>", and on failure "<operation>: error: <text>" before
// the failure passes on, the list left as it was. A success invalidates the list; create does so before it reads the
// record from the reply, so a reply it cannot read still refreshes the list. `container` outlives the call.
[[nodiscard]] platform::Future<CustomPrompt> createCustomPrompt(platform::ProviderContainer& container,
                                                                std::string content, std::string name);
[[nodiscard]] platform::Future<void> updateCustomPrompt(platform::ProviderContainer& container, std::string id,
                                                        std::string content, std::string name);
[[nodiscard]] platform::Future<void> deleteCustomPrompt(platform::ProviderContainer& container, std::string id);

}  // namespace tessarel
