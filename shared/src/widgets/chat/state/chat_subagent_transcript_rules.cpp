/*
 * Holds the rules that turn sub-agent parts into a transcript. Parts from stored state and from
 * live events are first marked with their session id in the metadata, and merging later uses that
 * mark to pick out one session's parts. Duplicates are matched by a key, where the later part
 * replaces the earlier one in place. buildSelectedSubagentTranscript then maps the merged parts to
 * entries, oldest first, and adds a fallback report or a thinking indicator where the parts alone
 * don't show what is going on. All functions work on their arguments alone.
 */
#include "shared/src/widgets/chat/state/chat_subagent_transcript_rules.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>

#include "shared/src/providers/chat/agent_tool_timeline.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/chat/state/chat_tool_timeline_rules.h"

namespace tessarel {
namespace {

// Parts by key in the order their keys first came.
class KeyedParts {
 public:
  // A repeated key replaces the content but keeps the place: putting a, b and a newer a gives the
  // newer a, then b. An updated tool call thus doesn't jump to the end.
  void put(const Part& part) {
    const std::string key = subagentTimelinePartKey(part);
    if (const auto found = index_.find(key); found != index_.end()) {
      parts_[found->second] = part;
      return;
    }
    index_.emplace(key, parts_.size());
    parts_.push_back(part);
  }
  // Empties the parts but not the index, so nothing may be put in afterwards.
  [[nodiscard]] std::vector<Part> take() { return std::move(parts_); }

