/*
 * Turns the session state of one conversation into widgets. Provider changes schedule one shared
 * rebuild(), which assembles the entries and splits them between a recycled list of stored rows
 * and a live box below it. The list reaches its rows by index through the row-source callbacks,
 * which read storedEntries_ and rowKeys_, so showStored() fills both before it sets the row count.
 * Live widgets are held by entry key in shown_ and are updated, replaced or dropped by
 * placeLive(). The scroll handlers share pinned_ and pinning_ to keep the end in view.
 */
#include "shared/src/widgets/chat/chat_panel_transcript.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider.h"
#include "platform/state/widget_binding.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/providers/chat/go_agent_triggers_controller.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/chat_ask_user_exchange_card.h"
#include "shared/src/widgets/chat/chat_deferred_bubbles.h"
#include "shared/src/widgets/chat/chat_empty_state.h"
#include "shared/src/widgets/chat/chat_message_bubble.h"
#include "shared/src/widgets/chat/chat_question_card.h"
#include "shared/src/widgets/chat/chat_streaming_message.h"
#include "shared/src/widgets/chat/chat_thinking_indicator.h"
#include "shared/src/widgets/chat/chat_timeline_folds.h"
#include "shared/src/widgets/chat/chat_timeline_row.h"
#include "shared/src/widgets/chat/chat_tool_timeline_entry.h"
#include "shared/src/widgets/chat/chat_view_action_context.h"
#include "shared/src/widgets/chat/connection_status_banner.h"
#include "shared/src/widgets/chat/state/chat_transcript_actions.h"

namespace tessarel {
namespace {

using Kind = TranscriptEntry::Kind;

// Within this many pixels of the end the list counts as pinned there.
constexpr double kPinSlack = 24;
// Serves as the live box's spacing, as the bottom margin of a stored row's holder and as a part of
// estimateHeight(), so the gaps and the estimates change together.
constexpr int kEntrySpacing = 10;

// What makes a widget that cannot take new values stale.
std::string signatureOf(const TranscriptEntry& entry) {
  // The result is used in two ways: placeLive() discards a live widget whose signature differs,
  // and showStored() hashes it into the row key.
  switch (entry.kind) {
    case Kind::messageBubble:
      return entry.message->role + "\n" + entry.message->content;
    case Kind::reasoning:
      return entry.text;
    case Kind::askUserCard:
      return entry.exchange->question + "\n" + entry.exchange->answer + "\n" + entry.exchange->header.value_or("");
    case Kind::processFold: {
      std::string signature = std::to_string(entry.thinkingSteps) + "/" + std::to_string(entry.toolCalls) + "/" +
                              std::to_string(entry.durationMs);
      // Children are included recursively, so a change inside a fold makes the fold itself stale.
      // Two thinking steps, three tool calls and one reasoning child r1 with the text "ok" give
      // "2/3/", the duration, then the line "r1:ok".
      for (const TranscriptEntry& child : entry.children) signature += "\n" + child.key + ":" + signatureOf(child);
      return signature;
    }
    case Kind::toolEntry:
      return entry.part->tool ? entry.part->tool->output.value_or("") + entry.part->tool->error.value_or("") : "";
    // An empty signature compares equal on each rebuild, so the widget stays and update() carries
    // the new values into it.
    default:
      return {};
  }
}

// Rows whose own names repeat across the list.
bool namedByKey(Kind kind) {
  return kind == Kind::reasoning || kind == Kind::toolEntry || kind == Kind::liveToolEntry ||
         kind == Kind::askUserCard || kind == Kind::processFold || kind == Kind::liveToolFold;
}

}  // namespace

ChatPanelTranscript::ChatPanelTranscript(platform::ProviderContainer& container, std::string sessionKey,
                                         std::shared_ptr<const ChatDomainAdapter> adapter,
                                         std::filesystem::path assetsDir)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      key_(std::move(sessionKey)),
      adapter_(std::move(adapter)),
      assetsDir_(std::move(assetsDir)) {
  set_name("chat_transcript");
  // Built in the body, where scope_, the last member declared, already exists.
  actions_ = std::make_shared<ChatViewActionContext>(
      *this, scope_,
      [this](const std::string& message) {
        // The adapter is looked up when the notice arrives, so one given later through
        // setAdapter() receives it.
        if (adapter_) adapter_->notify(*this, ChatNotifyLevel::error, message);
      },
      "chat_transcript_confirmation");
  banner_ = Gtk::make_managed<ConnectionStatusBanner>(
      [this] { platform::spawn(scope_, reconnectChat(container_, key_, actions_)); });
  pack_start(*banner_, false, false);

  scroller_ = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  content_->set_name("chat_transcript_messages");
  content_->set_margin_start(12);
  content_->set_margin_end(12);
  content_->set_margin_top(12);
  content_->set_margin_bottom(12);
  content_->set_valign(Gtk::ALIGN_START);
  // RecyclingRowSource is a private base, so the conversion has to happen here inside the class;
  // make_unique could not do it. Unlike the managed widgets around it, the list is owned by rows_,
  // which is why the destructor removes it by hand.
  rows_ = std::make_unique<RecyclingRowList>(static_cast<RecyclingRowSource&>(*this));
  rows_->set_name("chat_transcript_stored");
  content_->pack_start(*rows_, false, false);
  live_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, kEntrySpacing);
  live_->set_name("chat_transcript_live");
  content_->pack_start(*live_, false, false);
  scroller_->add(*content_);
  rows_->embedIn(scroller_->get_vadjustment(), *content_);
  rows_->setPinnedToEnd(true);
  pack_start(*scroller_, true, true);
  // Pinned while the user is at the end: whatever grows, above or below, the end stays in view.
  const Glib::RefPtr<Gtk::Adjustment> adjustment = scroller_->get_vadjustment();
  adjustment->signal_value_changed().connect([this] {
    // set_value() in scrollToEnd() emits this signal before it returns. The flag keeps that scroll
    // from being taken for the user's and changing pinned_.
    if (pinning_) return;
    pinned_ = atBottom();
    rows_->setPinnedToEnd(pinned_);
  });
  // This signal reports new bounds or a new page size, not a new position, so it fires when the
  // content grows or the panel is resized.
  adjustment->signal_changed().connect([this] {
    if (pinned_) scrollToEnd();
  });

