#pragma once

#include <optional>
#include <set>
#include <string>

#include "shared/src/system_notifications/system_notification_controller.h"

namespace tessarel {

// The toast a change of the notification state raises.
struct SystemNotificationToast {
  std::string text;
  SystemNotificationSeverity severity = SystemNotificationSeverity::info;

  friend bool operator==(const SystemNotificationToast&, const SystemNotificationToast&) = default;
};

// What the shell announces for a change from `previous` (none for the first) to `next`: the dialog notifications
// that are new and unread, as the only one's title or "<count> new notifications". The first state with any dialog
// notification sets `baseline` and is announced by nobody.
[[nodiscard]] std::optional<SystemNotificationToast> systemNotificationToast(const SystemNotificationState* previous,
                                                                             const SystemNotificationState& next,
                                                                             const std::set<std::string>& read,
                                                                             bool& baseline);

}  // namespace tessarel
