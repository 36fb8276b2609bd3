/*
 * Turns a chat notice into the hub toast of the same level, shown from the given widget. The
 * switch has no default, so a value outside the four levels shows nothing.
 */
#include "hub/shared/cadix/project_chat_adapter.h"

#include "hub/shared/cadix/cadix_toasts.h"

namespace tessarel {

void ProjectChatAdapter::notify(Gtk::Widget& context, ChatNotifyLevel level, const std::string& message) const {
  switch (level) {
    case ChatNotifyLevel::info:
      cadix::showInfoToast(context, message);
      break;
    case ChatNotifyLevel::success:
      cadix::showSuccessToast(context, message);
      break;
    case ChatNotifyLevel::warning:
      cadix::showWarningToast(context, message);
      break;
    case ChatNotifyLevel::error:
      cadix::showErrorToast(context, message);
      break;
  }
}

}  // namespace tessarel
