/*
 * Shows one chosen teammate's work as a list of widgets rebuilt from scratch on each change. A
 * choice made through select, a change in the session's inputs and a callback from source_ all end
 * in rebuild, which asks source_ for the teammate's parts, assembles entries_ from them and has
 * build make a widget for each. selected_ is the view's own entry, so the provider binding has to
 * keep its runtime current.
 */
#include "shared/src/widgets/chat/chat_subagent_transcript.h"

#include <gtkmm/box.h>

#include <utility>

#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/chat_message_bubble.h"
#include "shared/src/widgets/chat/chat_streaming_message.h"
#include "shared/src/widgets/chat/chat_subagent_timeline.h"
#include "shared/src/widgets/chat/chat_thinking_indicator.h"
#include "shared/src/widgets/chat/chat_timeline_folds.h"
#include "shared/src/widgets/chat/chat_tool_timeline_entry.h"
#include "shared/src/widgets/chat/state/chat_subagent_transcript_rules.h"

namespace tessarel {
namespace {

using Kind = TranscriptEntry::Kind;

// What the teammate's transcript reads of the main session; a streamed token of the main answer is not in it.
struct SubagentTranscriptInputs {
  friend bool operator==(const SubagentTranscriptInputs&, const SubagentTranscriptInputs&) = default;

  SharedList<ChatMessage> messages;
  SharedList<Part> toolTimeline;
  std::map<std::string, SubagentRuntimeState> runtimes;
};

SubagentTranscriptInputs subagentTranscriptInputsOf(const GoAgentSessionState& state) {
  return {.messages = state.messages, .toolTimeline = state.toolTimelineParts, .runtimes = state.subagentRuntimeStates};
}

const auto subagentTranscriptInputsProvider =
    GoAgentSessionFieldFamily<SubagentTranscriptInputs, subagentTranscriptInputsOf>("subagentTranscriptInputsProvider");

}  // namespace

// source_ is declared last, so the sessionKey_ it is given is already set, not the moved-from
// parameter. Its callback must not run before the body has made list_, which rebuild dereferences.
ChatSubagentTranscript::ChatSubagentTranscript(platform::ProviderContainer& container, std::string sessionKey,
                                               std::shared_ptr<const ChatDomainAdapter> adapter,
                                               std::filesystem::path assetsDir)
    : container_(container),
      sessionKey_(std::move(sessionKey)),
      adapter_(std::move(adapter)),
      assetsDir_(std::move(assetsDir)),
      source_(container, sessionKey_, [this] { rebuild(); }) {
  set_name("chat_subagent_transcript");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  set_no_show_all(true);
  list_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  list_->set_margin_start(12);
  list_->set_margin_end(12);
  // A transcript shorter than the viewport rests at its bottom edge.
  list_->set_valign(Gtk::ALIGN_END);
  add(*list_);
  list_->show();
  platform::bindProvider(*this, container_, subagentTranscriptInputsProvider(sessionKey_),
                         [this](const SubagentTranscriptInputs& inputs) {
                           // The chosen teammate's runtime moves on with the session; a new task is a new
                           // generation with its own fetch and stream.
                           if (selected_) {
                             // A teammate missing from the map keeps its last known runtime. The
                             // entry is updated before source_ sees it, so stream and fetch are
                             // decided on the new state.
                             const auto found = inputs.runtimes.find(selected_->entrySessionId);
                             if (found != inputs.runtimes.end()) selected_->runtime = found->second;
                             source_.syncStream(selected_);
                             source_.maybeFetch(*selected_);
                           }
                           rebuild();
                         });
}

void ChatSubagentTranscript::select(std::optional<ChatSubagentSessionEntry> entry) {
  selected_ = std::move(entry);
  // Runs for an empty choice too, which is how the stream closes; the fetch needs a teammate,
  // hence its own check.
  source_.syncStream(selected_);
  if (selected_) source_.maybeFetch(*selected_);
  rebuild();
}

void ChatSubagentTranscript::rebuild() {
  discardChildren(*list_);
  entries_.clear();
  if (!selected_) {
    hide();
    return;
  }
  // Reads the session state afresh rather than keeping the binding's inputs, so a rebuild started
  // by source_ also works from the current messages.
  const GoAgentSessionState& state = container_.read(goAgentSessionControllerProvider(sessionKey_));
  const std::vector<Part> parts =
      source_.partsFor(selected_->entrySessionId, state.messages.items(), state.toolTimelineParts.items());
  entries_ = buildSelectedSubagentTranscript(*selected_, parts);
  for (const TranscriptEntry& entry : entries_) {
    Gtk::Widget* widget = build(entry);
    // Replaces the name the widget's constructor set, such as chat_streaming_message, with the
    // entry's key.
    widget->set_name(entry.key);
    list_->pack_start(*widget, false, false);
  }
  // The view itself is barred from show_all, so its children are shown through list_ and the view
  // by its own show.
  list_->show_all();
  show();
}

Gtk::Widget* ChatSubagentTranscript::build(const TranscriptEntry& entry) {
  // Citations of a teammate stay as text: the adapters' handlers read through the transcript's own reference.
  const ChatMarkdownBody::CitationHandler citation;
  // The kind tells which fields must be set, as they are dereferenced here: message for a bubble,
  // indicator for the thinking row, part for a tool entry and for the default case.
  switch (entry.kind) {
    case Kind::messageBubble:
      return Gtk::make_managed<ChatMessageBubble>(
          *entry.message, ChatMessageBubbleOptions{.assetsDir = assetsDir_,
                                                   .onCitation = citation,
                                                   .notify = [this](ChatNotifyLevel level, const std::string& text) {
                                                     if (adapter_) adapter_->notify(*this, level, text);
                                                   }});
    case Kind::streamingAnswer: {
      auto* answer = Gtk::make_managed<ChatStreamingMessage>(assetsDir_, citation);
      answer->setText(entry.text);
      return answer;
    }
    case Kind::reasoning:
      return Gtk::make_managed<ChatReasoningTimelineEntry>(entry.text);
    case Kind::toolEntry:
      return Gtk::make_managed<ChatToolTimelineEntry>(*entry.part);
    case Kind::processFold: {
      auto* fold = Gtk::make_managed<ChatProcessFold>(entry.thinkingSteps, entry.toolCalls, entry.durationMs);
      // Children go through build again, so a fold can hold any kind, another fold included; they
      // are named here since rebuild names only the top level.
      for (const TranscriptEntry& child : entry.children) {
        Gtk::Widget* widget = build(child);
        widget->set_name(child.key);
        fold->content().pack_start(*widget, false, false);
      }
      return fold;
    }
    case Kind::thinkingIndicator:
      return Gtk::make_managed<ChatThinkingIndicator>(assetsDir_, *entry.indicator);
    default:
      return Gtk::make_managed<ChatSubagentTimeline>(std::vector<Part>{*entry.part});
  }
}

}  // namespace tessarel
