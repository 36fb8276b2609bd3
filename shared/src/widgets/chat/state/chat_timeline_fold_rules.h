#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/chat/part.h"
#include "shared/src/widgets/chat/state/chat_tool_timeline_rules.h"

namespace tessarel {

// The texts of the shapes around single tool entries: the fold of finished tool calls, the fold of a run of work
// steps, a reasoning step, a sub-agent's parts and a question the agent asked with the answer given. Pure.

inline constexpr std::size_t kReasoningLineLimit = 160;
inline constexpr std::size_t kSubagentPreviewLimit = 800;

// "Completed 1 tool call", "Completed 4 tool calls".
[[nodiscard]] std::string toolFoldTitle(std::size_t count);
// The sum of the parts' "duration_ms"; absent or not a number counts 0.
[[nodiscard]] std::int64_t totalDurationMs(const std::vector<Part>& parts);
// "1 thinking step · 3 tool calls"; "Work steps" with neither.
[[nodiscard]] std::string processFoldSummary(std::int64_t thinkingSteps, std::int64_t toolCalls);
// The collapsed line of a reasoning step.
[[nodiscard]] std::string reasoningCollapsedLine(std::string_view text);

enum class SubagentPartIcon : std::uint8_t { failed, blocked, done, thinking, running };
[[nodiscard]] SubagentPartIcon subagentPartIcon(const Part& part);
// A tool's title, else "Reasoning", "LLM request", "LLM response" or the type's wire value.
[[nodiscard]] std::string subagentPartTitle(const Part& part);
[[nodiscard]] std::optional<ToolPreview> subagentPartDetail(const Part& part);
// "subagent_part_" and the part id.
[[nodiscard]] std::string subagentPartKey(const Part& part);

// A question the agent asked and the answer given, all trimmed and not blank but the header, which may be none.
struct AskUserExchange {
  std::optional<std::string> header;
  std::string question;
  std::string answer;

  bool operator==(const AskUserExchange&) const = default;
};

// The exchange of a finished "ask_user" call without error whose output holds an answer and whose arguments the
// question; none otherwise.
[[nodiscard]] std::optional<AskUserExchange> askUserExchange(const Part& part);

}  // namespace tessarel
