#pragma once

#include <functional>
#include <optional>
#include <tuple>

#include "app/services/chat/assessment_chat_context.h"
#include "canvas/src/controllers/drawables/drawable.h"
#include "shared/src/models/geometry_2d.h"
#include "shared/src/services/chat/chat_domain_adapter.h"

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// The image measurement view's drawables with the image size and the fitted image rectangle, or none.
using AssessmentChatDrawablesGetter = std::function<std::optional<std::tuple<DrawableList, Size2D, Rect2D>>()>;

// The chat domain adapter of one assessment, built by the assessment and tender workspaces whenever their
// selection changes. Its rules are AssessmentChatContext's; this class adds the views (chips, the run call to
// action), the toasts and the flows' ties to the view. The container of the building workspace serves the strip
// above the input; without one there is none. Immutable; every member is called on the main loop.
class AssessmentChatAdapter final : public ChatDomainAdapter {
 public:
  explicit AssessmentChatAdapter(AssessmentChatContext context, platform::ProviderContainer* container = nullptr)
      : context_(std::move(context)), container_(container) {}

  // The getter for the context that converts the view's drawables to annotations normalised to the fitted image.
  [[nodiscard]] static AssessmentChatAnnotationsGetter convertingDrawables(AssessmentChatDrawablesGetter drawables);

  [[nodiscard]] const AssessmentChatContext& context() const { return context_; }

  [[nodiscard]] std::string sessionKey() const override { return context_.assessmentId; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return context_.sessionParams(); }
  [[nodiscard]] std::optional<std::string> contextSignature() const override { return context_.contextSignature(); }
  [[nodiscard]] ChatFingerprintProbe fingerprint() const override;
  void onFingerprintChanged(const platform::Ref& ref) const override { context_.onFingerprintChanged(ref); }
  [[nodiscard]] std::optional<Json> buildMessageMetadata(const platform::Ref& ref,
                                                         const ChatMessageDraft& draft) const override {
    return context_.buildMessageMetadata(ref, draft);
  }
  void onToolCompleted(const platform::Ref& ref, const std::string& toolName) const override;
  [[nodiscard]] bool eventTriggerPending(const platform::Ref& ref) const override {
    return context_.eventTriggerPending(ref);
  }
  // Watches the panel's choices and the pending summary edit, so the caller rebuilds the chips when they change.
  [[nodiscard]] std::vector<Gtk::Widget*> buildContextChips(Gtk::Widget& context,
                                                            const platform::Ref& ref) const override;
  // The run call to action above the (empty) questions strip.
  [[nodiscard]] Gtk::Widget* buildAboveInput() const override;
  // Through the installed file selection dialogs; none offered without them.
  [[nodiscard]] ChatAttachmentPicker pickAndUploadAttachments() const override;
  void handleCitationLink(const platform::Ref& ref, Gtk::Widget& context, const std::string& target,
                          const std::string& text) const override;
  // A new reader of the colleagues' sessions of the assessment, bound to the caller's view reference.
  [[nodiscard]] std::shared_ptr<ChatPeerSessionsSource> peerSessions(const platform::Ref& ref) const override;
  void notify(Gtk::Widget& context, ChatNotifyLevel level, const std::string& message) const override;

 private:
  AssessmentChatContext context_;
  platform::ProviderContainer* container_ = nullptr;
};

}  // namespace tessarel
