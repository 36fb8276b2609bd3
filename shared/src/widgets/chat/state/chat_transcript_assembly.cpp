/*
 * Turns stored messages and the live state of a session into the ordered entries of the
 * transcript. A builder walks the messages and hands each entry to an accumulator, which gathers
 * neighbouring reasoning and finished tool calls into runs and folds them. The stored result is
 * kept newest first together with the keys of its tool calls. Assembly uses those keys to drop
 * live calls that are already stored, then lists the live entries oldest first. The stored half
 * can be passed in ready-made, so a change in live state needn't rebuild it.
 */
#include "shared/src/widgets/chat/state/chat_transcript_assembly.h"

#include <algorithm>
#include <set>
#include <utility>

#include "shared/src/providers/chat/agent_tool_timeline.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/chat/state/chat_tool_timeline_rules.h"

namespace tessarel {
namespace {

using Kind = TranscriptEntry::Kind;

TranscriptEntry entryOf(Kind kind, std::string key) {
  TranscriptEntry entry;
  entry.kind = kind;
  entry.key = std::move(key);
  return entry;
}

// Two calls of one message without call ids would share a key; the later one takes its part id as well.
std::string uniqueKey(std::set<std::string>& used, std::string key, const Part& part) {
  // With message id "m1", no call id and part id "p2", a second "tool_timeline_m1_" becomes
  // "tool_timeline_m1__p2".
  if (used.contains(key)) key += "_" + part.id;
  used.insert(key);
  return key;
}

// Meant for a single build: the used keys stay in the object afterwards, so a second pass would
// see its own keys as taken.
class HistoricalTimelineBuilder {
 public:
  std::vector<TranscriptEntry> build(const std::vector<ChatMessage>& messages) {
    for (const ChatMessage& message : messages) addMessage(message);
    return accumulator_.buildReversed();
  }

 private:
  // Places one bubble among the message's parts, at the first text part that isn't blank. For
  // parts reasoning, tool, text, tool, with finished calls and content that isn't blank, the first
  // two fold together above the bubble and the last call starts a new run below it.
  void addMessage(const ChatMessage& message) {
    // An empty vector with static lifetime lets the reference bind in both cases without copying
    // the message's parts.
    static const std::vector<Part> kNoParts;
    const std::vector<Part>& parts = message.parts ? *message.parts : kNoParts;
    std::optional<std::size_t> bubbleIndex;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (parts[i].type == PartType::text && parts[i].text && !isUnicodeBlank(*parts[i].text)) {
        bubbleIndex = i;
        break;
      }
    }
    bool emitted = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const Part& part = parts[i];
      // An empty optional equals no index, so without a text part this never fires. It stands
      // before the skip below so that a skipped part can still place the bubble.
      if (bubbleIndex == i) emitBubble(message, emitted);
      if (isSubagentDetailPart(part)) continue;
      if (part.type == PartType::reasoning) {
        const std::string_view text = part.text ? trimUnicodeSpace(*part.text) : std::string_view();
        if (text.empty()) continue;
        TranscriptEntry entry = entryOf(Kind::reasoning, "reasoning_" + message.id + "_" + part.id);
        entry.text = std::string(text);
        accumulator_.addReasoning(std::move(entry));
      } else if (part.type == PartType::tool && part.tool) {
        // Without a text part the bubble goes ahead of the first tool call, while reasoning that
        // came earlier stays above it.
        if (!bubbleIndex) emitBubble(message, emitted);
        addTool(message, part);
      }
    }
    // Catches messages with no parts or only reasoning; does nothing when the bubble is already
    // out.
    emitBubble(message, emitted);
  }

  void addTool(const ChatMessage& message, const Part& part) {
    const std::string& callId = part.tool->toolCallId;
    if (std::optional<AskUserExchange> exchange = askUserExchange(part)) {
      TranscriptEntry entry =
          entryOf(Kind::askUserCard, uniqueKey(used_, "ask_user_exchange_" + message.id + "_" + callId, part));
      entry.exchange = std::move(exchange);
      accumulator_.addVisible(std::move(entry));
      return;
    }
    // An unanswered question is the question card's, not the timeline's.
    if (part.tool->name == "ask_user") return;
    TranscriptEntry entry =
        entryOf(Kind::toolEntry, uniqueKey(used_, "tool_timeline_" + message.id + "_" + callId, part));
    entry.part = part;
    if (isFoldableToolTimelinePart(part)) {
      // A call without a usable duration adds 0 to the fold's total but is still counted as a
      // call.
      accumulator_.addFoldableTool(std::move(entry), durationMs(partDurationValue(part)).value_or(0));
    } else {
      accumulator_.endRun();
      accumulator_.addVisible(std::move(entry));
    }
  }

