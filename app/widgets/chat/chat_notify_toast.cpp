/*
 * Passes a chat message to the toast function matching its level, with widget and text unchanged;
 * the switch has no default, so a value outside the listed levels shows nothing.
 */
#include "app/widgets/chat/chat_notify_toast.h"

#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

void showChatNotifyToast(Gtk::Widget& context, ChatNotifyLevel level, const std::string& message) {
  switch (level) {
    case ChatNotifyLevel::info:
      showInfoToast(context, message);
      break;
    case ChatNotifyLevel::success:
      showSuccessToast(context, message);
      break;
    case ChatNotifyLevel::warning:
      showWarningToast(context, message);
      break;
    case ChatNotifyLevel::error:
      showErrorToast(context, message);
      break;
  }
}

}  // namespace tessarel