  // The mascot is asked for once; a later setAdapter() leaves this widget as it is.
  Gtk::Widget* mascot = adapter_ ? adapter_->buildEmptyStateMascot() : nullptr;
  emptyState_ = Gtk::make_managed<ChatEmptyState>(assetsDir_, mascot);
  // Keeps the show_all() below from revealing the empty state; rebuild() decides whether it or the
  // scroller is visible.
  emptyState_->set_no_show_all(true);
  pack_start(*emptyState_, true, true);
  show_all();

  platform::bindProvider(*this, container_, goAgentSessionControllerProvider(key_),
                         [this](const GoAgentSessionState& state) {
                           // The banner follows the state at once, while the entries wait for the
                           // scheduled rebuild. Equal content is not set again.
                           const ConnectionBannerContent content =
                               sessionBannerContentFor(state.phase, state.connectionStatus, state.workerConnected);
                           if (!(content == banner_->content())) banner_->setContent(content);
                           scheduleRebuild();
                         });
  platform::bindProvider(*this, container_, goAgentTriggersControllerProvider(key_),
                         [this](const platform::AsyncValue<std::vector<AgentSessionTrigger>>& value) {
                           // A value that carries no list empties triggers_ instead of keeping the
                           // previous triggers.
                           triggers_ = value.value() ? *value.value() : std::vector<AgentSessionTrigger>{};
                           scheduleRebuild();
                         });
  // Fills the transcript before the constructor returns. It also clears rebuildPending_, so a
  // callback that the bindings may have scheduled finds nothing left to do.
  rebuild();
}

ChatPanelTranscript::~ChatPanelTranscript() {
  // Cancelled first, because the work started in this scope uses the widgets and members that are
  // taken down next.
  scope_.cancel();
  // The rows go while this, their source, is whole; a parent that destroyed its children has unparented them.
  if (Gtk::Container* parent = rows_->get_parent()) parent->remove(*rows_);
  rows_.reset();
}

