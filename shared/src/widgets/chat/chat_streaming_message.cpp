/*
 * Gathers a reply's text as it arrives and draws it in batches. append and setText only change
 * text_ and ask scheduleRefresh for a pass, and refresh later hands the whole string to the
 * markdown body. Copying reads text_ itself, so it can include tokens that are not drawn yet.
 */
#include "shared/src/widgets/chat/chat_streaming_message.h"

#include <gtkmm/clipboard.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/widgets/chat/chat_bubble_surface.h"
#include "shared/src/widgets/chat/state/chat_bubble_layout.h"
#include "shared/src/widgets/daily_mascot_avatar.h"

namespace tessarel {

ChatStreamingMessage::ChatStreamingMessage(const std::filesystem::path& assetsDir,
                                           ChatMarkdownBody::CitationHandler onCitation, Notify onNotify)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), onNotify_(std::move(onNotify)) {
  set_name("chat_streaming_message");
  auto* avatar = Gtk::make_managed<DailyTuvoAvatar>(assetsDir, 28);
  avatar->set_valign(Gtk::ALIGN_START);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  body_ = Gtk::make_managed<ChatMarkdownBody>(std::move(onCitation), true);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_name("chat_streaming_spinner");
  spinner->get_style_context()->add_class("chat-streaming-spinner");
  spinner->set_size_request(12, 12);
  spinner->set_valign(Gtk::ALIGN_END);
  spinner->start();
  row->pack_start(*body_, true, true);
  row->pack_start(*spinner, false, false);
  surface_ = Gtk::make_managed<ChatBubbleSurface>(*row, false, [this] { copyToClipboard(); });
  surface_->set_halign(Gtk::ALIGN_START);
  pack_start(*avatar, false, false);
  pack_start(*surface_, false, false);
  show_all();
  surface_->setCopyable(true);
}

void ChatStreamingMessage::append(std::string_view token) {
  if (token.empty()) return;
  text_.append(token);
  scheduleRefresh();
}

void ChatStreamingMessage::setText(std::string text) {
  // A snapshot equal to what the tokens already built up queues no redraw.
  if (text == text_) return;
  text_ = std::move(text);
  scheduleRefresh();
}

void ChatStreamingMessage::refresh() {
  // Cleared first, so a change from here on queues its own pass; a direct call leaves an already
  // queued one to draw text_ again.
  refreshPending_ = false;
  body_->setMarkdown(text_);
}

void ChatStreamingMessage::copyToClipboard() {
  Gtk::Clipboard::get_for_display(get_display(), GDK_SELECTION_CLIPBOARD)->set_text(text_);
  if (onNotify_) onNotify_(ChatNotifyLevel::info, ChatBubbleLayout::kCopiedText);
}

void ChatStreamingMessage::scheduleRefresh() {
  // One queued pass serves every change before it: three tokens within a frame set the flag once,
  // and the single refresh reads text_ when it runs, so it shows all three.
  if (refreshPending_) return;
  refreshPending_ = true;
  platform::runAfterFrame(scope_, [this] { refresh(); });
}

}  // namespace tessarel
