#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/router/navigator.h"
#include "platform/state/ref.h"
#include "shared/src/models/system_notification.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// How the list opens a notification: the router taken before anything is awaited, the list's closing, and the
// launcher of outside links.
struct SystemNotificationOpening {
  platform::Navigator navigator;
  std::function<void()> beforeNavigate;
  std::function<void(const std::string& link)> openLink;
};

// Marks the notification read (a failure is logged as "Failed to mark system notification <id> read: ..." and
// does not stop it), closes the list, then pushes its route or opens its action URL outside.
[[nodiscard]] platform::Future<void> openSystemNotification(platform::Ref ref, SystemNotification notification,
                                                            SystemNotificationOpening opening);

// Opens an outside link from `context`'s window; an invalid link logs "Invalid system notification link: ...", a
// refusal of the launcher "Failed to open system notification link: ...". Nothing for none or "".
void openSystemNotificationLink(Gtk::Widget& context, const std::optional<std::string>& text);

// Pushes the route unless it is the location shown now.
void openSystemNotificationRoute(const platform::Navigator& navigator, const std::string& route);

}  // namespace tessarel