bool ChatPanelTranscript::showsEmptyState() const { return emptyState_->get_visible(); }

std::vector<std::string> ChatPanelTranscript::keys() const {
  std::vector<std::string> keys;
  keys.reserve(storedEntries_.size() + liveOrder_.size());
  for (const TranscriptEntry* entry : storedEntries_) keys.push_back(entry->key);
  keys.insert(keys.end(), liveOrder_.begin(), liveOrder_.end());
  return keys;
}

// The live end is searched first, so a key present in both places gives the live widget. A stored
// entry out of the bound range gives null.
Gtk::Widget* ChatPanelTranscript::entry(const std::string& key) const {
  if (const auto found = shown_.find(key); found != shown_.end()) return found->second.widget;
  const auto row = rowOfKey_.find(key);
  Gtk::Widget* holder = row == rowOfKey_.end() ? nullptr : rows_->boundWidget(row->second);
  // bind() creates the holder's record and unbind() leaves it in the map, so at() finds one for a
  // bound holder.
  return holder ? boundRows_.at(holder).widget : nullptr;
}

Gtk::GestureLongPress* ChatPanelTranscript::longPressGesture(const std::string& key) const {
  const auto row = rowOfKey_.find(key);
  Gtk::Widget* holder = row == rowOfKey_.end() ? nullptr : rows_->boundWidget(row->second);
  return holder ? boundRows_.at(holder).longPress.get() : nullptr;
}

ChatStreamingMessage* ChatPanelTranscript::streaming() const {
  return dynamic_cast<ChatStreamingMessage*>(entry("streaming_message"));
}

// Counts over the stored entries, bound or not; the live end is not included.
std::size_t ChatPanelTranscript::bubbleCount() const {
  return static_cast<std::size_t>(std::ranges::count_if(
      storedEntries_, [](const TranscriptEntry* entry) { return entry->kind == Kind::messageBubble; }));
}

void ChatPanelTranscript::rebuildNow() {
  // Running early clears the flag, so the callback still waiting for the frame then does nothing.
  if (rebuildPending_) rebuild();
}

void ChatPanelTranscript::addLeadingEntry(Gtk::Widget& widget) {
  content_->pack_start(widget, false, false);
  // Position 0 puts the widget above both the stored rows and the live box. Its visibility stays
  // as the caller set it.
  content_->reorder_child(widget, 0);
}

void ChatPanelTranscript::clearChat() { platform::spawn(scope_, clearChatMessages(container_, key_, actions_)); }

void ChatPanelTranscript::rewindTo(const std::string& messageId) {
  platform::spawn(scope_, rewindChatToMessage(container_, key_, actions_, messageId));
}

void ChatPanelTranscript::scheduleRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  platform::runAfterFrame(scope_, [this] {
    if (rebuildPending_) rebuild();
  });
}

void ChatPanelTranscript::rebuild() {
  rebuildPending_ = false;
  const GoAgentSessionState& state = container_.read(goAgentSessionControllerProvider(key_));
  TranscriptInputs inputs;
  inputs.streamingText = std::string(state.streamingMessage.view());
  inputs.questionPending = state.pendingQuestion != nullptr;
  // question_ here and running_ below must be set before placeLive(), because build() and update()
  // read them from the members and not from the entry.
  question_ = state.pendingQuestion;
  inputs.queued = state.queuedMessages.items();
  inputs.triggers = triggers_;
  inputs.isProcessing = state.isProcessing();
  inputs.toolTimeline = state.toolTimelineParts.items();
  // The status is passed on while the agent is processing and is absent otherwise; the other
  // fields are handed over as the state has them.
  inputs.indicator = ChatThinkingIndicatorInputs{
      .status =
          state.isProcessing() ? std::optional<std::string>(std::string(state.agentStatus.toJson())) : std::nullopt,
      .currentTool = state.currentTool,
      .currentToolContext = state.currentToolContext,
      .currentReasoning = state.currentReasoning,
      .stateMetadata = state.stateMetadata,
      .isSubagentActive = state.isSubagentActive,
      .subagentTool = state.subagentTool,
      .subagentStatus = state.subagentStatus};
  running_ = inputs.isProcessing;
  // Tokens and tool parts change far more often than the stored conversation.
  if (!stored_ || !(storedFrom_ == state.messages)) {
    stored_ = buildStoredConversation(state.messages.items());
    storedFrom_ = state.messages;
  }
  const TranscriptContent content = assembleTranscript(inputs, stored_);
  emptyState_->set_visible(content.showsEmptyState);
  scroller_->set_visible(!content.showsEmptyState);
  // Compared by pointer, not by content: while the assembly returns the same object, the rows stay
  // bound and no signature is hashed again.
  if (content.stored != shownStored_) showStored(content.stored);
  placeLive(content.live);
}

