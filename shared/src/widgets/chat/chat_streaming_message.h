#pragma once

#include <gtkmm/box.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/async/cancellation_scope.h"
#include "shared/src/services/chat/chat_notify_level.h"
#include "shared/src/widgets/chat/chat_markdown_body.h"

namespace tessarel {

class ChatBubbleSurface;

// The assistant's reply while it streams, beside its portrait in an assistant's bubble (ChatBubbleSurface) with a
// small spinner after the text and the copy button on hover, which copies the text so far and says so through
// `onNotify`. Tokens only grow the text; the body shows it once after the next frame however many came, as
// markdown piece by piece while its last block is unfinished and as whole blocks once they are finished. Named
// "chat_streaming_message". Main loop only; nothing runs once it is gone.
class ChatStreamingMessage : public Gtk::Box {
 public:
  using Notify = std::function<void(ChatNotifyLevel, const std::string&)>;

  ChatStreamingMessage(const std::filesystem::path& assetsDir, ChatMarkdownBody::CitationHandler onCitation,
                       Notify onNotify = {});

  void append(std::string_view token);
  // The whole text anew (a snapshot), shown after the next frame as well.
  void setText(std::string text);
  // Shows the text now: the frame's update.
  void refresh();
  // Puts the text streamed so far on the clipboard and says so.
  void copyToClipboard();

  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] ChatMarkdownBody& body() { return *body_; }
  [[nodiscard]] ChatBubbleSurface& surface() { return *surface_; }

 private:
  void scheduleRefresh();

  std::string text_;
  Notify onNotify_;
  ChatMarkdownBody* body_ = nullptr;
  ChatBubbleSurface* surface_ = nullptr;
  bool refreshPending_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
