#pragma once

#include <gtkmm/box.h>

#include <filesystem>
#include <functional>
#include <string>

#include "shared/src/models/chat/chat_message.h"
#include "shared/src/services/chat/chat_notify_level.h"
#include "shared/src/widgets/chat/chat_markdown_body.h"
#include "shared/src/widgets/chat/state/chat_bubble_layout.h"

namespace Gtk {
class Expander;
class Label;
}  // namespace Gtk

namespace tessarel {

class ChatBubbleSurface;

struct ChatMessageBubbleOptions {
  // The folder holding "assets/", for the assistant's portrait.
  std::filesystem::path assetsDir;
  ChatMarkdownBody::CitationHandler onCitation;
  // A toast for the user ("Copied to clipboard"); the panel maps it to its adapter's notify.
  std::function<void(ChatNotifyLevel, const std::string&)> notify;
};

// One transcript message as chatBubbleLayoutFor decides it: a system note alone and centred; otherwise the user's
// message on the right, the assistant's on the left beside its portrait, each in its bubble (ChatBubbleSurface) with
// the side answer's question and footer, a collapsed "Thinking" block, the body, the local timestamp and the copy
// button shown on hover. Named
// "chat_message_bubble_<id>". Main loop only.
class ChatMessageBubble : public Gtk::Box {
 public:
  ChatMessageBubble(const ChatMessage& message, ChatMessageBubbleOptions options);

  // Shows another message (a list reuses its bubbles): a bubble of the same shape keeps its widgets and takes the
  // new texts, with "Thinking" closed again.
  void setMessage(const ChatMessage& message);

  [[nodiscard]] const ChatBubbleLayout& layout() const { return layout_; }
  [[nodiscard]] ChatMarkdownBody* body() const { return body_; }
  // The bubble around the content; null for a note.
  [[nodiscard]] ChatBubbleSurface* surface() const { return surface_; }
  // Puts the message's text on the clipboard and says so.
  void copyToClipboard();

 private:
  void build(const ChatMessage& message);

  ChatBubbleLayout layout_;
  std::string content_;
  ChatMessageBubbleOptions options_;
  bool built_ = false;
  Gtk::Label* note_ = nullptr;
  Gtk::Label* sideQuestion_ = nullptr;
  Gtk::Expander* thinking_ = nullptr;
  Gtk::Label* thinkingText_ = nullptr;
  ChatMarkdownBody* body_ = nullptr;
  Gtk::Label* timestamp_ = nullptr;
  ChatBubbleSurface* surface_ = nullptr;
};

}  // namespace tessarel
