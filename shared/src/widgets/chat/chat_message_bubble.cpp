/*
 * Turns one chat message into GTK widgets and keeps them usable for the next message. setMessage
 * computes the layout first; if a bubble is already built and its shape matches, it only writes
 * new texts into the labels it kept. Otherwise it discards the children, clears the pointers to
 * them and lets build make new ones. The pointers double as flags: null means the current shape
 * has no such part.
 */
#include "shared/src/widgets/chat/chat_message_bubble.h"

#include <gtkmm/clipboard.h>
#include <gtkmm/expander.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <utility>

#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/chat_bubble_surface.h"
#include "shared/src/widgets/chat/chat_text_label.h"
#include "shared/src/widgets/daily_mascot_avatar.h"
#include "shared/src/widgets/pango_markup.h"

namespace tessarel {
namespace {

constexpr double kAvatarSize = 28;

// Bubbles of one shape hold the same widgets: only their texts differ.
bool sameShape(const ChatBubbleLayout& a, const ChatBubbleLayout& b) {
  // Whatever build decides once must be compared here, since the reuse path cannot change it. A
  // timestamp going from 10:01 to 10:02 keeps the shape; a message without one forces a rebuild.
  // Equal presence also makes it valid to dereference the new optionals wherever the old widget
  // exists.
  return a.isNote == b.isNote && a.isUser == b.isUser && a.showsAvatar == b.showsAvatar &&
         a.showsCopyButton == b.showsCopyButton && a.sideAnswerHeader.has_value() == b.sideAnswerHeader.has_value() &&
         a.reasoningText.has_value() == b.reasoningText.has_value() && a.showsText == b.showsText &&
         a.timestampText.has_value() == b.timestampText.has_value();
}

}  // namespace

ChatMessageBubble::ChatMessageBubble(const ChatMessage& message, ChatMessageBubbleOptions options)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), options_(std::move(options)) {
  setMessage(message);
}

void ChatMessageBubble::setMessage(const ChatMessage& message) {
  ChatBubbleLayout layout = chatBubbleLayoutFor(message);
  set_name("chat_message_bubble_" + message.id);
  // Set before the paths split: the copy callback reads it when it runs, so a reused bubble copies
  // the new message.
  content_ = layout.text;
  // Without built_, a first message whose layout matched the default one would return here with no
  // widgets made.
  if (built_ && sameShape(layout_, layout)) {
    layout_ = std::move(layout);
    if (note_) note_->set_text(message.content);
    if (sideQuestion_) sideQuestion_->set_text(*layout_.sideAnswerHeader);
    if (thinking_) {
      thinking_->set_expanded(false);
      thinkingText_->set_text(markdownToPlainText(*layout_.reasoningText));
    }
    if (body_) body_->setMarkdown(layout_.text);
    if (timestamp_) {
      timestamp_->set_text(*layout_.timestampText);
      timestamp_->set_name(layout_.timestampKey);
    }
    return;
  }
  layout_ = std::move(layout);
  discardChildren(*this);
  // build assigns only the parts its shape has, so a pointer left over from the old shape would
  // pass the checks above and reach a discarded widget.
  note_ = nullptr;
  surface_ = nullptr;
  sideQuestion_ = nullptr;
  thinking_ = nullptr;
  thinkingText_ = nullptr;
  body_ = nullptr;
  timestamp_ = nullptr;
  build(message);
  built_ = true;
}

void ChatMessageBubble::build(const ChatMessage& message) {
  // Undoes the centre or end alignment that an earlier build may have left on this box.
  set_halign(Gtk::ALIGN_FILL);
  if (layout_.isNote) {
    note_ = makeChatTextLabel(message.content, "chat_system_note", "chat_note");
    note_->set_xalign(0.5);
    note_->set_justify(Gtk::JUSTIFY_CENTER);
    set_halign(Gtk::ALIGN_CENTER);
    pack_start(*note_, true, true);
    show_all();
    return;
  }
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* surface = Gtk::make_managed<ChatBubbleSurface>(*column, layout_.isUser, [this] { copyToClipboard(); });
  surface_ = surface;
  if (layout_.showsAvatar) {
    Gtk::Widget* avatar = nullptr;
    if (layout_.isUser) {
      auto* image = Gtk::make_managed<Gtk::Image>();
      image->set_from_icon_name("avatar-default-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
      image->set_name("chat_user_avatar");
      avatar = image;
    } else {
      avatar = Gtk::make_managed<DailyTuvoAvatar>(options_.assetsDir, kAvatarSize);
    }
    avatar->set_valign(Gtk::ALIGN_START);
    if (layout_.isUser) {
      // pack_end fills from the right edge inwards, so the avatar goes first to stand outside the
      // bubble.
      pack_end(*avatar, false, false);
      pack_end(*surface, false, false);
      set_halign(Gtk::ALIGN_END);
    } else {
      pack_start(*avatar, false, false);
      pack_start(*surface, false, false);
    }
  } else {
    pack_start(*surface, false, false);
  }
  // The bubble takes the width its text needs, up to what the row has.
  surface->set_halign(layout_.isUser ? Gtk::ALIGN_END : Gtk::ALIGN_START);
  if (layout_.sideAnswerHeader) {
    sideQuestion_ = makeChatTextLabel(*layout_.sideAnswerHeader, "chat_side_answer_question", "chat_side_answer");
    column->pack_start(*sideQuestion_, false, false);
  }
  if (layout_.reasoningText) {
    thinking_ = Gtk::make_managed<Gtk::Expander>("Thinking");
    thinking_->set_name("chat_thinking");
    thinking_->set_expanded(false);
    // The reasoning is plain selectable text; its markdown marks ("**Checking**") are not for reading.
    thinkingText_ = makeChatTextLabel(markdownToPlainText(*layout_.reasoningText), "chat_thinking_text", "chat_note");
    thinking_->add(*thinkingText_);
    column->pack_start(*thinking_, false, false);
  }
  if (layout_.showsText) {
    body_ = Gtk::make_managed<ChatMarkdownBody>(options_.onCitation);
    // Set before the text, so that the blocks are parsed once, already in the bubble's colours.
    body_->setOnUserBubble(layout_.isUser);
    body_->setMarkdown(layout_.text);
    column->pack_start(*body_, false, false);
  }
  // The footer's text is constant, so no pointer is kept for the reuse path.
  if (layout_.sideAnswerHeader) {
    column->pack_start(
        *makeChatTextLabel(ChatBubbleLayout::kSideAnswerFooter, "chat_side_answer_footer", "chat_side_answer"), false,
        false);
  }
  if (layout_.timestampText) {
    timestamp_ = makeChatTextLabel(*layout_.timestampText, layout_.timestampKey, "chat_timestamp");
    timestamp_->set_halign(layout_.isUser ? Gtk::ALIGN_END : Gtk::ALIGN_START);
    timestamp_->set_xalign(layout_.isUser ? 1 : 0);
    column->pack_start(*timestamp_, false, false);
  }
  show_all();
  // Comes after show_all, which would show again a child hidden before it. The flag is part of the
  // shape, so reuse need not repeat this.
  surface->setCopyable(layout_.showsCopyButton);
}

void ChatMessageBubble::copyToClipboard() {
  // Copies the markdown source given to the body, not the rendered text.
  Gtk::Clipboard::get_for_display(get_display(), GDK_SELECTION_CLIPBOARD)->set_text(content_);
  if (options_.notify) options_.notify(ChatNotifyLevel::info, ChatBubbleLayout::kCopiedText);
}

}  // namespace tessarel