  void emitBubble(const ChatMessage& message, bool& emitted) {
    // Blank content adds no entry and so doesn't end the current run, which lets a run continue
    // from one message into the next.
    if (emitted || isUnicodeBlank(message.content)) return;
    emitted = true;
    TranscriptEntry entry = entryOf(Kind::messageBubble, "chat_message_" + message.id);
    // Reasoning has entries of its own, so the bubble's copy leaves it out to avoid showing it
    // twice.
    entry.message = withoutReasoningParts(message);
    accumulator_.addVisible(std::move(entry));
  }

  ProcessTimelineAccumulator accumulator_{"process_fold"};
  std::set<std::string> used_;
};

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

bool isInteractionToolPart(const Part& part) {
  return part.type == PartType::tool && part.tool && part.tool->name == "ask_user";
}

// Text in the output or error is enough to count as ended, even if the status hasn't caught up.
bool isTerminalToolTimelinePart(const Part& part) {
  if (part.status == ToolPartState::completed || part.status == ToolPartState::error ||
      part.status == ToolPartState::blocked) {
    return true;
  }
  return part.tool && (hasText(part.tool->output) || hasText(part.tool->error));
}

bool isFoldableToolTimelinePart(const Part& part) {
  return part.type == PartType::tool && part.tool && isTerminalToolTimelinePart(part) && !hasText(part.tool->error) &&
         part.status != ToolPartState::blocked;
}

// An unfinished call counts as running only while the agent is processing, so one left over in an
// idle session doesn't.
bool isRunningToolTimelinePart(const Part& part, bool processing) {
  if (part.type != PartType::tool || !part.tool || isTerminalToolTimelinePart(part)) return false;
  return processing;
}

// Stored and live calls are matched by this key, so both sides must build it here.
std::string toolTimelineKey(const Part& part) {
  if (part.tool && !part.tool->toolCallId.empty()) return part.tool->toolCallId;
  return part.id;
}

ChatMessage withoutReasoningParts(const ChatMessage& message) {
  if (!message.parts) return message;
  std::vector<Part> parts;
  for (const Part& part : *message.parts) {
    if (part.type != PartType::reasoning) parts.push_back(part);
  }
  return message.copyWith(std::move(parts));
}

// The open run is closed first; otherwise its steps would land after an entry that followed them.
void ProcessTimelineAccumulator::addVisible(TranscriptEntry entry) {
  endRun();
  visible_.push_back(std::move(entry));
}

void ProcessTimelineAccumulator::addReasoning(TranscriptEntry entry) {
  run_.push_back(std::move(entry));
  ++reasoningCount_;
}

void ProcessTimelineAccumulator::addFoldableTool(TranscriptEntry entry, std::int64_t durationMs) {
  run_.push_back(std::move(entry));
  ++toolCount_;
  totalDurationMs_ += durationMs;
}

// A single step is shown as itself and only two or more become a fold. With 2 visible entries and
// a run of one reasoning and calls of 300 and 1200 ms, the fold gets key "process_fold_2", 1
// thinking step, 2 tool calls and 1500 ms.
void ProcessTimelineAccumulator::endRun() {
  if (run_.size() == 1) {
    visible_.push_back(std::move(run_.front()));
  } else if (run_.size() > 1) {
    TranscriptEntry fold;
    fold.kind = Kind::processFold;
    // The list grows with each push, so no two folds of one build share this number.
    fold.key = keyPrefix_ + "_" + std::to_string(visible_.size());
    fold.thinkingSteps = reasoningCount_;
    fold.toolCalls = toolCount_;
    fold.durationMs = totalDurationMs_;
    fold.children = std::move(run_);
    visible_.push_back(std::move(fold));
  }
  run_.clear();
  reasoningCount_ = 0;
  toolCount_ = 0;
  totalDurationMs_ = 0;
}

// Closes the last run, which no later entry would do, then moves the entries out and leaves the
// accumulator empty.
std::vector<TranscriptEntry> ProcessTimelineAccumulator::buildReversed() {
  endRun();
  std::vector<TranscriptEntry> reversed(std::make_move_iterator(visible_.rbegin()),
                                        std::make_move_iterator(visible_.rend()));
  visible_.clear();
  return reversed;
}

std::vector<TranscriptEntry> buildHistoricalTimeline(const std::vector<ChatMessage>& messages) {
  return HistoricalTimelineBuilder().build(messages);
}

// Triggers with a run time come first, earliest first; the rest follow by creation time. Run times
// 10 and 8 and one without give 8, 10, then the one without. Ties keep their incoming order.
std::vector<AgentSessionTrigger> sortedPendingTriggers(const std::vector<AgentSessionTrigger>& triggers) {
  std::vector<AgentSessionTrigger> sorted = triggers;
  std::stable_sort(sorted.begin(), sorted.end(), [](const AgentSessionTrigger& a, const AgentSessionTrigger& b) {
    if (a.runAt.has_value() != b.runAt.has_value()) return a.runAt.has_value();
    if (a.runAt) return a.runAt->microsecondsSinceEpoch() < b.runAt->microsecondsSinceEpoch();
    return a.createdAt.microsecondsSinceEpoch() < b.createdAt.microsecondsSinceEpoch();
  });
  return sorted;
}

