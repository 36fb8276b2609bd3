#pragma once

#include <gtkmm/box.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/async/cancellation_scope.h"
#include "shared/src/widgets/chat/chat_markdown_body.h"

namespace tessarel {

// The assistant's reply while it streams, under its portrait. Tokens only grow the text; the body shows it once
// after the next frame however many came, parsing again only its unfinished last block. Named
// "chat_streaming_message". Main loop only; nothing runs once it is gone.
class ChatStreamingMessage : public Gtk::Box {
 public:
  ChatStreamingMessage(const std::filesystem::path& assetsDir, ChatMarkdownBody::CitationHandler onCitation);

  void append(std::string_view token);
  // The whole text anew (a snapshot), shown after the next frame as well.
  void setText(std::string text);
  // Shows the text now: the frame's update.
  void refresh();

  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] ChatMarkdownBody& body() { return *body_; }

 private:
  void scheduleRefresh();

  std::string text_;
  ChatMarkdownBody* body_ = nullptr;
  bool refreshPending_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
