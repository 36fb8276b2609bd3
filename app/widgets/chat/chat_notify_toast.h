#pragma once

#include <string>

#include "shared/src/services/chat/chat_notify_level.h"

namespace Gtk {
class Widget;
}  // namespace Gtk

namespace tessarel {

// The application's toast for a chat adapter's `notify`, by level; every adapter of the application maps it so.
void showChatNotifyToast(Gtk::Widget& context, ChatNotifyLevel level, const std::string& message);

}  // namespace tessarel