void ChatPanelTranscript::showStored(std::shared_ptr<const StoredConversation> stored) {
  // This may free the previous conversation, into which storedEntries_ points, so the index tables
  // are cleared before anything can read them.
  shownStored_ = std::move(stored);
  storedEntries_.clear();
  rowKeys_.clear();
  rowOfKey_.clear();
  if (shownStored_) {
    // Walks backwards so that row 0 is the oldest entry. With newestFirst holding c, an open
    // question and a, a becomes row 0 and c row 1: the skipped card takes no index.
    for (auto it = shownStored_->newestFirst.rbegin(); it != shownStored_->newestFirst.rend(); ++it) {
      // The open question's card is the live end's, below the streaming answer.
      if (it->kind == Kind::questionCard) continue;
      // The size before the push is the index this entry is about to get, so this line has to come
      // first. For a repeated key, emplace keeps the first row.
      rowOfKey_.emplace(it->key, storedEntries_.size());
      storedEntries_.push_back(&*it);
      // A changed entry is a new row: bound afresh, and measured again.
      rowKeys_.push_back(it->key + "#" + std::to_string(std::hash<std::string>{}(signatureOf(*it))));
    }
  }
  rows_->setRowCount(storedEntries_.size());
  rows_->set_visible(!storedEntries_.empty());
}

// Brings the live box in line with the entries in two passes. The first reuses, replaces or builds
// a widget for each entry and puts it in order; the second drops the widgets whose keys are no
// longer listed.
void ChatPanelTranscript::placeLive(const std::vector<TranscriptEntry>& entries) {
  std::set<std::string> listed;
  std::vector<std::string> order;
  std::size_t position = 0;
  bool inPlace = true;
  for (const TranscriptEntry& entry : entries) {
    // build() dereferences question_ for this kind, so a card without a question must not get that
    // far.
    if (entry.kind == Kind::questionCard && !question_) continue;
    listed.insert(entry.key);
    auto found = shown_.find(entry.key);
    // A new question is a new card: the answer control keeps what the user chose for its own question only.
    const std::string signature = entry.kind == Kind::questionCard ? question_->id : signatureOf(entry);
    if (found != shown_.end() && (found->second.kind != entry.kind || found->second.signature != signature)) {
      // The widget goes before its record, which holds the pointer to it. Resetting found then
      // sends the entry down the path for a new one.
      discardChild(*live_, *found->second.widget);
      shown_.erase(found);
      found = shown_.end();
    }
    const bool fresh = found == shown_.end();
    if (fresh) {
      Shown shown{.widget = build(entry), .signature = signature, .kind = entry.kind};
      if (namedByKey(entry.kind)) shown.widget->set_name("chat_entry_" + entry.key);
      live_->pack_start(*shown.widget, false, false);
      shown.widget->show();
      found = shown_.emplace(entry.key, std::move(shown)).first;
    } else {
      update(found->second, entry);
    }
    // Moving a child is linear in the box's children: while the list so far is the last one's, nothing moves.
    inPlace = inPlace && !fresh && position < liveOrder_.size() && liveOrder_[position] == entry.key;
    // Once one position differs, each later entry is moved too. From a, b, c to a, x, b, c, the
    // first stays, x goes to 1, b to 2 and c to 3. From a, b, c to a, c, the last moves to 1 and b
    // is left behind it for the pass below.
    if (!inPlace) live_->reorder_child(*found->second.widget, static_cast<int>(position));
    ++position;
    order.push_back(entry.key);
  }
  for (auto it = shown_.begin(); it != shown_.end();) {
    if (listed.contains(it->first)) {
      ++it;
      continue;
    }
    discardChild(*live_, *it->second.widget);
    it = shown_.erase(it);
  }
  liveOrder_ = std::move(order);
  live_->set_visible(!liveOrder_.empty());
}

