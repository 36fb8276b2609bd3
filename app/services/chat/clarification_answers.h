#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/async/future.h"

namespace tessarel::platform {
class CancellationScope;
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// One typed or chosen answer, or several options in the order they were picked.
using ClarificationReply = std::variant<std::string, std::vector<std::string>>;

// Sends the answer to the agent's question over the signed-in client, then has every watcher of the assessment's
// questions load them afresh. A failure is passed on and refreshes nothing. The container outlives the call.
[[nodiscard]] platform::Future<void> answerClarification(platform::ProviderContainer& container,
                                                         std::string assessmentId, std::string clarificationId,
                                                         ClarificationReply reply);

// Tells the assessment's agent that the answers are in and brings a minimised chat panel back, so the user sees it
// pick them up. The message is sent on as `owner`'s work; its failures stay with the session. Throws only what fails
// at once.
void postClarificationsContinueMessage(platform::ProviderContainer& container, const std::string& assessmentId,
                                       const platform::CancellationScope& owner);

}  // namespace tessarel
