/*
 * Connects the chat to one hub project by forwarding the session key, session parameters and tool
 * completions to a ProjectChatContext made from the project id. Notices alone bypass that context
 * and become toasts. The context is held by value, so it lives as long as the adapter.
 */
#pragma once

#include <string>
#include <utility>

#include "hub/services/project_chat_context.h"
#include "shared/src/services/chat/chat_domain_adapter.h"

namespace tessarel {

// Of a hub project, built by the hub's project tab.
class ProjectChatAdapter final : public ChatDomainAdapter {
 public:
  explicit ProjectChatAdapter(std::string projectId) : context_{std::move(projectId)} {}

  [[nodiscard]] std::string sessionKey() const override { return context_.sessionKey(); }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return context_.sessionParams(); }
  void onToolCompleted(const platform::Ref& ref, const std::string& toolName) const override {
    context_.onToolCompleted(ref, toolName);
  }
  void notify(Gtk::Widget& context, ChatNotifyLevel level, const std::string& message) const override;

 private:
  ProjectChatContext context_;
};

}  // namespace tessarel
