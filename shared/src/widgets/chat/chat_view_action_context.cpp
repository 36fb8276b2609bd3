/*
 * Lends a chat view's confirmation card and error notice to actions that may still be running when
 * the view goes away.
 */
#include "shared/src/widgets/chat/chat_view_action_context.h"

#include <gtkmm/widget.h>

#include <utility>

#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

// Holds the view by reference and keeps the scope's token: once that is cancelled, mounted()
// answers without touching the view.
ChatViewActionContext::ChatViewActionContext(Gtk::Widget& view, const platform::CancellationScope& scope,
                                             std::function<void(const std::string&)> notify, std::string confirmName)
    : view_(view), token_(scope.token()), notify_(std::move(notify)), confirmName_(std::move(confirmName)) {}

// A view taken out of its parent is destroyed a turn later; from then on it counts as gone.
bool ChatViewActionContext::mounted() const { return !token_.isCancelled() && view_.get_parent() != nullptr; }

platform::Future<bool> ChatViewActionContext::confirm(ChatTranscriptQuestion question) {
  return tessarel::confirm(view_, ConfirmOptions{.title = std::move(question.title),
                                                 .message = std::move(question.message),
                                                 .confirmLabel = std::move(question.confirmLabel),
                                                 .name = confirmName_});
}

// A message that arrives after the view is gone is dropped, so a late failure does not reach the
// notice callback.
void ChatViewActionContext::notifyError(const std::string& message) {
  if (mounted()) notify_(message);
}

}  // namespace tessarel
