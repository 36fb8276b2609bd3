#pragma once

#include <string>

#include "platform/async/future.h"
#include "shared/src/models/chat/chat_delivery_selection.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

inline constexpr const char* kInstructionSentNowLog = "Agent instruction: file indexing already finished, sending now";

// Delivers an instruction to the agent session keyed by the assessment id, under the assessment's run delivery
// (the composer's choice, else the file index while a file is being indexed, else the effective default): a file
// index or delay parks it as a session trigger carrying the message the session would send; the other kinds send
// it at once. A session that has none on the server yet is created first. A file-index trigger refused as a
// conflict (either error form) means indexing already finished: the text is sent now and the delivery becomes
// ChatDeliveryImmediate. On success the composer's choice is cleared and the delivery used is the result; any
// other failure reaches the caller with the choice kept. Main loop only; `container` outlives it.
[[nodiscard]] platform::Future<ChatDeliverySelection> dispatchAgentInstruction(platform::ProviderContainer& container,
                                                                               std::string assessmentId,
                                                                               std::string text);

}  // namespace tessarel
