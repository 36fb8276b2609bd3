#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <optional>
#include <string>

#include "shared/src/models/system_notification.h"

namespace tessarel {

// The accent of a bar by its first matching rule: a warning, a critical notice, a maintenance notice, else primary;
// the style class that colours the bar, its icon, dot and links ("accent-warning" ...).
[[nodiscard]] std::string systemNotificationAccentClass(const SystemNotification& notification);
// The rounded icon of the notification's icon, else of its type.
[[nodiscard]] std::string systemNotificationIconName(const SystemNotification& notification);
// "Just now" under a minute (or in the future), "5m ago", "3h ago", "2d ago", then the local date "5/3/2025"; none
// without a creation time.
[[nodiscard]] std::optional<std::string> systemNotificationTimestampLabel(const std::optional<DateTime>& createdAt,
                                                                          const DateTime& now);

struct SystemNotificationItemOptions {
  // When set, a press anywhere on the bar but on a link of its message runs it, as Enter or space do while it has
  // the keyboard; the links open their targets.
  std::function<void()> onTap;
  bool showUnreadDot = false;
  bool showTimestamp = false;
};

// One notification as a tinted bar ("system_notification_item_<id>"): icon, bold title and the message as
// markdown whose links open outside the app, optionally the age and an unread dot. Small, medium and large bars
// differ in insets and type; an unlisted size is small. Main loop only.
class SystemNotificationItemBanner : public Gtk::Box {
 public:
  SystemNotificationItemBanner(const SystemNotification& notification, SystemNotificationItemOptions options = {});
};

}  // namespace tessarel