int ChatPanelTranscript::kindOf(std::size_t index) const {
  const TranscriptEntry& entry = *storedEntries_[index];
  // The user's bubbles and the others differ in shape: a holder of each keeps its widgets for the next.
  const bool user = entry.kind == Kind::messageBubble && entry.message->role == "user";
  // Doubling leaves the low bit free for the user flag, so no two kinds share a number. A bubble
  // kind of value 4 would give 8, or 9 for the user's, and the next kind starts at 10.
  return static_cast<int>(entry.kind) * 2 + (user ? 1 : 0);
}

// This is the row key, such as "m1#" and a hash, not the entry key that entry() and opened_ use.
// An opened state therefore outlives a change of content.
std::string ChatPanelTranscript::keyOf(std::size_t index) const { return rowKeys_[index]; }

// Each kind gets the same empty box; bind() puts the child in. The bottom margin stands in for box
// spacing and is part of the row's height.
std::unique_ptr<Gtk::Widget> ChatPanelTranscript::create(int /*kind*/) {
  auto holder = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  holder->set_margin_bottom(kEntrySpacing);
  return holder;
}

void ChatPanelTranscript::bind(Gtk::Widget& holder, std::size_t index) {
  const TranscriptEntry& entry = *storedEntries_[index];
  auto& box = static_cast<Gtk::Box&>(holder);
  // Creates an empty record for a new holder. For a recycled one it finds the widget that unbind()
  // left there, if that widget could be kept.
  BoundRow& row = boundRows_[&holder];
  row.key = entry.key;
  // Bubbles, timeline rows and folds take their new entry in place; the others are built for it.
  if (!row.widget || !rebind(*row.widget, entry)) {
    if (row.widget) discardChild(box, *row.widget);
    row.widget = buildChild(entry);
    box.pack_start(*row.widget, false, false);
    row.widget->show();
  }
  if (namedByKey(entry.kind)) row.widget->set_name("chat_entry_" + entry.key);
  if (entry.kind == Kind::messageBubble && entry.message->role == "user") {
    // The handler carries one message's id, so each bind makes a new gesture in place of the one
    // unbind() dropped.
    row.longPress = rewindGesture(*row.widget, *entry.message);
  }
  // Comes after the rebinding and naming: rebind() sets the default state, which what the user
  // chose then overrides, and a fold's children are looked up by name.
  restoreOpened(*row.widget, entry.key);
}