 private:
  std::vector<Part> parts_;
  std::unordered_map<std::string, std::size_t> index_;
};

bool hasText(const Part& part) { return part.text && !trimText(*part.text).empty(); }

// Text has to hold more than whitespace and a tool part needs its tool data, but reasoning passes
// even while its text is still empty.
bool isShownKind(const Part& part) {
  return (part.type == PartType::tool && part.tool) || part.type == PartType::reasoning ||
         (part.type == PartType::text && hasText(part));
}

bool belongsTo(const Part& part, const std::string& sessionId) {
  // Has to come first: the dereference of the metadata below relies on this check having turned
  // away parts without any.
  if (!isSubagentDetailPart(part)) return false;
  const Json* id = findValue(*part.metadata, "subagent_session_id");
  return id && id->is_string() && id->get_ref<const std::string&>() == sessionId;
}

Json markedMetadata(const std::optional<Json>& metadata, const std::string& sessionId) {
  // Metadata that is missing or not an object is replaced by a new object, so the keyed writes
  // below have something to write to; existing keys other than these two are kept.
  Json marked = metadata && metadata->is_object() ? *metadata : Json::object();
  marked["source"] = "subagent";
  marked["subagent_session_id"] = sessionId;
  return marked;
}

// A part without a status counts as still running; only completed, error and blocked end it.
bool statusStillRuns(const Part& part) {
  return !part.status || (*part.status != ToolPartState::completed && *part.status != ToolPartState::error &&
                          *part.status != ToolPartState::blocked);
}

}  // namespace

// Session "s1" with task "t7" gives "s1:t7", so the same session under a new task counts as a new
// generation.
std::string subagentGenerationKey(const SubagentRuntimeState& runtime) {
  return runtime.subagentSessionId + ":" + runtime.backgroundTaskId;
}

// The tool call id comes first, so copies of one call match even when their part ids differ. Other
// parts use type and id. Without an id the text itself is part of the key, so a changed text then
// counts as a new part.
std::string subagentTimelinePartKey(const Part& part) {
  if (part.tool && !part.tool->toolCallId.empty()) return "tool:" + part.tool->toolCallId;
  const std::string type(part.type.toJson());
  if (!part.id.empty()) return type + ":" + part.id;
  return type + ":" + part.messageId.value_or("") + ":" + part.text.value_or("");
}

std::vector<Part> mergeSubagentTimelineParts(const std::string& sessionId, const std::vector<Part>& collected,
                                             const std::vector<ChatMessage>& messages,
                                             const std::vector<Part>& toolTimeline) {
  // The order of the sources matters twice: the first to bring a key fixes its place, the last one
  // decides its content. The live tool timeline therefore overrides messages, and messages
  // override collected parts.
  KeyedParts merged;
  auto take = [&](const std::vector<Part>& parts) {
    for (const Part& part : parts) {
      if (belongsTo(part, sessionId)) merged.put(part);
    }
  };
  take(collected);
  for (const ChatMessage& message : messages) {
    if (message.parts) take(*message.parts);
  }
  take(toolTimeline);
  return merged.take();
}

std::vector<Part> appendSubagentParts(const std::vector<Part>& current, const std::vector<Part>& incoming) {
  if (incoming.empty()) return current;
  KeyedParts merged;
  for (const Part& part : current) merged.put(part);
  for (const Part& part : incoming) merged.put(part);
  return merged.take();
}

// Works on a copy, so the event stays unchanged. Without the marks added here,
// mergeSubagentTimelineParts would filter the part out.
std::optional<Part> subagentPartFromEvent(const GoAgentEvent& event, const std::string& sessionId) {
  if (!event.part || !isShownKind(*event.part)) return std::nullopt;
  Part part = *event.part;
  part.metadata = markedMetadata(part.metadata, sessionId);
  return part;
}

std::vector<Part> subagentPartsFromState(const SessionStateBuffer& state, const std::string& sessionId) {
  std::vector<Part> parts;
  for (std::size_t number = 0; number < state.messages.size(); ++number) {
    const ClientMessage& message = state.messages[number];
    // Has to be a named list in this scope, because the reference below may bind to it for the
    // rest of the iteration.
    const std::vector<Part> none;
    const std::vector<Part>& own = message.parts ? *message.parts : none;
    const bool hasOwnText = std::any_of(own.begin(), own.end(),
                                        [](const Part& part) { return part.type == PartType::text && hasText(part); });
    const std::string_view content = trimText(message.content);
    // The content becomes a part only when the message has no text part of its own, so the same
    // words don't show twice. Content "Done" with just a tool part gives a text part followed by
    // the tool part.
    if (!content.empty() && !hasOwnText) {
      Json metadata = markedMetadata(std::nullopt, sessionId);
      metadata["role"] = message.role;
      // The id is built from session and position, so the first message of "s1" is
      // "subagent_state_message_s1_0" on every read and matches its earlier copy when merged.
      parts.push_back(Part{.id = "subagent_state_message_" + sessionId + "_" + std::to_string(number),
                           .messageId = "subagent_state_message_" + std::to_string(number),
                           .type = PartType::text,
                           .text = std::string(content),
                           .metadata = std::move(metadata)});
    }
    for (const Part& each : own) {
      if (!isShownKind(each)) continue;
      Part part = each;
      part.metadata = markedMetadata(part.metadata, sessionId);
      (*part.metadata)["role"] = message.role;
      parts.push_back(std::move(part));
    }
  }
  return parts;
}

// An error wins over a result preview, and the flag tells the two apart. Texts of whitespace only
// count as missing.
std::optional<ChatSubagentFallbackReport> subagentFallbackReport(const SubagentRuntimeState& runtime) {
  if (runtime.error && !trimText(*runtime.error).empty()) {
    return ChatSubagentFallbackReport{std::string(trimText(*runtime.error)), true};
  }
  if (runtime.resultPreview && !trimText(*runtime.resultPreview).empty()) {
    return ChatSubagentFallbackReport{std::string(trimText(*runtime.resultPreview)), false};
  }
  return std::nullopt;
}

bool isRunningSubagentTextPart(const Part& part, bool running) {
  return running && part.type == PartType::text && hasText(part) && statusStillRuns(part);
}

// Once the sub-agent has stopped, no part counts as running, even one whose status was never
// finished. Tools are judged by isTerminalToolPart, all other kinds by their status.
bool isRunningSubagentTimelinePart(const Part& part, bool running) {
  if (!running) return false;
  if (part.type == PartType::text && hasText(part)) return isRunningSubagentTextPart(part, running);
  if (part.type == PartType::tool && part.tool) return !isTerminalToolPart(part, *part.tool);
  return statusStillRuns(part);
}

std::optional<std::string> selectedSubagentStatus(const std::vector<Part>& parts, bool running) {
  // Searched from the end, so the newest running part decides. If the last part is a finished tool
  // and the one before it is reasoning without a status, the result is "reasoning".
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (!isRunningSubagentTimelinePart(*part, running)) continue;
    if (part->type == PartType::tool && part->tool) return "tool_calling";
    if (part->type == PartType::reasoning) return "reasoning";
    if (part->type == PartType::text) return "streaming";
  }
  return std::nullopt;
}

// The newest unfinished tool in the parts takes precedence over the tool named in the runtime
// state, which may itself be empty.
std::optional<std::string> selectedSubagentCurrentTool(const std::vector<Part>& parts,
                                                       const SubagentRuntimeState& runtime) {
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (part->type == PartType::tool && part->tool && !isTerminalToolPart(*part, *part->tool)) return part->tool->name;
  }
  return runtime.currentTool;
}

