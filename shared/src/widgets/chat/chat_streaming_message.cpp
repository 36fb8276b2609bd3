#include "shared/src/widgets/chat/chat_streaming_message.h"

#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/widgets/daily_mascot_avatar.h"

namespace tessarel {

ChatStreamingMessage::ChatStreamingMessage(const std::filesystem::path& assetsDir,
                                           ChatMarkdownBody::CitationHandler onCitation)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  set_name("chat_streaming_message");
  auto* avatar = Gtk::make_managed<DailyTuvoAvatar>(assetsDir, 28);
  avatar->set_valign(Gtk::ALIGN_START);
  body_ = Gtk::make_managed<ChatMarkdownBody>(std::move(onCitation));
  pack_start(*avatar, false, false);
  pack_start(*body_, true, true);
  show_all();
}

void ChatStreamingMessage::append(std::string_view token) {
  if (token.empty()) return;
  text_.append(token);
  scheduleRefresh();
}

void ChatStreamingMessage::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  scheduleRefresh();
}

void ChatStreamingMessage::refresh() {
  refreshPending_ = false;
  body_->setMarkdown(text_);
}

void ChatStreamingMessage::scheduleRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  platform::runAfterFrame(scope_, [this] { refresh(); });
}

}  // namespace tessarel