// Also calls itself for the children of a fold. A widget of another type gives false, and the
// caller then discards it and builds the entry anew.
bool ChatPanelTranscript::rebind(Gtk::Widget& widget, const TranscriptEntry& entry) {
  switch (entry.kind) {
    case Kind::messageBubble: {
      auto* bubble = dynamic_cast<ChatMessageBubble*>(&widget);
      if (bubble) bubble->setMessage(*entry.message);
      return bubble != nullptr;
    }
    case Kind::toolEntry: {
      auto* tool = dynamic_cast<ChatToolTimelineEntry*>(&widget);
      if (!tool) return false;
      tool->setPart(*entry.part);
      // A failed tool call starts open and others start shut, whatever the last entry in this
      // widget looked like.
      tool->setExpanded(tool->failed());
      return true;
    }
    case Kind::reasoning: {
      auto* reasoning = dynamic_cast<ChatReasoningTimelineEntry*>(&widget);
      if (!reasoning) return false;
      reasoning->setText(entry.text);
      reasoning->setExpanded(false);
      return true;
    }
    case Kind::processFold: {
      auto* fold = dynamic_cast<ChatProcessFold*>(&widget);
      if (!fold) return false;
      fold->setSummary(entry.thinkingSteps, entry.toolCalls, entry.durationMs);
      fold->setExpanded(false);
      Gtk::Box& content = fold->content();
      // A copy taken before the loop, so its indexes stay valid while the box changes.
      const std::vector<Gtk::Widget*> children = content.get_children();
      for (std::size_t i = 0; i < entry.children.size(); ++i) {
        const TranscriptEntry& child = entry.children[i];
        Gtk::Widget* shown = i < children.size() ? children[i] : nullptr;
        if (!shown || !rebind(*shown, child)) {
          if (shown) discardChild(content, *shown);
          shown = buildChild(child);
          shown->set_margin_start(0);
          content.pack_start(*shown, false, false);
          // The new child was packed at the end and moves to the slot of the one it replaces,
          // which keeps the box in step with the copy. With A, B, C shown and two entries of which
          // the second cannot reuse B, the box becomes A, N, C; the last loop then removes C.
          content.reorder_child(*shown, static_cast<int>(i));
          shown->show();
        }
        shown->set_name("chat_entry_" + child.key);
      }
      for (std::size_t i = entry.children.size(); i < children.size(); ++i) discardChild(content, *children[i]);
      return true;
    }
    default:
      return false;
  }
}

// The index is ignored, since showStored() may have replaced the entries by now. The key stored by
// bind() tells what the holder showed.
void ChatPanelTranscript::unbind(Gtk::Widget& holder, std::size_t /*index*/) {
  BoundRow& row = boundRows_[&holder];
  // In GTK 3 a widget does not own its gesture, so dropping the reference ends it, and a kept
  // bubble no longer offers a rewind to its old message.
  row.longPress.reset();
  if (!row.widget) return;
  // Must run before the renaming below, because the open state of a fold's children is filed under
  // the key read from their names.
  rememberOpened(*row.widget, row.key);
  // What is rebuilt on bind goes now, so that a spare holder keeps nothing of its last entry; what is kept loses
  // the names its last entry gave it.
  if (auto* fold = dynamic_cast<ChatProcessFold*>(row.widget)) {
    for (Gtk::Widget* child : fold->content().get_children()) child->set_name("chat_transcript_spare_row");
  }
  if (dynamic_cast<ChatToolTimelineEntry*>(row.widget) || dynamic_cast<ChatReasoningTimelineEntry*>(row.widget) ||
      dynamic_cast<ChatMessageBubble*>(row.widget) || dynamic_cast<ChatProcessFold*>(row.widget)) {
    row.widget->set_name("chat_transcript_spare_row");
  } else {
    discardChild(static_cast<Gtk::Box&>(holder), *row.widget);
    // The null tells the next bind() to build a child instead of rebinding one.
    row.widget = nullptr;
  }
}

int ChatPanelTranscript::estimateHeight(std::size_t index, int width) const {
  const TranscriptEntry& entry = *storedEntries_[index];
  switch (entry.kind) {
    case Kind::messageBubble: {
      // About 7 px a character on a line of the bubble's width, 20 px a line, and the timestamp's footer.
      const auto perLine = static_cast<std::size_t>(std::max(20, (width - 120) / 7));
      const std::string& text = entry.message->content;
      // size() counts bytes, so text outside ASCII is estimated taller. At 100 a line, 250 bytes
      // with one line break give 2 + 1 + 1 = 4 lines.
      const auto lines = text.size() / perLine + static_cast<std::size_t>(std::ranges::count(text, '\n')) + 1;
      // Those 4 lines make 44 + 80 + 10 = 134 pixels. The cap of 400 lines limits the estimate to
      // 8054 and keeps the cast to int in range.
      return 44 + static_cast<int>(std::min<std::size_t>(lines, 400)) * 20 + kEntrySpacing;
    }
    case Kind::askUserCard:
      return 90 + kEntrySpacing;
    default:
      return 40 + kEntrySpacing;
  }
}