// Only the three known roles pass through; a missing, non-text or other role, such as "tool",
// becomes "assistant".
std::string subagentChildPartRole(const Part& part) {
  if (part.metadata && part.metadata->is_object()) {
    const Json* role = findValue(*part.metadata, "role");
    if (role && role->is_string()) {
      const std::string& text = role->get_ref<const std::string&>();
      if (text == "user" || text == "system" || text == "assistant") return text;
    }
  }
  return "assistant";
}

std::vector<TranscriptEntry> buildSelectedSubagentTranscript(const ChatSubagentSessionEntry& entry,
                                                             const std::vector<Part>& parts) {
  using Kind = TranscriptEntry::Kind;
  const std::string& sessionId = entry.entrySessionId;
  const bool running = entry.runtime.isRunning();
  // The fallback report stands in only when there are no parts at all; a single part of any kind
  // suppresses it.
  const std::optional<ChatSubagentFallbackReport> fallback =
      parts.empty() ? subagentFallbackReport(entry.runtime) : std::nullopt;
  const bool textRunning = std::any_of(
      parts.begin(), parts.end(), [running](const Part& part) { return isRunningSubagentTextPart(part, running); });

  ProcessTimelineAccumulator accumulator("subagent_fold_" + sessionId);
  for (const Part& part : parts) {
    const std::string suffix = sessionId + "_" + part.id;
    if (part.type == PartType::tool && part.tool) {
      TranscriptEntry tool{.kind = Kind::toolEntry, .key = "active_subagent_tool_" + suffix, .part = part};
      if (isFoldableToolTimelinePart(part)) {
        // An unknown duration adds 0 to the fold instead of keeping the tool out of it.
        accumulator.addFoldableTool(std::move(tool), durationMs(partDurationValue(part)).value_or(0));
      } else {
        accumulator.addVisible(std::move(tool));
      }
    } else if (part.type == PartType::text && hasText(part)) {
      const std::string text(trimText(*part.text));
      if (isRunningSubagentTextPart(part, running)) {
        accumulator.addVisible(
            {.kind = Kind::streamingAnswer, .key = "active_subagent_streaming_" + suffix, .text = text});
      } else {
        ChatMessage message;
        message.id = part.messageId.value_or(part.id);
        message.role = subagentChildPartRole(part);
        message.content = text;
        accumulator.addVisible(
            {.kind = Kind::messageBubble, .key = "active_subagent_text_" + suffix, .message = std::move(message)});
      }
    } else if (part.type == PartType::reasoning && hasText(part)) {
      accumulator.addReasoning({.kind = Kind::reasoning,
                                .key = "active_subagent_reasoning_" + suffix,
                                .text = std::string(trimText(*part.text))});
    } else {
      // Catches what the branches above leave over, such as reasoning without text yet, so these
      // parts stay visible as generic entries.
      accumulator.addVisible({.kind = Kind::subagentPart, .key = "active_subagent_part_" + suffix, .part = part});
    }
  }
  std::vector<TranscriptEntry> newestFirst = accumulator.buildReversed();
  std::vector<TranscriptEntry> entries;
  if (fallback) {
    ChatMessage message;
    message.id = "subagent_fallback_" + sessionId;
    message.role = "assistant";
    message.content = fallback->bubbleText();
    entries.push_back(
        {.kind = Kind::messageBubble, .key = "active_subagent_fallback_" + sessionId, .message = std::move(message)});
  }
  // The accumulator delivers the newest entry first, so walking it backwards restores reading
  // order. The entries are moved because the reversed list isn't used again.
  entries.insert(entries.end(), std::make_move_iterator(newestFirst.rbegin()),
                 std::make_move_iterator(newestFirst.rend()));
  // A streaming answer already shows activity, so the indicator appears only while the sub-agent
  // runs without one. With no running part to name a status, it reads "streaming".
  if (running && !textRunning) {
    ChatThinkingIndicatorInputs indicator{
        .isSubagentActive = true,
        .subagentTool = selectedSubagentCurrentTool(parts, entry.runtime),
        .subagentStatus = selectedSubagentStatus(parts, running).value_or("streaming")};
    entries.push_back(
        {.kind = Kind::thinkingIndicator, .key = "active_subagent_thinking_" + sessionId, .indicator = indicator});
  }
  return entries;
}

}  // namespace tessarel
