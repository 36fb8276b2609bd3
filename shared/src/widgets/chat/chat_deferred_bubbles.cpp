/*
 * Draws messages the agent has not taken yet, each as a faded chat bubble above a row with an
 * icon, a status line and a cancel button. The base class builds the widgets once, leaving the
 * status line empty and the button hidden; the two subclasses fill them through setFooter() and
 * setCancel(). A queued message changes only when its owner calls in, while a pending trigger
 * keeps a copy of its record so that a one-second timer can reword the status line between
 * updates.
 */
#include "shared/src/widgets/chat/chat_deferred_bubbles.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <chrono>
#include <utility>

#include "shared/src/widgets/chat/chat_message_bubble.h"
#include "shared/src/widgets/chat/state/chat_deferred_bubble_rules.h"
#include "shared/src/widgets/icon_button.h"

namespace tessarel {

ChatDeferredBubble::ChatDeferredBubble(const std::filesystem::path& assetsDir, const std::string& id,
                                       const std::string& text, std::optional<DateTime> timestamp,
                                       const std::string& iconName, std::string cancelTooltip)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2) {
  // The subclasses prefix the id, so queued message 7 becomes "chat_deferred_bubble_queued_7" and
  // does not clash with trigger 7.
  set_name("chat_deferred_bubble_" + id);
  set_halign(Gtk::ALIGN_END);
  const ChatMessage message{.id = id, .role = "user", .content = text, .timestamp = timestamp};
  auto* bubble = Gtk::make_managed<ChatMessageBubble>(message, ChatMessageBubbleOptions{.assetsDir = assetsDir});
  // Only the message bubble fades; the status line and button below it keep full strength.
  bubble->set_opacity(kDeferredBubbleOpacity);
  pack_start(*bubble, false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->set_halign(Gtk::ALIGN_END);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name(iconName, Gtk::ICON_SIZE_MENU);
  icon->set_pixel_size(12);
  row->pack_start(*icon, false, false);
  footer_ = Gtk::make_managed<Gtk::Label>();
  footer_->set_name("chat_deferred_footer");
  footer_->set_ellipsize(Pango::ELLIPSIZE_END);
  footer_->get_style_context()->add_class("chat_deferred_footer");
  row->pack_start(*footer_, false, false);
  cancel_ = Gtk::make_managed<Gtk::Button>();
  cancel_->set_name("chat_deferred_cancel");
  cancel_->set_relief(Gtk::RELIEF_NONE);
  cancel_->set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_MENU);
  nameIconControl(*cancel_, cancelTooltip);
  // Keeps show_all(), here or from a parent, from revealing a button that has no callback yet;
  // setCancel() decides its visibility.
  cancel_->set_no_show_all(true);
  cancel_->signal_clicked().connect([this] {
    if (onCancel_) onCancel_();
  });
  row->pack_start(*cancel_, false, false);
  pack_start(*row, false, false);
  show_all();
}

void ChatDeferredBubble::setFooter(const std::string& footer) {
  // A ticking trigger comes through here every second, so unchanged text is left alone.
  if (footer_->get_text() != footer) footer_->set_text(footer);
}

void ChatDeferredBubble::setCancel(Cancel onCancel) {
  onCancel_ = std::move(onCancel);
  cancel_->set_visible(static_cast<bool>(onCancel_));
}

std::string ChatDeferredBubble::footer() const { return footer_->get_text(); }

Gtk::Button* ChatDeferredBubble::cancelButton() const { return cancel_->get_visible() ? cancel_ : nullptr; }

ChatQueuedMessageBubble::ChatQueuedMessageBubble(const std::filesystem::path& assetsDir,
                                                 const QueuedMessageData& message, bool isAgentRunning, Cancel onCancel)
    : ChatDeferredBubble(assetsDir, "queued_" + message.id, message.content, message.enqueuedAt,
                         "document-open-recent-symbolic", std::string(kCancelDeferredMessageTooltip)) {
  setAgentRunning(isAgentRunning);
  setCancel(std::move(onCancel));
}

void ChatQueuedMessageBubble::setAgentRunning(bool isAgentRunning) {
  setFooter(std::string(queuedMessageFooter(isAgentRunning)));
}

ChatPendingTriggerBubble::ChatPendingTriggerBubble(const std::filesystem::path& assetsDir,
                                                   const AgentSessionTrigger& trigger, bool isAgentRunning,
                                                   Cancel onCancel)
    : ChatDeferredBubble(assetsDir, "trigger_" + trigger.id, trigger.message.displayTitle(), trigger.createdAt,
                         trigger.type == AgentTriggerType::delay ? "alarm-symbolic" : "text-x-generic-symbolic",
                         std::string(kCancelTriggerTooltip)) {
  update(trigger, isAgentRunning, std::move(onCancel));
}

void ChatPendingTriggerBubble::update(const AgentSessionTrigger& trigger, bool isAgentRunning, Cancel onCancel) {
  // The record is stored before the last two calls, which read it from the members. Message text,
  // time and icon are fixed at construction, so only the status line, button and timer follow a
  // new record.
  trigger_ = trigger;
  isAgentRunning_ = isAgentRunning;
  setCancel(triggerIsCancellable(trigger_) ? std::move(onCancel) : Cancel());
  refreshFooter();
  syncTicker();
}

void ChatPendingTriggerBubble::refreshFooter() {
  setFooter(describeTrigger(trigger_, isAgentRunning_, platform::Clock::current().wallMillis()));
}

void ChatPendingTriggerBubble::syncTicker() {
  const bool wanted = triggerWantsTicker(trigger_);
  // A timer already in the wanted state is kept, since restarting it on each update would push the
  // next tick back a full second.
  if (wanted == ticker_.isActive()) return;
  if (!wanted) {
    ticker_.cancel();
    return;
  }
  // The tick only rewords the status line; whether to go on ticking is decided at the next
  // update().
  ticker_ = platform::Clock::current().periodic(std::chrono::seconds(1), [this] { refreshFooter(); });
}

}  // namespace tessarel
