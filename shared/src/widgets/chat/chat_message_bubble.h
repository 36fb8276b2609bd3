#pragma once

#include <gtkmm/box.h>

#include <filesystem>
#include <functional>
#include <string>

#include "shared/src/models/chat/chat_message.h"
#include "shared/src/services/chat/chat_notify_level.h"
#include "shared/src/widgets/chat/chat_markdown_body.h"
#include "shared/src/widgets/chat/state/chat_bubble_layout.h"

namespace tessarel {

struct ChatMessageBubbleOptions {
  // The folder holding "assets/", for the assistant's portrait.
  std::filesystem::path assetsDir;
  ChatMarkdownBody::CitationHandler onCitation;
  // A toast for the user ("Copied to clipboard"); the panel maps it to its adapter's notify.
  std::function<void(ChatNotifyLevel, const std::string&)> notify;
};

// One transcript message as chatBubbleLayoutFor decides it: a system note alone and centred; otherwise the user's
// message on the right, the assistant's on the left under its portrait, with the side answer's question and
// footer, a collapsed "Thinking" block, the body, the local timestamp and a copy button. Named
// "chat_message_bubble_<id>". Main loop only.
class ChatMessageBubble : public Gtk::Box {
 public:
  ChatMessageBubble(const ChatMessage& message, ChatMessageBubbleOptions options);

  [[nodiscard]] const ChatBubbleLayout& layout() const { return layout_; }
  [[nodiscard]] ChatMarkdownBody* body() const { return body_; }
  // Puts the message's text on the clipboard and says so.
  void copyToClipboard();

 private:
  ChatBubbleLayout layout_;
  std::string content_;
  ChatMessageBubbleOptions options_;
  ChatMarkdownBody* body_ = nullptr;
};

}  // namespace tessarel
