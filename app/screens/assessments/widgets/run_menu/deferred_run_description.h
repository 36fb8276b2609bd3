#pragma once

#include <string>

#include "shared/src/models/chat/chat_delivery_selection.h"

namespace tessarel {

// The opening of the toast of a run the server scheduled; describeDeferredRun follows it.
inline constexpr const char* kRunQueuedPrefix = "Analysis queued — it will run ";
inline constexpr const char* kRunStartedMessage = "Analysis started in chat";

// When a scheduled run goes: "once every file has finished indexing", "in 15 minutes" (the unit's wire name), or
// "when the current run finishes" for the other two kinds.
[[nodiscard]] std::string describeDeferredRun(const ChatDeliverySelection& selection);

}  // namespace tessarel
