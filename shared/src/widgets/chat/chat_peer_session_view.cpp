/*
 * Shows a peer's chat session in read-only form through two widgets bound to the same provider
 * family, keyed by the session. Each value it delivers runs a callback: the transcript discards
 * its rows and builds them anew, while the banner keeps its widgets and swaps the text. Both hide
 * themselves when the value has no selected peer, so their visibility follows the provider and not
 * the parent. Control goes back through the banner's button, which clears the selection at the
 * source held in the last value.
 */
#include "shared/src/widgets/chat/chat_peer_session_view.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/chat_message_bubble.h"
#include "shared/src/widgets/chat/chat_streaming_message.h"
#include "shared/src/widgets/chat/chat_thinking_indicator.h"

namespace tessarel {

ChatPeerTranscript::ChatPeerTranscript(platform::ProviderContainer& container, std::string sessionKey,
                                       std::shared_ptr<const ChatDomainAdapter> adapter,
                                       std::filesystem::path assetsDir)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), adapter_(std::move(adapter)), assetsDir_(std::move(assetsDir)) {
  set_name("chat_peer_transcript");
  // Visibility belongs to apply(): a show_all on an ancestor would otherwise reveal the box with
  // no peer selected. The flag also blocks show_all on this box itself, so apply() shows the list
  // and the box separately.
  set_no_show_all(true);
  list_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  pack_start(*list_, true, true);
  list_->show();
  platform::bindProvider(*this, container, chatPeerChoicesProvider(std::move(sessionKey)),
                         [this](const ChatPeerChoices& choices) { apply(choices); });
}

void ChatPeerTranscript::apply(const ChatPeerChoices& choices) {
  using Kind = ChatPeerTranscriptContent::Kind;
  // Runs before the selection check, so a hidden transcript holds no rows of the last peer.
  // Nothing of the old widgets, such as a scroll position, is carried over.
  discardChildren(*list_);
  if (!choices.selected) {
    // Keeps content() from reporting the last peer's messages once none is selected.
    content_ = {};
    hide();
    return;
  }
  // Stored before any widget is made, since the branches below read their kind, messages and
  // optional parts from the member.
  content_ =
      peerTranscriptContent(choices.loading, choices.stateBuffer, choices.streamingMessage, choices.viewedProcessing);
  if (content_.kind == Kind::loading) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("chat_peer_loading");
    spinner->set_size_request(24, 24);
    spinner->start();
    spinner->set_valign(Gtk::ALIGN_CENTER);
    list_->pack_start(*spinner, true, true);
  } else if (content_.kind == Kind::empty) {
    auto* empty = Gtk::make_managed<Gtk::Label>("No messages yet");
    empty->set_name("chat_peer_empty");
    empty->get_style_context()->add_class("dim-label");
    list_->pack_start(*empty, true, true);
  } else {
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    // Keeps a short conversation at the bottom of the viewport instead of the top.
    rows->set_valign(Gtk::ALIGN_END);
    rows->set_margin_start(12);
    rows->set_margin_end(12);
    // One set of options serves each bubble of this pass. Without an adapter a bubble's
    // notification is dropped.
    const ChatMessageBubbleOptions options{.assetsDir = assetsDir_,
                                           .notify = [this](ChatNotifyLevel level, const std::string& text) {
                                             if (adapter_) adapter_->notify(*this, level, text);
                                           }};
    for (const ChatMessage& message : content_.messages) {
      auto* bubble = Gtk::make_managed<ChatMessageBubble>(message, options);
      bubble->set_name("peer_chat_message_" + message.id);
      rows->pack_start(*bubble, false, false);
    }
    // The order is fixed by the packing: finished messages, then the answer being streamed, then
    // the indicator at the very bottom.
    if (content_.streamingText) {
      auto* answer = Gtk::make_managed<ChatStreamingMessage>(assetsDir_, ChatMarkdownBody::CitationHandler());
      answer->set_name("chat_peer_streaming");
      answer->setText(*content_.streamingText);
      rows->pack_start(*answer, false, false);
    }
    if (content_.indicator)
      rows->pack_start(*Gtk::make_managed<ChatThinkingIndicator>(assetsDir_, *content_.indicator));
    // A plain box cannot scroll by itself, so GTK puts a viewport between it and the scrolled
    // window.
    scroll->add(*rows);
    list_->pack_start(*scroll, true, true);
  }
  list_->show_all();
  show();
}

ChatPeerReadonlyBanner::ChatPeerReadonlyBanner(platform::ProviderContainer& container, std::string sessionKey)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  set_name("chat_peer_readonly_banner");
  set_no_show_all(true);
  get_style_context()->add_class("chat_peer_readonly_banner");
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("view-reveal-symbolic", Gtk::ICON_SIZE_MENU);
  pack_start(*icon, false, false);
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_name("chat_peer_readonly_text");
  text->set_xalign(0);
  text->set_ellipsize(Pango::ELLIPSIZE_END);
  pack_start(*text, true, true);
  auto* back = Gtk::make_managed<Gtk::Button>("Back");
  back->set_name("chat_peer_back");
  back->set_image_from_icon_name("go-previous-symbolic", Gtk::ICON_SIZE_MENU);
  // GTK may leave out a button's image when it also has a label; this shows the icon whatever the
  // setting.
  back->set_always_show_image(true);
  back->set_relief(Gtk::RELIEF_NONE);
  // Reads choices_ at the time of the click, so it reaches the source of the latest value; without
  // a source the click does nothing. The banner does not hide here but when the provider delivers
  // a value with no selection.
  back->signal_clicked().connect([this] {
    if (choices_.source) choices_.source->selectPeer(std::nullopt);
  });
  pack_start(*back, false, false);
  platform::bindProvider(*this, container, chatPeerChoicesProvider(std::move(sessionKey)),
                         [this, text](const ChatPeerChoices& choices) {
                           // Copied before the early return, so the source is kept up to date even
                           // while the banner is hidden.
                           choices_ = choices;
                           if (!choices.selected) {
                             hide();
                             return;
                           }
                           text->set_text(peerReadonlyBannerText(*choices.selected));
                           // show_all on the banner is blocked by its own flag, so the children
                           // are shown first and then the box.
                           show_all_children();
                           show();
                         });
}

}  // namespace tessarel
