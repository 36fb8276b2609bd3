/*
 * Builds the short texts and icons for folded groups of tool calls, reasoning steps, a subagent's
 * parts and answered questions. It works on one part or a plain count at a time and leaves tool
 * titles, previews and the finished test to the tool timeline rules, so folded and single entries
 * read alike. Missing or unusable data ends in a neutral fallback text or in none, never in an
 * error.
 */
#include "shared/src/widgets/chat/state/chat_timeline_fold_rules.h"

#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// The plural is a plain "s" for any count but 1, so the noun must form its plural that way. Zero
// gives "0 tool calls".
std::string counted(std::int64_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

// Only texts count; a question or answer of another kind is treated as absent.
std::optional<std::string> textUnder(const std::optional<Json>& map, std::string_view key) {
  if (!map || !map->is_object()) return std::nullopt;
  const Json* value = findValue(*map, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return nonEmptyText(value->get<std::string>());
}

// A non-empty "answers" list wins over a single "answer". Blank items are dropped and the others
// trimmed: ["Yes", " ", 3] becomes "Yes, 3". A list with nothing left in it falls through to
// "answer".
std::optional<std::string> askUserAnswerText(const Json& output) {
  if (const Json* answers = findValue(output, "answers"); answers != nullptr && answers->is_array()) {
    std::string joined;
    for (const Json& item : *answers) {
      // The text needs a name of its own because the trimmed view below points into it.
      const std::string text = plainTextForm(item);
      const std::string_view trimmed = trimUnicodeSpace(text);
      if (trimmed.empty()) continue;
      if (!joined.empty()) joined += ", ";
      joined += trimmed;
    }
    if (!joined.empty()) return joined;
  }
  return textUnder(output, "answer");
}

}  // namespace

std::string toolFoldTitle(std::size_t count) {
  return "Completed " + counted(static_cast<std::int64_t>(count), "tool call");
}

std::int64_t totalDurationMs(const std::vector<Part>& parts) {
  std::int64_t total = 0;
  for (const Part& part : parts) total += durationMs(partDurationValue(part)).value_or(0);
  return total;
}

// A count of zero leaves its half out together with the separator, so 0 and 3 give "3 tool calls".
std::string processFoldSummary(std::int64_t thinkingSteps, std::int64_t toolCalls) {
  std::string summary;
  if (thinkingSteps > 0) summary = counted(thinkingSteps, "thinking step");
  if (toolCalls > 0) summary += (summary.empty() ? "" : " · ") + counted(toolCalls, "tool call");
  return summary.empty() ? "Work steps" : summary;
}

// Line breaks become spaces, so the result stays on one line; the dots of a cut come on top of the
// limit.
std::string reasoningCollapsedLine(std::string_view text) { return collapseToolPreview(text, kReasoningLineLimit); }

// The order of the returns matters. A blocked part also counts as finished, so blocked must be
// tested before done, and an error outranks both. A tool part may be done through its output
// alone, before its status says so.
SubagentPartIcon subagentPartIcon(const Part& part) {
  const bool failed =
      part.status == ToolPartState::error || (part.tool && part.tool->error && !part.tool->error->empty());
  const bool blocked = part.status == ToolPartState::blocked;
  const bool finished =
      part.tool ? isTerminalToolPart(part, *part.tool)
                : (part.status == ToolPartState::completed || part.status == ToolPartState::error || blocked);
  if (failed) return SubagentPartIcon::failed;
  if (blocked) return SubagentPartIcon::blocked;
  if (finished) return SubagentPartIcon::done;
  // Reached only by unfinished parts, so a completed LLM request shows as done and not as
  // thinking.
  if (part.type == PartType::llmRequest || part.type == PartType::llmResponse) return SubagentPartIcon::thinking;
  return SubagentPartIcon::running;
}

// A tool part without tool data cannot be titled by its call and falls through to the switch,
// where its type's wire value is used.
std::string subagentPartTitle(const Part& part) {
  if (part.type == PartType::tool && part.tool) {
    const ToolPartData& tool = *part.tool;
    const bool failed = part.status == ToolPartState::error || tool.error.has_value();
    return toolTimelineTitle(tool, part.status == ToolPartState::blocked, isTerminalToolPart(part, tool), failed);
  }
  switch (part.type) {
    case PartType::reasoning:
      return "Reasoning";
    case PartType::llmRequest:
      return "LLM request";
    case PartType::llmResponse:
      return "LLM response";
    default:
      return std::string(part.type.toJson());
  }
}

std::optional<ToolPreview> subagentPartDetail(const Part& part) {
  // A tool part is previewed from its result alone; its text is not used when there is no result.
  if (part.type == PartType::tool && part.tool) return toolResultPreview(*part.tool);
  const std::optional<std::string> text = nonEmptyText(part.text);
  if (!text) return std::nullopt;
  // Structured text is preferred, so a multi-line text keeps its line breaks instead of being
  // collapsed.
  return prettyToolPreview(*text, kSubagentPreviewLimit, std::nullopt, true);
}

std::string subagentPartKey(const Part& part) { return "subagent_part_" + part.id; }

// Each check returns none, so the caller can fall back to showing the part as an ordinary tool
// call. The output must be a JSON object; a bare text is not read as an answer.
std::optional<AskUserExchange> askUserExchange(const Part& part) {
  if (part.type != PartType::tool || !part.tool || part.tool->name != "ask_user") return std::nullopt;
  const ToolPartData& tool = *part.tool;
  // A blank error does not disqualify the call; one with text does.
  if (nonEmptyText(tool.error)) return std::nullopt;
  const std::optional<std::string> output = nonEmptyText(tool.output);
  if (!output) return std::nullopt;
  const std::optional<Json> decoded = parseJsonOrNone(*output);
  if (!decoded || !decoded->is_object()) return std::nullopt;
  std::optional<std::string> answer = askUserAnswerText(*decoded);
  if (!answer) return std::nullopt;
  std::optional<std::string> question = textUnder(tool.arguments, "question");
  if (!question) return std::nullopt;
  // Only the header may stay none; the question and answer were both checked above.
  return AskUserExchange{
      .header = textUnder(tool.arguments, "header"), .question = std::move(*question), .answer = std::move(*answer)};
}

}  // namespace tessarel
