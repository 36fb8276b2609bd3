/*
 * Carries a chosen notification from the tap to its destination, and opens links found in
 * notification texts. Opening awaits the read mark first, then runs the host's closing callback,
 * and navigates last; an app route wins over an action URL. Links pass through the parser before
 * they reach the external launcher.
 */
#include "app/widgets/system_notifications/system_notification_actions.h"

#include <exception>

#include "platform/async/owned_work.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/system_notifications/system_notification_controller.h"
#include "shared/src/system_notifications/system_notification_links.h"
#include "shared/src/widgets/external_url.h"

namespace tessarel {

platform::Future<void> openSystemNotification(platform::Ref ref, SystemNotification notification,
                                              SystemNotificationOpening opening) {
  const std::optional<std::string> route = systemNotificationAppRoute(notification);
  // The wrapping coroutine takes its own copies, and turns an exception thrown by the marking call
  // itself into a failure of the attempt, so it is logged like a failed await.
  platform::Future<void> attempt = [](platform::Ref ref, SystemNotification notification) -> platform::Future<void> {
    platform::Future<void> marking = markSystemNotificationRead(ref, notification);
    co_await marking;
  }(std::move(ref), notification);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure) {
    logWarning("Failed to mark system notification " + notification.id.value_or("") + " read: " + errorText(failure));
  }
  if (opening.beforeNavigate) opening.beforeNavigate();
  // Without a route or an action URL the notification is only marked read and the list closed.
  if (route) {
    openSystemNotificationRoute(opening.navigator, *route);
  } else if (notification.actionUrl && opening.openLink) {
    opening.openLink(*notification.actionUrl);
  }
}

void openSystemNotificationLink(Gtk::Widget& context, const std::optional<std::string>& text) {
  if (!text || text->empty()) return;
  const std::optional<std::string> address = parseSystemNotificationUri(*text);
  if (!address) {
    logWarning("Invalid system notification link: " + *text);
    return;
  }
  if (!openExternalUrl(context, *address)) logWarning("Failed to open system notification link: " + *text);
}

void openSystemNotificationRoute(const platform::Navigator& navigator, const std::string& route) {
  if (isSameSystemNotificationLocation(route, navigator.location())) return;
  navigator.push(route);
}

}  // namespace tessarel
