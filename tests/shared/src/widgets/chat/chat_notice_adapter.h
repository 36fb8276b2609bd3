#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/src/services/chat/chat_domain_adapter.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel::test {

// The test key's adapter, keeping every notice the chat views hand it, with the picker and colleagues a test gives.
class NoticeAdapter final : public ChatDomainAdapter {
 public:
  [[nodiscard]] std::string sessionKey() const override { return kChatKey; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {.assessmentUid = "a1"}; }
  void notify(Gtk::Widget&, ChatNotifyLevel, const std::string& message) const override { notices->push_back(message); }
  [[nodiscard]] ChatAttachmentPicker pickAndUploadAttachments() const override { return picker; }
  [[nodiscard]] std::vector<Gtk::Widget*> buildContextChips(Gtk::Widget&, const platform::Ref& ref) const override {
    return contextChips ? contextChips(ref) : std::vector<Gtk::Widget*>{};
  }
  [[nodiscard]] std::shared_ptr<ChatPeerSessionsSource> peerSessions(const platform::Ref&) const override {
    return peers;
  }

  std::shared_ptr<std::vector<std::string>> notices = std::make_shared<std::vector<std::string>>();
  // None by default: no context chips, no attach control, no colleagues.
  std::function<std::vector<Gtk::Widget*>(const platform::Ref&)> contextChips;
  ChatAttachmentPicker picker;
  std::shared_ptr<ChatPeerSessionsSource> peers;
};

}  // namespace tessarel::test
