#pragma once

#include <gtkmm/box.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/async/clock.h"
#include "shared/src/models/chat/agent_trigger_records.h"
#include "shared/src/models/chat/queued_message_data.h"

namespace Gtk {
class Button;
class Image;
class Label;
}  // namespace Gtk

namespace tessarel {

// A message the agent has not taken yet, at the live end of the transcript: a faded user bubble with a status line
// beneath and, when cancelling is offered, a close button. Named "chat_deferred_bubble_<id>"; its status line
// "chat_deferred_footer", its button "chat_deferred_cancel". Main loop only.
class ChatDeferredBubble : public Gtk::Box {
 public:
  using Cancel = std::function<void()>;

  ChatDeferredBubble(const std::filesystem::path& assetsDir, const std::string& id, const std::string& text,
                     std::optional<DateTime> timestamp, const std::string& iconName, std::string cancelTooltip);

  void setFooter(const std::string& footer);
  // None removes the close button.
  void setCancel(Cancel onCancel);
  [[nodiscard]] std::string footer() const;
  [[nodiscard]] Gtk::Button* cancelButton() const;

 private:
  Gtk::Label* footer_ = nullptr;
  Gtk::Button* cancel_ = nullptr;
  Cancel onCancel_;
};

// A message queued behind the running turn: "After current turn" while the agent runs, else "Waiting to start".
class ChatQueuedMessageBubble : public ChatDeferredBubble {
 public:
  ChatQueuedMessageBubble(const std::filesystem::path& assetsDir, const QueuedMessageData& message, bool isAgentRunning,
                          Cancel onCancel);
  void setAgentRunning(bool isAgentRunning);
};

// A delivery the server holds: its label or content, a status line that counts down each second on the Clock while
// the trigger is an active delay with a run time, and the close button only while the trigger may still change.
class ChatPendingTriggerBubble : public ChatDeferredBubble {
 public:
  ChatPendingTriggerBubble(const std::filesystem::path& assetsDir, const AgentSessionTrigger& trigger,
                           bool isAgentRunning, Cancel onCancel);
  void update(const AgentSessionTrigger& trigger, bool isAgentRunning, Cancel onCancel);
  [[nodiscard]] bool ticking() const { return ticker_.isActive(); }

 private:
  void refreshFooter();
  void syncTicker();

  AgentSessionTrigger trigger_;
  bool isAgentRunning_ = false;
  platform::Timer ticker_;
};

}  // namespace tessarel