Glib::RefPtr<Gtk::GestureLongPress> ChatPanelTranscript::rewindGesture(Gtk::Widget& bubble,
                                                                       const ChatMessage& message) {
  Glib::RefPtr<Gtk::GestureLongPress> press = Gtk::GestureLongPress::create(bubble);
  // The id is copied because the message belongs to the stored conversation, which a later rebuild
  // may release.
  press->signal_pressed().connect([this, id = message.id](double, double) { rewindTo(id); });
  return press;
}

void ChatPanelTranscript::rememberOpened(Gtk::Widget& widget, const std::string& key) {
  auto* row = dynamic_cast<ChatTimelineRow*>(&widget);
  if (!row) return;
  opened_[key] = row->expanded();
  // A fold's rows are named by their keys.
  for (Gtk::Widget* child : row->content().get_children()) {
    auto* inner = dynamic_cast<ChatTimelineRow*>(child);
    const std::string name = child->get_name();
    // The prefix is 11 characters long, so "chat_entry_r1" is filed under "r1". Children with any
    // other name are passed over.
    if (inner && name.starts_with("chat_entry_")) opened_[name.substr(11)] = inner->expanded();
  }
}

void ChatPanelTranscript::restoreOpened(Gtk::Widget& widget, const std::string& key) {
  auto* row = dynamic_cast<ChatTimelineRow*>(&widget);
  if (!row) return;
  // Without a remembered state the row keeps the default it was built or rebound with.
  if (const auto found = opened_.find(key); found != opened_.end()) row->setExpanded(found->second);
  for (Gtk::Widget* child : row->content().get_children()) {
    auto* inner = dynamic_cast<ChatTimelineRow*>(child);
    const std::string name = child->get_name();
    if (!inner || !name.starts_with("chat_entry_")) continue;
    if (const auto found = opened_.find(name.substr(11)); found != opened_.end()) inner->setExpanded(found->second);
  }
}

// Handles the kinds that belong to the live end and passes the others to buildChild(), which the
// stored rows use as well.
Gtk::Widget* ChatPanelTranscript::build(const TranscriptEntry& entry) {
  switch (entry.kind) {
    case Kind::thinkingIndicator:
      return Gtk::make_managed<ChatThinkingIndicator>(assetsDir_, *entry.indicator);
    case Kind::streamingAnswer: {
      auto* answer = Gtk::make_managed<ChatStreamingMessage>(
          assetsDir_, [this](const std::string& target, const std::string& text) { citation(target, text); },
          [this](ChatNotifyLevel level, const std::string& message) {
            if (adapter_) adapter_->notify(*this, level, message);
          });
      answer->setText(entry.text);
      return answer;
    }
    case Kind::liveToolFold:
      return Gtk::make_managed<ChatToolTimelineFold>(entry.parts);
    case Kind::queuedMessage: {
      // Copied for the button's handler, which outlives the entry: the assembled list is local to
      // rebuild().
      const std::string id = entry.queued->id;
      return Gtk::make_managed<ChatQueuedMessageBubble>(assetsDir_, *entry.queued, running_, [this, id] {
        platform::spawn(scope_, dequeueChatMessage(container_, key_, actions_, id));
      });
    }
    case Kind::questionCard:
      // question_ is set here because placeLive() skips the card without one. The card is given
      // the adapter held at this moment.
      return Gtk::make_managed<ChatQuestionCard>(container_, key_, adapter_, *question_);
    case Kind::pendingTrigger: {
      const std::string id = entry.trigger->id;
      return Gtk::make_managed<ChatPendingTriggerBubble>(assetsDir_, *entry.trigger, running_, [this, id] {
        platform::spawn(scope_, cancelChatTrigger(container_, key_, actions_, id));
      });
    }
    default:
      return buildChild(entry);
  }
}

