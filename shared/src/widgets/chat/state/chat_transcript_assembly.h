#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shared/src/models/chat/agent_trigger_records.h"
#include "shared/src/models/chat/chat_message.h"
#include "shared/src/models/chat/part.h"
#include "shared/src/models/chat/queued_message_data.h"
#include "shared/src/widgets/chat/state/chat_thinking_indicator_text.h"
#include "shared/src/widgets/chat/state/chat_timeline_fold_rules.h"

namespace tessarel {

// Which entries the transcript shows, in which order and under which keys: the stored conversation with its
// reasoning and tool work folded between the bubbles, the live tool work of the running turn, the streaming answer
// or the thinking indicator, the open question, queued messages and held triggers. Pure: the view builds (or
// keeps, by key) one widget per entry.

// Part rules.
// An "ask_user" call: shown as a question or an answered card, never as a tool entry.
[[nodiscard]] bool isInteractionToolPart(const Part& part);
// Completed, error or blocked; or tool data with a non-empty output or error.
[[nodiscard]] bool isTerminalToolTimelinePart(const Part& part);
// A finished call without error, not blocked: one that may hide in a fold.
[[nodiscard]] bool isFoldableToolTimelinePart(const Part& part);
// A call that has not ended, while the agent works.
[[nodiscard]] bool isRunningToolTimelinePart(const Part& part, bool processing);
// The tool call id, or the part id when there is none.
[[nodiscard]] std::string toolTimelineKey(const Part& part);
// The message as its bubble shows it: without its reasoning parts.
[[nodiscard]] ChatMessage withoutReasoningParts(const ChatMessage& message);

struct TranscriptEntry {
  enum class Kind : std::uint8_t {
    messageBubble,      // message; user bubbles offer the rewind
    reasoning,          // text
    toolEntry,          // part
    askUserCard,        // exchange
    processFold,        // thinkingSteps, toolCalls, durationMs, children
    liveToolEntry,      // part
    liveToolFold,       // parts
    streamingAnswer,    // text
    thinkingIndicator,  // indicator
    questionCard,
    queuedMessage,   // queued
    pendingTrigger,  // trigger
    subagentPart,    // part: a teammate's part of another kind
  };

  Kind kind = Kind::messageBubble;
  std::string key;
  std::optional<ChatMessage> message;
  std::optional<Part> part;
  std::vector<Part> parts;
  std::string text;
  std::optional<AskUserExchange> exchange;
  std::int64_t thinkingSteps = 0;
  std::int64_t toolCalls = 0;
  std::int64_t durationMs = 0;
  std::vector<TranscriptEntry> children;
  std::optional<ChatThinkingIndicatorInputs> indicator;
  std::optional<QueuedMessageData> queued;
  std::optional<AgentSessionTrigger> trigger;
};

// Collects one build's entries, folding each run of two or more foldable entries (reasoning steps and finished
// tool calls) into one process fold keyed by its place among the visible entries. Lives for one build.
class ProcessTimelineAccumulator {
 public:
  explicit ProcessTimelineAccumulator(std::string keyPrefix) : keyPrefix_(std::move(keyPrefix)) {}

  // Closes the run, then shows `entry`.
  void addVisible(TranscriptEntry entry);
  void addReasoning(TranscriptEntry entry);
  void addFoldableTool(TranscriptEntry entry, std::int64_t durationMs);
  // A run of one shows as itself; a longer run as one fold.
  void endRun();
  // The visible entries, newest first.
  [[nodiscard]] std::vector<TranscriptEntry> buildReversed();

 private:
  std::string keyPrefix_;
  std::vector<TranscriptEntry> visible_;
  std::vector<TranscriptEntry> run_;
  std::int64_t reasoningCount_ = 0;
  std::int64_t toolCount_ = 0;
  std::int64_t totalDurationMs_ = 0;
};

// The stored conversation, newest first: each message's bubble where its first non-blank text part stands (before
// its first tool part when it has none, else after everything), reasoning and finished tools folded in runs that
// may cross messages, answered questions as cards.
[[nodiscard]] std::vector<TranscriptEntry> buildHistoricalTimeline(const std::vector<ChatMessage>& messages);

// The stored conversation once built, for as long as the messages stay the same list: its entries, the tool call
// keys it already shows, and whether anything of it is worth listing.
struct StoredConversation {
  std::vector<TranscriptEntry> newestFirst;
  std::set<std::string> toolKeys;
  bool anyRenderable = false;
};
[[nodiscard]] std::shared_ptr<const StoredConversation> buildStoredConversation(
    const std::vector<ChatMessage>& messages);

// Triggers with a run time first, by run time, then the others by creation time.
[[nodiscard]] std::vector<AgentSessionTrigger> sortedPendingTriggers(const std::vector<AgentSessionTrigger>& triggers);

// Everything one build of the transcript reads.
struct TranscriptInputs {
  // Read only by the overload without a stored conversation.
  std::vector<ChatMessage> messages;
  std::string streamingText;
  bool questionPending = false;
  std::vector<QueuedMessageData> queued;
  std::vector<AgentSessionTrigger> triggers;
  bool isProcessing = false;
  bool isCompacting = false;
  // The live tool parts of the running turn.
  std::vector<Part> toolTimeline;
  // The indicator's fields from the session; its status is replaced by "compacting" while compacting.
  ChatThinkingIndicatorInputs indicator;
};

struct TranscriptContent {
  // Nothing to list: the empty state stands under the banner instead.
  bool showsEmptyState = false;
  // Read from the bottom of `stored` up (its entries oldest first), then `live` in order: the stored conversation,
  // the fold of finished live tools, the open live tools, the streaming answer or the thinking indicator, the
  // question, the queued messages, the triggers. Neither is set for the empty state.
  std::shared_ptr<const StoredConversation> stored;
  std::vector<TranscriptEntry> live;

  // The whole list top to bottom, copied.
  [[nodiscard]] std::vector<TranscriptEntry> entries() const;
};

// One build over a stored conversation kept from an earlier build while the messages are the same.
[[nodiscard]] TranscriptContent assembleTranscript(const TranscriptInputs& inputs,
                                                   std::shared_ptr<const StoredConversation> stored);
// The same, building the stored conversation from `inputs.messages`.
[[nodiscard]] TranscriptContent assembleTranscript(const TranscriptInputs& inputs);

}  // namespace tessarel
