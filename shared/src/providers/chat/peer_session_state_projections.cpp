/*
 * Builds the next read-only state buffer of a watched session from one server JSON object and the
 * buffer on screen. A diff fills a new buffer field by field, while the transcript and runtime
 * projections copy the shown buffer and overwrite the parts their snapshot speaks for. The
 * functions share no state and write nothing back, so a reader that throws leaves the caller's
 * buffer as it was.
 */
#include "shared/src/providers/chat/peer_session_state_projections.h"

#include <utility>
#include <vector>

#include "platform/json/json_rules.h"
#include "shared/src/models/chat/pending_question.h"
#include "shared/src/providers/chat/chat_transcript_reconcile.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

std::optional<PendingQuestion> questionOf(const Json& map) {
  return nestedIfObject<PendingQuestion>.get(map, "pending_question");
}

// Needed by the two projections that copy the shown buffer, whose counts would otherwise travel
// along; `tokenUsage` is a separate field and stays.
void clearTokenCounts(SessionStateBuffer& buffer) {
  buffer.lastInputTokens = 0;
  buffer.lastOutputTokens = 0;
  buffer.compactionThresholdTokens = 0;
}

}  // namespace

SessionStateBuffer peerStateFromDiff(const Json& diff, const BigInteger& version,
                                     const std::optional<SessionStateBuffer>& current) {
  const Json& map = expectObject(diff, "state_diff");
  SessionStateBuffer next;
  next.version = version;
  // A "messages" value that is present but no list yields an empty transcript; falling back to the
  // shown messages is left to the branch for a diff without one.
  if (findValue(map, "messages")) {
    next.messages = objectEntriesIfList<ClientMessage>.get(map, "messages").value_or(std::vector<ClientMessage>());
  } else if (current) {
    next.messages = current->messages;
  }
  next.pendingQuestion = questionOf(map);
  if (const Json* usage = findValue(map, "token_usage"); usage && usage->is_object()) {
    next.tokenUsage = tokenUsageOf(*usage);
  } else if (current) {
    next.tokenUsage = current->tokenUsage;
  }
  // Tested by presence, not by value: once the key is there, the carried-over status is out of
  // play, whatever the reader makes of the value.
  if (map.contains("status")) {
    next.status = SessionRuntimeStatus::fromString(readString(map, "status"));
  } else if (current) {
    next.status = current->status;
  }
  next.agentStatus = readString(map, "agent_status").value_or(current ? current->agentStatus : "idle");
  next.currentTool = readString(map, "current_tool");
  next.error = readString(map, "error");
  next.agentType = readString(map, "agent_type").value_or(current ? current->agentType : "build");
  // From here on a missing key resets the field, so a diff that no longer mentions a subagent or
  // streamed text clears it.
  next.subagentActive = readBool(map, "subagent_active").value_or(false);
  next.subagentTool = readString(map, "subagent_tool");
  next.subagentStatus = readString(map, "subagent_status");
  next.streamingText = readString(map, "streaming_text").value_or("");
  return next;
}

SessionStateBuffer peerStateWithTranscript(const Json& snapshot, const std::optional<SessionStateBuffer>& current,
                                           std::string_view streamingMessage, SessionRuntimeStatus runtimeStatus) {
  SessionStateBuffer next;
  if (current) {
    next = *current;
  } else {
    next.status = runtimeStatus;
  }
  // The messages have to be settled first, because the streamed text below is compared with the
  // newest answer among them.
  if (std::optional<std::vector<ClientMessage>> messages =
          objectEntriesIfList<ClientMessage>.get(snapshot, "messages")) {
    next.messages = std::move(*messages);
  }
  if (snapshot.contains("streaming_text")) {
    next.streamingText = readString(snapshot, "streaming_text").value_or("");
  } else {
    std::string shown = current ? current->streamingText : std::string(streamingMessage);
    const std::string_view trimmed = trimText(shown);
    // With "Done. " on screen and "Done." as the newest answer, the trimmed texts match and the
    // streamed copy goes, or the answer would show twice. A partial "Don" does not match and
    // stays.
    if (!shown.empty() && trimmed == latestAssistantContent(next.messages)) shown.clear();
    next.streamingText = std::move(shown);
  }
  clearTokenCounts(next);
  return next;
}

SessionStateBuffer peerStateWithRuntime(const Json& snapshot, const SessionStateBuffer& current) {
  SessionStateBuffer next = current;
  const SessionRuntimeStatus status = SessionRuntimeStatus::fromString(readString(snapshot, "status"));
  // A status that is missing or not recognised keeps the shown one, whereas a missing tool,
  // question or error below clears its field.
  if (status != SessionRuntimeStatus::unknown) next.status = status;
  next.agentStatus = readString(snapshot, "agent_status").value_or(current.agentStatus);
  next.agentType = readString(snapshot, "agent_type").value_or(current.agentType);
  next.currentTool = readString(snapshot, "current_tool");
  next.pendingQuestion = questionOf(snapshot);
  next.error = readString(snapshot, "error");
  next.streamingText = readString(snapshot, "streaming_text").value_or("");
  clearTokenCounts(next);
  return next;
}

}  // namespace tessarel
