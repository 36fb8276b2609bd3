/*
 * Builds the status lines for queued messages and triggers from their state and a time passed in
 * by the caller. describeTrigger is the entry for triggers: it delegates a delay to describeDelay,
 * which uses formatRemaining while the run lies far enough ahead and the queued wording after
 * that.
 */
#include "shared/src/widgets/chat/state/chat_deferred_bubble_rules.h"

#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// All spans here are in milliseconds.
constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;
constexpr std::int64_t kCountdownFloor = 5 * kSecond;

}  // namespace

std::string_view queuedMessageFooter(bool isAgentRunning) {
  return isAgentRunning ? "After current turn" : "Waiting to start";
}

// At most two units are shown and a zero second unit is dropped: 59,999 ms is "59s", 3 hours sharp
// is "3h", and 2 days 40 minutes is "2d".
std::string formatRemaining(std::int64_t milliseconds) {
  if (milliseconds < kMinute) return std::to_string(milliseconds / kSecond) + "s";
  if (milliseconds < kHour) return std::to_string(milliseconds / kMinute) + " min";
  if (milliseconds >= kDay) {
    const std::int64_t hours = (milliseconds % kDay) / kHour;
    return std::to_string(milliseconds / kDay) + "d" + (hours != 0 ? " " + std::to_string(hours) + "h" : "");
  }
  const std::int64_t minutes = (milliseconds % kHour) / kMinute;
  return std::to_string(milliseconds / kHour) + "h" + (minutes != 0 ? " " + std::to_string(minutes) + "m" : "");
}

std::string describeDelay(const std::optional<DateTime>& runAt, bool isAgentRunning, std::int64_t nowMillis) {
  if (!runAt) return "Scheduled";
  // The run time is in microseconds and is brought to milliseconds before the subtraction; a past
  // time gives a negative value, which falls through to the queued wording.
  const std::int64_t remaining = runAt->microsecondsSinceEpoch() / 1000 - nowMillis;
  // The comparison is strict: 5,001 ms ahead reads "Runs in 5s", 5,000 ms already reads as queued.
  if (remaining > kCountdownFloor) return "Runs in " + formatRemaining(remaining);
  return std::string(queuedMessageFooter(isAgentRunning));
}

std::string describeTrigger(const AgentSessionTrigger& trigger, bool isAgentRunning, std::int64_t nowMillis) {
  if (trigger.state == AgentTriggerState::firing) return "Starting now";
  std::string line = trigger.type == AgentTriggerType::assessmentFileIndexFinished
                         ? "When every file finishes indexing"
                         : describeDelay(trigger.runAt, isAgentRunning, nowMillis);
  if (trigger.state == AgentTriggerState::paused) {
    line += " · paused";
  } else if (trigger.state == AgentTriggerState::blocked) {
    line += " · blocked";
  } else if (trigger.state == AgentTriggerState::error) {
    // A missing or blank error ends up as an empty view, so the line says "failed" without a
    // dangling colon.
    const std::string_view error = trigger.lastError ? trimUnicodeSpace(*trigger.lastError) : std::string_view();
    line += error.empty() ? std::string(" · failed") : " · failed: " + std::string(error);
  }
  return line;
}

bool triggerWantsTicker(const AgentSessionTrigger& trigger) {
  // Paused or blocked delays and indexing waits show no moving time, so they need no ticker.
  return trigger.type == AgentTriggerType::delay && trigger.runAt.has_value() &&
         trigger.state == AgentTriggerState::active;
}

bool triggerIsCancellable(const AgentSessionTrigger& trigger) { return trigger.state.isMutable(); }

}  // namespace tessarel
