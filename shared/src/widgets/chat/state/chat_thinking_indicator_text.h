#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/json/json_reader.h"

namespace tessarel {

// What the thinking indicator says while the agent works: a phase text, the running tool's label, or a playful
// verb that changes every few seconds. Pure; the view holds the verb and its timer.

// Filled from the session state; "compacting" stands in for the status while a compaction runs.
struct ChatThinkingIndicatorInputs {
  std::optional<std::string> status;
  std::optional<std::string> currentTool;
  std::optional<std::string> currentToolContext;
  std::optional<std::string> currentReasoning;
  std::optional<Json> stateMetadata;  // "iteration", "parallel_count"
  bool isSubagentActive = false;
  std::optional<std::string> subagentTool;
  std::optional<std::string> subagentStatus;

  bool operator==(const ChatThinkingIndicatorInputs&) const = default;
};

// Every labelled tool with its label, in a fixed order.
[[nodiscard]] std::span<const std::pair<std::string_view, std::string_view>> thinkingToolLabels();
// The tool's label; none for a tool that is not listed.
[[nodiscard]] std::optional<std::string_view> thinkingToolLabel(std::string_view tool);

// The verb is shown and rotates: the main agent, no tool, and a status that only says it is thinking.
[[nodiscard]] bool shouldUseSpinnerVerb(const ChatThinkingIndicatorInputs& inputs);
// The one line of the indicator, with `verb` where a label falls back to it.
[[nodiscard]] std::string thinkingDisplayText(const ChatThinkingIndicatorInputs& inputs, std::string_view verb);
// How often the verb may change.
inline constexpr int kThinkingVerbPeriodSeconds = 3;
// On each period: a new verb, never the current one, in spinner-verb mode; none otherwise, so a label that falls
// back to the verb keeps it.
[[nodiscard]] std::optional<std::string> nextThinkingVerb(const ChatThinkingIndicatorInputs& inputs,
                                                          std::string_view current);
// The reasoning to show under the line, trimmed; none when blank.
[[nodiscard]] std::optional<std::string> thinkingReasoning(const ChatThinkingIndicatorInputs& inputs);

}  // namespace tessarel