std::shared_ptr<const StoredConversation> buildStoredConversation(const std::vector<ChatMessage>& messages) {
  auto stored = std::make_shared<StoredConversation>();
  stored->newestFirst = buildHistoricalTimeline(messages);
  for (const ChatMessage& message : messages) {
    stored->anyRenderable = stored->anyRenderable || message.hasRenderableContent();
    if (!message.parts) continue;
    for (const Part& part : *message.parts) {
      // Keys are taken from the parts rather than the entries, so calls that got no entry are also
      // recognised as stored.
      if (part.type == PartType::tool && part.tool) stored->toolKeys.insert(toolTimelineKey(part));
    }
  }
  return stored;
}

// Reverses the stored half back to oldest first and puts the live entries after it; without a
// stored half only the live ones remain.
std::vector<TranscriptEntry> TranscriptContent::entries() const {
  std::vector<TranscriptEntry> all;
  if (stored) all.assign(stored->newestFirst.rbegin(), stored->newestFirst.rend());
  all.insert(all.end(), live.begin(), live.end());
  return all;
}

TranscriptContent assembleTranscript(const TranscriptInputs& inputs) {
  return assembleTranscript(inputs, buildStoredConversation(inputs.messages));
}

// The stored conversation must not be null, as it is read before anything else is decided about
// it.
TranscriptContent assembleTranscript(const TranscriptInputs& inputs, std::shared_ptr<const StoredConversation> stored) {
  std::vector<const QueuedMessageData*> queued;
  for (const QueuedMessageData& message : inputs.queued) {
    // Pointers into the inputs avoid copies and stay valid for the length of this call. Blank
    // messages are dropped here so that they don't prevent the empty state either.
    if (!isUnicodeBlank(message.content)) queued.push_back(&message);
  }
  const std::vector<AgentSessionTrigger> triggers = sortedPendingTriggers(inputs.triggers);
  // Refers into the shared object, which outlives the move further down because the content then
  // holds it.
  const std::set<std::string>& storedToolKeys = stored->toolKeys;
  std::vector<Part> liveFolded;
  std::vector<Part> liveOpen;
  bool running = false;
  for (const Part& part : inputs.toolTimeline) {
    if (isSubagentDetailPart(part) || isInteractionToolPart(part)) continue;
    // Once a call is in the stored messages its live copy is dropped, or it would appear twice.
    if (storedToolKeys.contains(toolTimelineKey(part))) continue;
    running = running || isRunningToolTimelinePart(part, inputs.isProcessing);
    (isFoldableToolTimelinePart(part) ? liveFolded : liveOpen).push_back(part);
  }

  TranscriptContent content;
  if (!stored->anyRenderable && queued.empty() && triggers.empty() && inputs.streamingText.empty() &&
      !inputs.isProcessing) {
    content.showsEmptyState = true;
    // Returns with no stored half and no live entries, so the flag is all the view gets.
    return content;
  }
  content.stored = std::move(stored);
  std::vector<TranscriptEntry>& entries = content.live;
  // All finished live calls share one fold above the open ones, whatever order they arrived in.
  if (!liveFolded.empty()) {
    TranscriptEntry fold = entryOf(Kind::liveToolFold, "folded_tool_timeline");
    fold.parts = std::move(liveFolded);
    entries.push_back(std::move(fold));
  }
  for (Part& part : liveOpen) {
    TranscriptEntry entry = entryOf(Kind::liveToolEntry, "tool_timeline_live_" + toolTimelineKey(part));
    entry.part = std::move(part);
    entries.push_back(std::move(entry));
  }
  if (!inputs.streamingText.empty()) {
    TranscriptEntry answer = entryOf(Kind::streamingAnswer, "streaming_message");
    answer.text = inputs.streamingText;
    // The indicator appears only when nothing else shows activity: streamed text, a pending
    // question or a running call each replace it.
    entries.push_back(std::move(answer));
  } else if ((inputs.isProcessing || inputs.isCompacting) && !inputs.questionPending && !running) {
    TranscriptEntry indicator = entryOf(Kind::thinkingIndicator, "thinking_indicator");
    indicator.indicator = inputs.indicator;
    // Changes the entry's own copy; the inputs keep their status.
    if (inputs.isCompacting) indicator.indicator->status = "compacting";
    entries.push_back(std::move(indicator));
  }
  if (inputs.questionPending) entries.push_back(entryOf(Kind::questionCard, "pending_question"));
  for (const QueuedMessageData* message : queued) {
    TranscriptEntry entry = entryOf(Kind::queuedMessage, "queued_message_" + message->id);
    entry.queued = *message;
    entries.push_back(std::move(entry));
  }
  for (const AgentSessionTrigger& trigger : triggers) {
    TranscriptEntry entry = entryOf(Kind::pendingTrigger, "pending_trigger_" + trigger.id);
    entry.trigger = trigger;
    entries.push_back(std::move(entry));
  }
  return content;
}

}  // namespace tessarel
