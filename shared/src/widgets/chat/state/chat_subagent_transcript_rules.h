#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/chat/chat_message.h"
#include "shared/src/models/chat/part.h"
#include "shared/src/models/chat/session_state_buffer.h"
#include "shared/src/models/chat/subagent_runtime_state.h"
#include "shared/src/services/chat/go_agent_event.h"
#include "shared/src/widgets/chat/state/chat_session_selector_rules.h"
#include "shared/src/widgets/chat/state/chat_transcript_assembly.h"

namespace tessarel {

// How a teammate's transcript is put together from the parts the main conversation carries for it, its fetched
// state and its read-only stream. Pure.

// "<session id>:<task id>": a new task in the same child session is a new generation.
[[nodiscard]] std::string subagentGenerationKey(const SubagentRuntimeState& runtime);
// "tool:<call id>", else "<type>:<part id>", else "<type>:<message id>:<text>".
[[nodiscard]] std::string subagentTimelinePartKey(const Part& part);

// The teammate's parts from the collected ones, the main messages' parts and the live tool timeline, in that order:
// the first source to bring a part fixes its place, the latest its content.
[[nodiscard]] std::vector<Part> mergeSubagentTimelineParts(const std::string& sessionId,
                                                           const std::vector<Part>& collected,
                                                           const std::vector<ChatMessage>& messages,
                                                           const std::vector<Part>& toolTimeline);
// `current` with each of `incoming` put by its key: replaced in place, or appended.
[[nodiscard]] std::vector<Part> appendSubagentParts(const std::vector<Part>& current,
                                                    const std::vector<Part>& incoming);

// The part a stream event brings for the teammate, marked as its detail; none for an event without a part worth
// showing (a tool without data, a blank text).
[[nodiscard]] std::optional<Part> subagentPartFromEvent(const GoAgentEvent& event, const std::string& sessionId);
// The teammate's parts from its fetched state: a message with content but no text part of its own gets one.
[[nodiscard]] std::vector<Part> subagentPartsFromState(const SessionStateBuffer& state, const std::string& sessionId);

struct ChatSubagentFallbackReport {
  friend bool operator==(const ChatSubagentFallbackReport&, const ChatSubagentFallbackReport&) = default;

  std::string reportText;
  bool isError = false;

  // "Subagent failed: <error>", or the preview as it is.
  [[nodiscard]] std::string bubbleText() const { return isError ? "Subagent failed: " + reportText : reportText; }
};
// Shown when the teammate has no parts: its error, else its result preview.
[[nodiscard]] std::optional<ChatSubagentFallbackReport> subagentFallbackReport(const SubagentRuntimeState& runtime);

// A text part still being written while the teammate runs.
[[nodiscard]] bool isRunningSubagentTextPart(const Part& part, bool running);
[[nodiscard]] bool isRunningSubagentTimelinePart(const Part& part, bool running);
// "tool_calling", "reasoning" or "streaming" from the newest running part; none when no part runs.
[[nodiscard]] std::optional<std::string> selectedSubagentStatus(const std::vector<Part>& parts, bool running);
// The newest tool that has not finished, else the one the runtime state names.
[[nodiscard]] std::optional<std::string> selectedSubagentCurrentTool(const std::vector<Part>& parts,
                                                                     const SubagentRuntimeState& runtime);
// The metadata "role" when it is "user", "system" or "assistant", else "assistant".
[[nodiscard]] std::string subagentChildPartRole(const Part& part);

// The selected teammate's transcript, top to bottom: its fallback report when it has no parts, its parts with
// reasoning and finished tools folded, and the thinking indicator while it runs without a text being written.
// Keys "active_subagent_…".
[[nodiscard]] std::vector<TranscriptEntry> buildSelectedSubagentTranscript(const ChatSubagentSessionEntry& entry,
                                                                           const std::vector<Part>& parts);

}  // namespace tessarel
