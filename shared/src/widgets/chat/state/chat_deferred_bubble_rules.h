#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/src/models/chat/agent_trigger_records.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The status lines of the faded bubbles at the live end of the transcript: messages queued behind the running turn
// and triggers the server holds. Pure; the time is passed in as wall-clock milliseconds.

inline constexpr std::string_view kCancelDeferredMessageTooltip = "Cancel deferred message";
inline constexpr std::string_view kCancelTriggerTooltip = "Cancel scheduled trigger";
inline constexpr double kDeferredBubbleOpacity = 0.6;

// "After current turn" while the agent runs, else "Waiting to start".
[[nodiscard]] std::string_view queuedMessageFooter(bool isAgentRunning);
// "42s", "12 min", "3h 20m", "2d 5h": whole units, truncated.
[[nodiscard]] std::string formatRemaining(std::int64_t milliseconds);
// "Scheduled" without a run time, "Runs in ..." more than 5 s ahead, else the queued wording.
[[nodiscard]] std::string describeDelay(const std::optional<DateTime>& runAt, bool isAgentRunning,
                                        std::int64_t nowMillis);
// The whole status line: "Starting now" while firing, else the delay or indexing wait with its state.
[[nodiscard]] std::string describeTrigger(const AgentSessionTrigger& trigger, bool isAgentRunning,
                                          std::int64_t nowMillis);
// An active delay trigger with a run time counts down each second.
[[nodiscard]] bool triggerWantsTicker(const AgentSessionTrigger& trigger);
// The close button is offered only while the server still lets the trigger change.
[[nodiscard]] bool triggerIsCancellable(const AgentSessionTrigger& trigger);

}  // namespace tessarel
