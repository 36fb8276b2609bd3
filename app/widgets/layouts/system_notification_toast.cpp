/*
 * Decides whether a notification change deserves a toast, by comparing the active ids of two
 * states and dropping what was read or does not belong in the dialog.
 */
#include "app/widgets/layouts/system_notification_toast.h"

#include <vector>

namespace tessarel {

std::optional<SystemNotificationToast> systemNotificationToast(const SystemNotificationState* previous,
                                                               const SystemNotificationState& next,
                                                               const std::set<std::string>& read, bool& baseline) {
  const std::set<std::string> active = activeSystemNotificationIds(next);
  if (active.empty()) return std::nullopt;
  // The empty check comes first, so a state without active notifications leaves the baseline unset
  // for a later one.
  if (!baseline) {
    baseline = true;
    return std::nullopt;
  }
  const std::set<std::string> before = previous ? activeSystemNotificationIds(*previous) : std::set<std::string>();
  std::vector<const SystemNotification*> arrived;
  for (const SystemNotification& notification : next.activeNotifications) {
    if (!showsInNotificationDialog(notification)) continue;
    const std::string id = notification.id.value_or("");
    if (before.contains(id) || read.contains(id)) continue;
    arrived.push_back(&notification);
  }
  if (arrived.empty()) return std::nullopt;
  SystemNotificationToast toast;
  // One arrival shows its own title, three show "3 new notifications"; the severity is the first
  // arrival's in list order.
  toast.text = arrived.size() == 1 ? arrived.front()->title : std::to_string(arrived.size()) + " new notifications";
  toast.severity = arrived.front()->severity;
  return toast;
}

}  // namespace tessarel
