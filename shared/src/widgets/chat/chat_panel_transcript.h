#pragma once

#include <gtkmm/box.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/chat/agent_trigger_records.h"
#include "shared/src/providers/chat/shared_list.h"
#include "shared/src/services/chat/chat_domain_adapter.h"
#include "shared/src/widgets/chat/state/chat_transcript_assembly.h"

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
// assembleTranscript lists (the empty state when there are none), kept at the end while the user is there. Each
// entry's widget is kept by its key across rebuilds, so an entry keeps what the user opened and a trigger its
// countdown; several changes in one turn rebuild once, after the frame. Links go to the adapter's citation handler,
// notices to its notify. A long press on a user bubble offers the rewind. Named "chat_transcript"; each entry's
// widget is reachable through entry(); timeline rows and cards, whose own names repeat, are named
// "chat_entry_<key>". Main loop only; the container outlives it; nothing it
// started shows anything once it is gone.
class ChatPanelTranscript : public Gtk::Box {
 public:
  ChatPanelTranscript(platform::ProviderContainer& container, std::string sessionKey,
                      std::shared_ptr<const ChatDomainAdapter> adapter, std::filesystem::path assetsDir);
  ~ChatPanelTranscript() override;

  [[nodiscard]] const std::string& sessionKey() const { return key_; }
  // The host rebuilt its adapter for the same conversation.
  void setAdapter(std::shared_ptr<const ChatDomainAdapter> adapter) { adapter_ = std::move(adapter); }
  [[nodiscard]] ConnectionStatusBanner& banner() { return *banner_; }
  [[nodiscard]] bool showsEmptyState() const;
  // The entries' keys, top to bottom, and the widget of one (null when not listed).
  [[nodiscard]] std::vector<std::string> keys() const;
  [[nodiscard]] Gtk::Widget* entry(const std::string& key) const;
  // The widget of the streaming answer, the number of message bubbles.
  [[nodiscard]] ChatStreamingMessage* streaming() const;
  [[nodiscard]] std::size_t bubbleCount() const;
  // The long press of a user bubble's entry, for the tests that press it; null for any other entry.
  [[nodiscard]] Gtk::GestureLongPress* longPressGesture(const std::string& key) const;
  // Builds what the last changes asked for now rather than after the frame.
  void rebuildNow();

  // The header's "Clear chat" and the bubble's long press.
  void clearChat();
  void rewindTo(const std::string& messageId);

 private:
  struct Shown {
    Gtk::Widget* widget = nullptr;
    std::string signature;
    TranscriptEntry::Kind kind = TranscriptEntry::Kind::messageBubble;
    Glib::RefPtr<Gtk::GestureLongPress> longPress;
  };

  void scheduleRebuild();
  void rebuild();
  [[nodiscard]] Gtk::Widget* build(const TranscriptEntry& entry);
  [[nodiscard]] Gtk::Widget* buildChild(const TranscriptEntry& entry);
  void update(Shown& shown, const TranscriptEntry& entry);
  [[nodiscard]] bool atBottom() const;
  void scrollToEndAfterFrame();
  void citation(const std::string& target, const std::string& text);

  platform::ProviderContainer& container_;
  std::string key_;
  std::shared_ptr<const ChatDomainAdapter> adapter_;
  std::filesystem::path assetsDir_;
  std::shared_ptr<ChatTranscriptActionContext> actions_;
  std::vector<AgentSessionTrigger> triggers_;
  std::shared_ptr<const StoredConversation> stored_;
  SharedList<ChatMessage> storedFrom_;
  std::map<std::string, Shown> shown_;
  std::vector<std::string> order_;
  ConnectionStatusBanner* banner_ = nullptr;
  Gtk::ScrolledWindow* scroller_ = nullptr;
  Gtk::Box* messages_ = nullptr;
  ChatEmptyState* emptyState_ = nullptr;
  bool running_ = false;
  bool rebuildPending_ = false;
  bool scrollPending_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
