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
#include "shared/src/widgets/frame_animation.h"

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
// index entry shows that message's turn, asking for its page by anchor when it is not on the one shown, and the
// index's highlight moves to it over 260 ms. It fades in over 180 ms from when it is made. Escape or the close
// button calls `onClose`. Main loop only; what it defers ends with it.
class ChatHistoryPanel : public Gtk::Box {
 public:
  ChatHistoryPanel(platform::ProviderContainer& container, ChatHistoryPanelOptions options,
                   std::function<void()> onClose);
  ~ChatHistoryPanel() override;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  enum class Pane { user, transcript };
  class IndexEntry;

  [[nodiscard]] GoAgentMessageHistoryRequest userRequest() const;
  [[nodiscard]] GoAgentMessageHistoryRequest transcriptRequest() const;
  // Binds the pane to its current request, dropping the binding of the one before.
  void bindPane(Pane pane);
  void showPane(Pane pane, const platform::AsyncValue<AgentMessageHistoryPage>& value);
  // Forgets the pane's built entries or turns, before its list goes.
  void clearAnchors(Pane pane);
  Gtk::Widget* buildUserList(const AgentMessageHistoryPage& page);
  Gtk::Widget* buildTranscript(const AgentMessageHistoryPage& page);
  Gtk::Widget* buildPager(Pane pane, const AgentMessageHistoryPage& page);
  void submitPage(Pane pane, std::int64_t lastPage);
  void selectPage(Pane pane, std::int64_t page);
  void jumpToTurn(const AgentMessage& message);
  void syncResolved(Pane pane, const AgentMessageHistoryPage& page);
  void applyLayout();
  // Marks the selected user message's index entry, in place, so that the index keeps its scroll position, and sets
  // the highlight moving to it from where it stands.
  void showSelection();
  void stepHighlight(double progress);
  // Glides the pane's list until `target` sits at `alignment` of its height (0 top, 0.5 centred).
  void scrollTo(Pane pane, Gtk::Widget& target, double alignment);
  // Puts the pane's list at its start or its end at once; at its end it stays there while the list still grows
  // (its rows are measured over the next frames) until the list is moved otherwise.
  void jumpTo(Pane pane, bool end);
  void stepScroll(Pane pane, double progress);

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
  // The transcript pager's error line while it shows one.
  Gtk::Label* transcriptPageErrorLabel_ = nullptr;
  Gtk::ScrolledWindow* userScroll_ = nullptr;
  Gtk::ScrolledWindow* transcriptScroll_ = nullptr;
  // The built index entries and turns of the pages shown, by message id.
  std::map<std::string, IndexEntry*> indexAnchors_;
  std::map<std::string, Gtk::Widget*> turnAnchors_;
  // Where each pane's glide starts and what it brings into view; stopped whenever the pane's list is rebuilt, so
  // that the target is alive while it runs.
  struct ScrollGlide {
    Gtk::Widget* target = nullptr;
    double alignment = 0;
    double from = 0;
  };
  ScrollGlide userGlide_;
  ScrollGlide transcriptGlide_;
  FrameAnimation userScrollAnimation_;
  FrameAnimation transcriptScrollAnimation_;
  struct EndHold {
    sigc::connection grown;
    sigc::connection moved;
    void release() {
      grown.disconnect();
      moved.disconnect();
    }
  };
  EndHold userEndHold_;
  EndHold transcriptEndHold_;
  // How strongly each index entry shows the highlight now, and where it stood when it set off for the selected one;
  // by message id, so that it carries over an index page that is rebuilt while it moves.
  std::map<std::string, double> highlight_;
  std::map<std::string, double> highlightFrom_;
  FrameAnimation highlightAnimation_;
  FrameAnimation fadeIn_;
  platform::CancellationScope scope_;
};

// Shows the panel over the whole window, on a barrier (the theme's scrim, else black, at 36 %) that a tap does not
// dismiss; completes when it is closed. The options' handlers are its opener's, so it closes when `opener` is
// cancelled: the overlay it stands on may outlive the view that opened it. Fails as showOverlayDialog without an
// overlay.
[[nodiscard]] platform::Future<void> showChatHistoryPanel(Gtk::Widget& context, platform::ProviderContainer& container,
                                                          ChatHistoryPanelOptions options,
                                                          platform::CancellationToken opener);

}  // namespace tessarel
