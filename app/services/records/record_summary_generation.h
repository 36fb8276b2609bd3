#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class ChatDomainAdapter;

inline constexpr const char* kSummaryTriggerFailedLog = "Summary generation trigger failed: ";

// Asks the record's agent session for a new summary: registers `adapter` as the screen adapter of its key, creates
// or joins the session, then sends `instruction` and completes once it is accepted (the adapter adds the record's
// metadata). The summary itself arrives later, when the agent's summary tool completes and the adapter refreshes the
// records list. Failures reach the caller. Main loop only; `container` outlives it.
[[nodiscard]] platform::Future<void> startRecordSummaryGeneration(platform::ProviderContainer& container,
                                                                  std::shared_ptr<const ChatDomainAdapter> adapter,
                                                                  std::string instruction);

}  // namespace tessarel
