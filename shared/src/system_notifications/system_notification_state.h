#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shared/src/models/system_notification.h"

namespace tessarel {

// What the application as a whole is in.
enum class SystemNotificationAppStatus { normal, announcement, maintenanceNotice, blockingMaintenance };

// The picture of the notifications that apply at the backend's time of the last refresh. Immutable.
struct SystemNotificationState {
  SystemNotificationAppStatus appStatus = SystemNotificationAppStatus::normal;
  bool isLoading = false;
  std::optional<DateTime> serverTime;
  // The displayable global notices, then the notices of the visible personal deliveries (not merged by id).
  std::vector<SystemNotification> activeNotifications;
  std::vector<SystemNotification> globalNotifications;
  std::vector<NotificationDelivery> userDeliveries;
  // The notice that decided appStatus; the blocking one only with blockingMaintenance.
  std::optional<SystemNotification> bannerNotification;
  std::optional<SystemNotification> blockingNotification;
  std::optional<std::string> errorMessage;

  // Judged against the reply's serverTime only, never the device clock: a blocking notice in its window, then the
  // first maintenance notice, then the first announcement decides the status.
  [[nodiscard]] static SystemNotificationState fromActiveResponse(const ActiveSystemNotificationResponse& response,
                                                                  const std::vector<NotificationDelivery>& deliveries);
  // The same lists, the error cleared, loading as given.
  [[nodiscard]] SystemNotificationState copyWith(bool loading) const;
};

// Scheduled or published, start inclusive, end exclusive, at `now`.
[[nodiscard]] bool isSystemNotificationDisplayActive(const SystemNotification& notification, const DateTime& now);

// The ids of the active notifications that show in the notification dialog.
[[nodiscard]] std::set<std::string> activeSystemNotificationIds(const SystemNotificationState& state);
// The first personal delivery whose notice has that id.
[[nodiscard]] const NotificationDelivery* deliveryForNotification(const SystemNotificationState& state,
                                                                  const std::string& notificationId);
// Dialog notices not yet read: a personal one by its delivery's status only, a global one by the device's sets.
[[nodiscard]] std::set<std::string> unreadSystemNotificationIds(const SystemNotificationState& state,
                                                                const std::set<std::string>& read,
                                                                const std::set<std::string>& dismissed);
// The dialog notices not dismissed on the device, in order.
[[nodiscard]] std::vector<SystemNotification> visibleSystemDialogNotifications(const SystemNotificationState& state,
                                                                               const std::set<std::string>& dismissed);

}  // namespace tessarel
