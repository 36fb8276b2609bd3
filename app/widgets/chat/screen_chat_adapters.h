#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/chat/calibration_chat_context.h"
#include "app/services/chat/files_chat_context.h"
#include "app/services/chat/record_chat_context.h"
#include "app/services/chat/report_chat_context.h"
#include "app/services/chat/template_chat_context.h"
#include "app/widgets/chat/chat_notify_toast.h"
#include "shared/src/services/chat/chat_domain_adapter.h"

namespace tessarel {

// The chat domain adapters of the screens that are not assessment workspaces. Each holds its screen's context and
// adds the views (chips) and toasts over that context's rules, toasting with the application's toasts (the hub's
// project adapter is the hub's own). Immutable; every member is called on the main loop.

// The chips of a screen chat's context as pills bound to the reference's container.
[[nodiscard]] std::vector<Gtk::Widget*> screenChatChipViews(const std::vector<ScreenChatChip>& chips,
                                                            const platform::Ref& ref);

// A document screen's chat over its context's rules (key, session, signature, metadata, chips and tool refreshes),
// toasting with the application's toasts.
template <class Context>
class DocumentChatAdapter : public ChatDomainAdapter {
 public:
  explicit DocumentChatAdapter(Context context) : context_(std::move(context)) {}

  [[nodiscard]] std::string sessionKey() const override { return context_.sessionKey(); }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return context_.sessionParams(); }
  [[nodiscard]] std::optional<std::string> contextSignature() const override { return context_.contextSignature(); }
  [[nodiscard]] std::optional<Json> buildMessageMetadata(const platform::Ref& ref,
                                                         const ChatMessageDraft& draft) const override {
    return context_.buildMessageMetadata(ref, draft);
  }
  void onToolCompleted(const platform::Ref& ref, const std::string& toolName) const override {
    context_.onToolCompleted(ref, toolName);
  }
  // Watches what the chips show, so the caller rebuilds them when it changes.
  [[nodiscard]] std::vector<Gtk::Widget*> buildContextChips(Gtk::Widget&, const platform::Ref& ref) const override {
    return screenChatChipViews(context_.chips(ref), ref);
  }
  void notify(Gtk::Widget& context, ChatNotifyLevel level, const std::string& message) const override {
    showChatNotifyToast(context, level, message);
  }

 private:
  Context context_;
};

// Of a report, built by the report detail and document views.
class ReportChatAdapter final : public DocumentChatAdapter<ReportChatContext> {
 public:
  explicit ReportChatAdapter(std::shared_ptr<const Report> report)
      : DocumentChatAdapter(ReportChatContext{std::move(report)}) {}
};

// Of the report templates, built by the templates view and the template document view; none open is one
// conversation of its own.
class TemplateChatAdapter final : public DocumentChatAdapter<TemplateChatContext> {
 public:
  explicit TemplateChatAdapter(std::optional<std::string> templateId)
      : DocumentChatAdapter(TemplateChatContext{std::move(templateId)}) {}
};

// Of the user's files screen; one for the whole screen.
class FilesChatAdapter final : public ChatDomainAdapter {
 public:
  [[nodiscard]] std::string sessionKey() const override { return FilesChatContext::sessionKey(); }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return FilesChatContext::sessionParams(); }
  [[nodiscard]] std::optional<Json> buildMessageMetadata(const platform::Ref& ref,
                                                         const ChatMessageDraft& draft) const override {
    return FilesChatContext::buildMessageMetadata(ref, draft);
  }
  [[nodiscard]] std::vector<Gtk::Widget*> buildContextChips(Gtk::Widget& context,
                                                            const platform::Ref& ref) const override;
  // A file of the user's opens in the screen's preview; an outside address in the browser.
  void handleCitationLink(const platform::Ref& ref, Gtk::Widget& context, const std::string& target,
                          const std::string& text) const override;
  void notify(Gtk::Widget& context, ChatNotifyLevel level, const std::string& message) const override;
};

// Of one recording, built by the record detail view.
class RecordChatAdapter final : public ChatDomainAdapter {
 public:
  explicit RecordChatAdapter(RecordItem record) : context_{std::move(record)} {}

  [[nodiscard]] std::string sessionKey() const override { return context_.sessionKey(); }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return context_.sessionParams(); }
  [[nodiscard]] std::optional<Json> buildMessageMetadata(const platform::Ref&,
                                                         const ChatMessageDraft& draft) const override {
    return context_.buildMessageMetadata(draft);
  }
  void onToolCompleted(const platform::Ref& ref, const std::string& toolName) const override {
    RecordChatContext::onToolCompleted(ref, toolName);
  }
  void notify(Gtk::Widget& context, ChatNotifyLevel level, const std::string& message) const override;

 private:
  RecordChatContext context_;
};

// Of the calibration tab.
class CalibrationChatAdapter final : public ChatDomainAdapter {
 public:
  [[nodiscard]] std::string sessionKey() const override { return CalibrationChatContext::sessionKey(); }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return CalibrationChatContext::sessionParams(); }
  void onToolCompleted(const platform::Ref& ref, const std::string& toolName) const override {
    CalibrationChatContext::onToolCompleted(ref, toolName);
  }
  void notify(Gtk::Widget& context, ChatNotifyLevel level, const std::string& message) const override;
};

}  // namespace tessarel
