#include "shared/src/widgets/chat/chat_panel_transcript.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/scrolledwindow.h>

#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/provider.h"
#include "platform/state/widget_binding.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/chat_empty_state.h"
#include "shared/src/widgets/chat/chat_message_bubble.h"
#include "shared/src/widgets/chat/chat_streaming_message.h"
#include "shared/src/widgets/chat/connection_status_banner.h"

namespace tessarel {
namespace {

// The reference the adapters' citation handlers read providers through.
const auto chatTranscriptRefProvider =
    platform::Provider<platform::Ref>("chatTranscriptRefProvider", [](platform::Ref& ref) { return ref; });

// `shown` is where `next` began: the same messages, in order, with more after them.
bool continues(const SharedList<ChatMessage>& shown, const SharedList<ChatMessage>& next) {
  if (next.size() < shown.size()) return false;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].id != next[i].id || shown[i].content != next[i].content) return false;
  }
  return true;
}

}  // namespace

ChatPanelTranscript::ChatPanelTranscript(platform::ProviderContainer& container, std::string sessionKey,
                                         std::shared_ptr<const ChatDomainAdapter> adapter,
                                         std::filesystem::path assetsDir)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      key_(std::move(sessionKey)),
      adapter_(std::move(adapter)),
      assetsDir_(std::move(assetsDir)) {
  set_name("chat_transcript");
  banner_ = Gtk::make_managed<ConnectionStatusBanner>(
      [this] { platform::spawn(scope_, container_.notifier(goAgentSessionControllerProvider(key_)).reconnect()); });
  pack_start(*banner_, false, false);

  scroller_ = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_margin_start(12);
  column->set_margin_end(12);
  column->set_margin_top(12);
  column->set_margin_bottom(12);
  messages_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  messages_->set_name("chat_transcript_messages");
  column->pack_start(*messages_, false, false);
  streaming_ = Gtk::make_managed<ChatStreamingMessage>(
      assetsDir_, [this](const std::string& target, const std::string& text) { citation(target, text); });
  streaming_->set_no_show_all(true);
  column->pack_start(*streaming_, false, false);
  scroller_->add(*column);
  pack_start(*scroller_, true, true);

  Gtk::Widget* mascot = adapter_ ? adapter_->buildEmptyStateMascot() : nullptr;
  emptyState_ = Gtk::make_managed<ChatEmptyState>(assetsDir_, mascot);
  emptyState_->set_no_show_all(true);
  pack_start(*emptyState_, true, true);
  show_all();

  platform::bindProvider(*this, container_, goAgentMessagesProvider(key_),
                         [this](const SharedList<ChatMessage>& messages) { showMessages(messages); });
  platform::bindProvider(*this, container_, goAgentStreamingMessageProvider(key_),
                         [this](const SharedText& text) { showStreaming(text); });
  platform::bindProvider(*this, container_, goAgentSessionControllerProvider(key_),
                         [this](const GoAgentSessionState& state) {
                           const ConnectionBannerContent content =
                               sessionBannerContentFor(state.phase, state.connectionStatus, state.workerConnected);
                           if (!(content == banner_->content())) banner_->setContent(content);
                         });
}

bool ChatPanelTranscript::showsEmptyState() const { return emptyState_->get_visible(); }

void ChatPanelTranscript::showMessages(const SharedList<ChatMessage>& messages) {
  std::size_t from = shown_.size();
  if (!continues(shown_, messages)) {
    discardChildren(*messages_);
    from = 0;
  }
  const ChatMessageBubbleOptions options{
      .assetsDir = assetsDir_,
      .onCitation = [this](const std::string& target, const std::string& text) { citation(target, text); },
      .notify =
          [this](ChatNotifyLevel level, const std::string& message) {
            if (adapter_) adapter_->notify(*this, level, message);
          }};
  for (std::size_t i = from; i < messages.size(); ++i) {
    auto* bubble = Gtk::make_managed<ChatMessageBubble>(messages[i], options);
    messages_->pack_start(*bubble, false, false);
    bubble->show();
  }
  shown_ = messages;
  applyEmptyState();
  scrollToEndAfterFrame();
}

void ChatPanelTranscript::showStreaming(const SharedText& text) {
  const std::string_view now = text.view();
  const std::string& before = streaming_->text();
  if (now.size() > before.size() && now.starts_with(before)) {
    streaming_->append(now.substr(before.size()));
  } else {
    streaming_->setText(std::string(now));
  }
  streaming_->set_visible(!now.empty());
  applyEmptyState();
  scrollToEndAfterFrame();
}

void ChatPanelTranscript::applyEmptyState() {
  const bool empty = shown_.empty() && streaming_->text().empty();
  emptyState_->set_visible(empty);
  scroller_->set_visible(!empty);
}

void ChatPanelTranscript::scrollToEndAfterFrame() {
  if (scrollPending_) return;
  scrollPending_ = true;
  platform::runAfterFrame(scope_, [this] {
    scrollPending_ = false;
    const Glib::RefPtr<Gtk::Adjustment> adjustment = scroller_->get_vadjustment();
    adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
  });
}

void ChatPanelTranscript::citation(const std::string& target, const std::string& text) {
  if (adapter_) adapter_->handleCitationLink(container_.read(chatTranscriptRefProvider), *this, target, text);
}

}  // namespace tessarel
