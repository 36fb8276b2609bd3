#pragma once

#include <gtkmm/box.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/chat/agent_trigger_records.h"
#include "shared/src/models/chat/pending_question.h"
#include "shared/src/providers/chat/shared_list.h"
#include "shared/src/services/chat/chat_domain_adapter.h"
#include "shared/src/widgets/chat/state/chat_transcript_assembly.h"
#include "shared/src/widgets/recycling_row_list.h"

namespace Gtk {
class GestureLongPress;
class ScrolledWindow;
}  // namespace Gtk

namespace tessarel {

class ChatEmptyState;
class ChatStreamingMessage;
class ChatTranscriptActionContext;
class ConnectionStatusBanner;
struct GoAgentSessionState;

// The transcript area of the panel for one conversation: the connection banner over the entries that
// assembleTranscript lists (the empty state when there are none), kept at the end while the user is there. The
// stored conversation, which may run to thousands of entries, is a recycling list: only the entries in view and a
// screen around them have widgets, and a measured height is kept per key, content and width. The live end of the
// turn below it (with the card of the agent's open question under the streaming answer) keeps one widget per key
// across rebuilds, so a trigger keeps its countdown; a stored entry keeps its widget while it stays bound, and what
// the user opened in it when it comes back. Several changes in one turn rebuild once, after the frame. Links go to
// the adapter's citation handler, notices to its notify. A long press on a user bubble offers the rewind. Named
// "chat_transcript"; the widget of an entry that has one is reachable through entry(); timeline rows and cards,
// whose own names repeat, are named "chat_entry_<key>". Main loop only; the container outlives it; nothing it
// started shows anything once it is gone.
class ChatPanelTranscript : public Gtk::Box, private RecyclingRowSource {
 public:
  ChatPanelTranscript(platform::ProviderContainer& container, std::string sessionKey,
                      std::shared_ptr<const ChatDomainAdapter> adapter, std::filesystem::path assetsDir);
  ~ChatPanelTranscript() override;

  [[nodiscard]] const std::string& sessionKey() const { return key_; }
  // The host rebuilt its adapter for the same conversation.
  void setAdapter(std::shared_ptr<const ChatDomainAdapter> adapter) { adapter_ = std::move(adapter); }
  [[nodiscard]] ConnectionStatusBanner& banner() { return *banner_; }
  [[nodiscard]] bool showsEmptyState() const;
  // The entries' keys, top to bottom, and the widget of one (null when not listed or not bound).
  [[nodiscard]] std::vector<std::string> keys() const;
  [[nodiscard]] Gtk::Widget* entry(const std::string& key) const;
  // The widget of the streaming answer, the number of message bubbles listed.
  [[nodiscard]] ChatStreamingMessage* streaming() const;
  [[nodiscard]] std::size_t bubbleCount() const;
  // The long press of a user bubble's entry, for the tests that press it; null for any other entry.
  [[nodiscard]] Gtk::GestureLongPress* longPressGesture(const std::string& key) const;
  // The stored conversation's rows and the scroller over them and the live end.
  [[nodiscard]] RecyclingRowList& storedRows() { return *rows_; }
  [[nodiscard]] Gtk::ScrolledWindow& scroller() { return *scroller_; }
  // Builds what the last changes asked for now rather than after the frame.
  void rebuildNow();
  // Adopts a managed widget above the oldest entry, scrolled with the conversation (the full history's button).
  // Once.
  void addLeadingEntry(Gtk::Widget& widget);

  // The header's "Clear chat" and the bubble's long press.
  void clearChat();
  void rewindTo(const std::string& messageId);

 private:
  struct Shown {
    Gtk::Widget* widget = nullptr;
    std::string signature;
    TranscriptEntry::Kind kind = TranscriptEntry::Kind::messageBubble;
  };
  // What a stored row's recycled holder shows now.
  struct BoundRow {
    Gtk::Widget* widget = nullptr;
    std::string key;
    Glib::RefPtr<Gtk::GestureLongPress> longPress;
  };

  [[nodiscard]] int kindOf(std::size_t index) const override;
  [[nodiscard]] std::string keyOf(std::size_t index) const override;
  [[nodiscard]] std::unique_ptr<Gtk::Widget> create(int kind) override;
  void bind(Gtk::Widget& holder, std::size_t index) override;
  void unbind(Gtk::Widget& holder, std::size_t index) override;
  [[nodiscard]] int estimateHeight(std::size_t index, int width) const override;

  void scheduleRebuild();
  void rebuild();
  void showStored(std::shared_ptr<const StoredConversation> stored);
  void placeLive(const std::vector<TranscriptEntry>& entries);
  [[nodiscard]] Gtk::Widget* build(const TranscriptEntry& entry);
  [[nodiscard]] Gtk::Widget* buildChild(const TranscriptEntry& entry);
  void update(Shown& shown, const TranscriptEntry& entry);
  // Puts the stored entry into a widget that showed another of its kind; false when it must be built anew.
  [[nodiscard]] bool rebind(Gtk::Widget& widget, const TranscriptEntry& entry);
  [[nodiscard]] Glib::RefPtr<Gtk::GestureLongPress> rewindGesture(Gtk::Widget& bubble, const ChatMessage& message);
  void rememberOpened(Gtk::Widget& widget, const std::string& key);
  void restoreOpened(Gtk::Widget& widget, const std::string& key);
  [[nodiscard]] bool atBottom() const;
  void scrollToEnd();
  void citation(const std::string& target, const std::string& text);

  platform::ProviderContainer& container_;
  std::string key_;
  std::shared_ptr<const ChatDomainAdapter> adapter_;
  std::filesystem::path assetsDir_;
  std::shared_ptr<ChatTranscriptActionContext> actions_;
  std::vector<AgentSessionTrigger> triggers_;
  // The open question its card shows, as of the last rebuild.
  std::shared_ptr<const PendingQuestion> question_;
  std::shared_ptr<const StoredConversation> stored_;
  SharedList<ChatMessage> storedFrom_;
  // The stored conversation the rows show, its entries top to bottom (pointing into it) and their row keys.
  std::shared_ptr<const StoredConversation> shownStored_;
  std::vector<const TranscriptEntry*> storedEntries_;
  std::vector<std::string> rowKeys_;
  std::unordered_map<std::string, std::size_t> rowOfKey_;
  std::unordered_map<const Gtk::Widget*, BoundRow> boundRows_;
  // Whether the user left a timeline row open or shut, by entry key, for when its row is bound again.
  std::unordered_map<std::string, bool> opened_;
  std::map<std::string, Shown> shown_;
  std::vector<std::string> liveOrder_;
  ConnectionStatusBanner* banner_ = nullptr;
  Gtk::ScrolledWindow* scroller_ = nullptr;
  Gtk::Box* content_ = nullptr;
  std::unique_ptr<RecyclingRowList> rows_;
  Gtk::Box* live_ = nullptr;
  ChatEmptyState* emptyState_ = nullptr;
  bool running_ = false;
  bool rebuildPending_ = false;
  bool pinned_ = true;
  bool pinning_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
