#pragma once

#include <gtkmm/box.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/chat/chat_message.h"
#include "shared/src/providers/chat/shared_list.h"
#include "shared/src/providers/chat/shared_text.h"
#include "shared/src/services/chat/chat_domain_adapter.h"

namespace Gtk {
class ScrolledWindow;
}  // namespace Gtk

namespace tessarel {

class ChatEmptyState;
class ChatStreamingMessage;
class ConnectionStatusBanner;

// The transcript area of the panel for one conversation: the connection banner over the session's messages as
// bubbles (the empty state before the first) and the reply while it streams, kept at the end as it grows. Links of
// the agent's text go to the adapter's citation handler, copies to its notify. Named "chat_transcript". Main loop
// only; the container outlives it; nothing it started runs once it is gone.
class ChatPanelTranscript : public Gtk::Box {
 public:
  ChatPanelTranscript(platform::ProviderContainer& container, std::string sessionKey,
                      std::shared_ptr<const ChatDomainAdapter> adapter, std::filesystem::path assetsDir);

  [[nodiscard]] const std::string& sessionKey() const { return key_; }
  // The host rebuilt its adapter for the same conversation.
  void setAdapter(std::shared_ptr<const ChatDomainAdapter> adapter) { adapter_ = std::move(adapter); }
  [[nodiscard]] ConnectionStatusBanner& banner() { return *banner_; }
  // Null while nothing streams.
  [[nodiscard]] ChatStreamingMessage* streaming() const { return streaming_; }
  [[nodiscard]] std::size_t bubbleCount() const { return shown_.size(); }
  [[nodiscard]] bool showsEmptyState() const;

 private:
  void showMessages(const SharedList<ChatMessage>& messages);
  void showStreaming(const SharedText& text);
  void applyEmptyState();
  void scrollToEndAfterFrame();
  void citation(const std::string& target, const std::string& text);

  platform::ProviderContainer& container_;
  std::string key_;
  std::shared_ptr<const ChatDomainAdapter> adapter_;
  std::filesystem::path assetsDir_;
  SharedList<ChatMessage> shown_;
  ConnectionStatusBanner* banner_ = nullptr;
  Gtk::ScrolledWindow* scroller_ = nullptr;
  Gtk::Box* messages_ = nullptr;
  ChatEmptyState* emptyState_ = nullptr;
  ChatStreamingMessage* streaming_ = nullptr;
  bool scrollPending_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
