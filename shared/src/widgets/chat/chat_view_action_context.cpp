#include "shared/src/widgets/chat/chat_view_action_context.h"

#include <gtkmm/widget.h>

#include <utility>

#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

ChatViewActionContext::ChatViewActionContext(Gtk::Widget& view, const platform::CancellationScope& scope,
                                             std::function<void(const std::string&)> notify)
    : view_(view), token_(scope.token()), notify_(std::move(notify)) {}

bool ChatViewActionContext::mounted() const { return !token_.isCancelled() && view_.get_parent() != nullptr; }

platform::Future<bool> ChatViewActionContext::confirm(ChatTranscriptQuestion question) {
  return tessarel::confirm(view_, ConfirmOptions{.title = std::move(question.title),
                                                 .message = std::move(question.message),
                                                 .confirmLabel = std::move(question.confirmLabel),
                                                 .name = "chat_confirmation"});
}

void ChatViewActionContext::notifyError(const std::string& message) {
  if (mounted()) notify_(message);
}

}  // namespace tessarel
