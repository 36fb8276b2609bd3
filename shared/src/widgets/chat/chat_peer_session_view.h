#pragma once

#include <gtkmm/box.h>

#include <filesystem>
#include <memory>
#include <string>

#include "shared/src/services/chat/chat_domain_adapter.h"
#include "shared/src/widgets/chat/state/chat_peer_choices.h"
#include "shared/src/widgets/chat/state/chat_peer_transcript_rules.h"

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// A colleague's session read-only ("chat_peer_transcript"), while the key's adapter has one selected: a spinner
// while it loads, "No messages yet", or its messages ("peer_chat_message_<id>") under the answer it is streaming or
// the thinking indicator while it runs. Main loop only.
class ChatPeerTranscript : public Gtk::Box {
 public:
  ChatPeerTranscript(platform::ProviderContainer& container, std::string sessionKey,
                     std::shared_ptr<const ChatDomainAdapter> adapter, std::filesystem::path assetsDir);

  [[nodiscard]] const ChatPeerTranscriptContent& content() const { return content_; }

 private:
  void apply(const ChatPeerChoices& choices);

  std::shared_ptr<const ChatDomainAdapter> adapter_;
  std::filesystem::path assetsDir_;
  ChatPeerTranscriptContent content_;
  Gtk::Box* list_ = nullptr;
};

// The bar that stands for the composer while a colleague's session is viewed ("chat_peer_readonly_banner"):
// "Viewing <name>'s session (read-only)" and "Back" ("chat_peer_back") to the own conversation.
class ChatPeerReadonlyBanner : public Gtk::Box {
 public:
  ChatPeerReadonlyBanner(platform::ProviderContainer& container, std::string sessionKey);

 private:
  ChatPeerChoices choices_;
};

}  // namespace tessarel
