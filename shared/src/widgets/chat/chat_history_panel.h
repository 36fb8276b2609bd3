#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/services/chat/chat_notify_level.h"

namespace Gtk {
class Button;
class Entry;
class Label;
class ScrolledWindow;
class ToggleButton;
}  // namespace Gtk

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

struct ChatHistoryPanelOptions {
  std::string sessionId;
  // The chat panel's handlers, handed to the message bubbles.
  std::function<void(const std::string& target, const std::string& text)> onCitation;
  std::function<void(ChatNotifyLevel, const std::string&)> notify;
};

// The whole stored conversation of one agent session, read-only, page by page ("chat_history_panel"): the header
// with the message count, the user messages' index ("chat_history_user_rail", 20 a page) beside the transcript by
// turns (50 a page), each with its pager; below 768 px one of them at a time behind the index toggle. A tap on an
// index entry shows that message's turn, asking for its page by anchor when it is not on the one shown. Escape or
// the close button calls `onClose`. Main loop only; what it defers ends with it.
class ChatHistoryPanel : public Gtk::Box {
 public:
  ChatHistoryPanel(platform::ProviderContainer& container, ChatHistoryPanelOptions options,
                   std::function<void()> onClose);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  enum class Pane { user, transcript };

  [[nodiscard]] GoAgentMessageHistoryRequest userRequest() const;
  [[nodiscard]] GoAgentMessageHistoryRequest transcriptRequest() const;
  // Binds the pane to its current request, dropping the binding of the one before.
  void bindPane(Pane pane);
  void showPane(Pane pane, const platform::AsyncValue<AgentMessageHistoryPage>& value);
  Gtk::Widget* buildUserList(const AgentMessageHistoryPage& page);
  Gtk::Widget* buildTranscript(const AgentMessageHistoryPage& page);
  Gtk::Widget* buildPager(Pane pane, const AgentMessageHistoryPage& page);
  void submitPage(Pane pane, std::int64_t lastPage);
  void selectPage(Pane pane, std::int64_t page);
  void jumpToTurn(const AgentMessage& message);
  void syncResolved(Pane pane, const AgentMessageHistoryPage& page);
  void applyLayout();
  void scrollTo(Gtk::ScrolledWindow& scroll, Gtk::Widget& target, double alignment);

  platform::ProviderContainer& container_;
  ChatHistoryPanelOptions options_;
  std::function<void()> onClose_;
  bool narrow_ = false;
  bool userIndexShown_ = false;

  std::optional<std::int64_t> transcriptPage_;
  std::optional<std::int64_t> userPage_;
  std::optional<std::string> anchorMessageId_;
  std::optional<std::string> selectedUserMessageId_;
  std::optional<std::string> transcriptPageError_;
  std::optional<std::string> userPageError_;
  std::optional<std::string> lastTranscriptSignature_;
  std::optional<std::string> lastUserSignature_;
  std::optional<AgentMessageHistoryPage> userReply_;
  std::optional<AgentMessageHistoryPage> transcriptReply_;

  Gtk::Label* count_ = nullptr;
  Gtk::ToggleButton* indexToggle_ = nullptr;
  Gtk::Box* userPane_ = nullptr;
  Gtk::Widget* divider_ = nullptr;
  Gtk::Box* transcriptPane_ = nullptr;
  Gtk::Entry* userInput_ = nullptr;
  Gtk::Entry* transcriptInput_ = nullptr;
  Gtk::ScrolledWindow* userScroll_ = nullptr;
  Gtk::ScrolledWindow* transcriptScroll_ = nullptr;
  // The built index entries and turns of the pages shown, by message id.
  std::map<std::string, Gtk::Widget*> indexAnchors_;
  std::map<std::string, Gtk::Widget*> turnAnchors_;
  platform::CancellationScope scope_;
};

// Shows the panel over the whole window, on a barrier (the scrim at 36 %) that a tap does not dismiss; completes
// when it is closed. Fails as showOverlayDialog without an overlay.
[[nodiscard]] platform::Future<void> showChatHistoryPanel(Gtk::Widget& context, platform::ProviderContainer& container,
                                                          ChatHistoryPanelOptions options);

}  // namespace tessarel