Gtk::Widget* ChatPanelTranscript::buildChild(const TranscriptEntry& entry) {
  switch (entry.kind) {
    case Kind::messageBubble: {
      const ChatMessageBubbleOptions options{
          .assetsDir = assetsDir_,
          .onCitation = [this](const std::string& target, const std::string& text) { citation(target, text); },
          .notify =
              [this](ChatNotifyLevel level, const std::string& message) {
                if (adapter_) adapter_->notify(*this, level, message);
              }};
      return Gtk::make_managed<ChatMessageBubble>(*entry.message, options);
    }
    case Kind::reasoning:
      return Gtk::make_managed<ChatReasoningTimelineEntry>(entry.text);
    case Kind::toolEntry:
    case Kind::liveToolEntry:
      return Gtk::make_managed<ChatToolTimelineEntry>(*entry.part);
    case Kind::askUserCard:
      return Gtk::make_managed<ChatAskUserExchangeCard>(*entry.exchange);
    case Kind::processFold: {
      auto* fold = Gtk::make_managed<ChatProcessFold>(entry.thinkingSteps, entry.toolCalls, entry.durationMs);
      for (const TranscriptEntry& child : entry.children) {
        Gtk::Widget* widget = buildChild(child);
        // rememberOpened() and restoreOpened() find a fold's children by this name.
        widget->set_name("chat_entry_" + child.key);
        widget->set_margin_start(0);
        fold->content().pack_start(*widget, false, false);
      }
      fold->content().show_all();
      return fold;
    }
    default:
      // An empty box, so that callers can pack the result without a null check.
      return Gtk::make_managed<Gtk::Box>();
  }
}

void ChatPanelTranscript::update(Shown& shown, const TranscriptEntry& entry) {
  // The static casts rely on placeLive(), which replaces a widget whose kind differs from its
  // entry's before it calls this.
  switch (entry.kind) {
    case Kind::toolEntry:
    case Kind::liveToolEntry:
      static_cast<ChatToolTimelineEntry*>(shown.widget)->setPart(*entry.part);
      break;
    case Kind::liveToolFold:
      static_cast<ChatToolTimelineFold*>(shown.widget)->setParts(entry.parts);
      break;
    case Kind::thinkingIndicator:
      static_cast<ChatThinkingIndicator*>(shown.widget)->setInputs(*entry.indicator);
      break;
    case Kind::streamingAnswer: {
      auto* answer = static_cast<ChatStreamingMessage*>(shown.widget);
      const std::string& before = answer->text();
      // Text that grew at its end is appended, anything else is set whole: after "Hel", "Hello"
      // appends "lo", "Hi" replaces the text, and a second "Hel" does nothing.
      if (entry.text.size() > before.size() && entry.text.starts_with(before)) {
        answer->append(std::string_view(entry.text).substr(before.size()));
      } else if (entry.text != before) {
        answer->setText(entry.text);
      }
      break;
    }
    case Kind::queuedMessage:
      static_cast<ChatQueuedMessageBubble*>(shown.widget)->setAgentRunning(running_);
      break;
    case Kind::pendingTrigger: {
      const std::string id = entry.trigger->id;
      static_cast<ChatPendingTriggerBubble*>(shown.widget)->update(*entry.trigger, running_, [this, id] {
        platform::spawn(scope_, cancelChatTrigger(container_, key_, actions_, id));
      });
      break;
    }
    // These kinds change by replacement: placeLive() has already built a new widget where the
    // signature differed.
    default:
      break;
  }
}

bool ChatPanelTranscript::atBottom() const {
  const Glib::RefPtr<const Gtk::Adjustment> adjustment = scroller_->get_vadjustment();
  // With an upper bound of 1000 and a page of 400, a value of 576 counts as the end and 575 does
  // not. Content that fits the page is at the end too.
  return adjustment->get_value() + adjustment->get_page_size() >= adjustment->get_upper() - kPinSlack;
}

void ChatPanelTranscript::scrollToEnd() {
  const Glib::RefPtr<Gtk::Adjustment> adjustment = scroller_->get_vadjustment();
  pinning_ = true;
  // The largest value is the upper bound less one page, 600 for 1000 and 400. The signal is
  // delivered inside this call, so the flag can be cleared right after it.
  adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
  pinning_ = false;
}

void ChatPanelTranscript::citation(const std::string& target, const std::string& text) {
  // Without an adapter the link does nothing.
  if (adapter_) adapter_->handleCitationLink(container_.read(platform::containerRefProvider), *this, target, text);
}

}  // namespace tessarel
