/*
 * Reduces one backend reply and the user's deliveries to the notices in force at the reply's
 * server time, and derives from them the application status and the dialog's sets.
 * fromActiveResponse filters first, then joins the global and personal notices, then picks the
 * status, so the later steps see notices already found displayable. The free functions read a
 * finished state together with the caller's read and dismissed ids and change neither.
 */
#include "shared/src/system_notifications/system_notification_state.h"

namespace tessarel {
namespace {

// A read delivery stays visible; dismissed and failed ones drop out, as does one for another
// channel than inApp.
bool isVisibleDelivery(const NotificationDelivery& delivery) {
  return delivery.channel == SystemNotificationChannel::inApp &&
         delivery.status != NotificationDeliveryStatus::dismissed &&
         delivery.status != NotificationDeliveryStatus::failed;
}

}  // namespace

bool isSystemNotificationDisplayActive(const SystemNotification& notification, const DateTime& now) {
  if (notification.status != SystemNotificationStatus::scheduled &&
      notification.status != SystemNotificationStatus::published) {
    return false;
  }
  // Instants are compared as microseconds since the epoch, so the zone a DateTime is expressed in
  // plays no part. With start 1000 and end 2000, a notice shows at 1000 and at 1999 but not at
  // 2000.
  const std::int64_t at = now.microsecondsSinceEpoch();
  if (at < notification.displayStartAt.microsecondsSinceEpoch()) return false;
  // Without an end the notice stays active from its start for as long as its status allows.
  return !notification.displayEndAt || at < notification.displayEndAt->microsecondsSinceEpoch();
}

SystemNotificationState SystemNotificationState::fromActiveResponse(
    const ActiveSystemNotificationResponse& response, const std::vector<NotificationDelivery>& deliveries) {
  const DateTime now = response.serverTime.toUtc();
  SystemNotificationState state;
  state.serverTime = now;
  for (const SystemNotification& notification : response.notifications) {
    if (isSystemNotificationDisplayActive(notification, now)) state.globalNotifications.push_back(notification);
  }
  for (const NotificationDelivery& delivery : deliveries) {
    // The presence of the notice is tested before it is dereferenced. The loop that fills
    // activeNotifications relies on this and dereferences without a test of its own.
    if (isVisibleDelivery(delivery) && delivery.notification &&
        isSystemNotificationDisplayActive(*delivery.notification, now)) {
      state.userDeliveries.push_back(delivery);
    }
  }
  state.activeNotifications = state.globalNotifications;
  for (const NotificationDelivery& delivery : state.userDeliveries) {
    state.activeNotifications.push_back(*delivery.notification);
  }
  // Returns a pointer into state.globalNotifications, valid because that vector is not changed
  // again before the notice is copied into bannerNotification. Reply order decides between two of
  // one type; personal notices are not searched and so cannot set the status.
  const auto firstOfType = [&state](SystemNotificationType type) -> const SystemNotification* {
    for (const SystemNotification& notification : state.globalNotifications) {
      if (notification.type == type) return &notification;
    }
    return nullptr;
  };
  // A blocking notice outside its window is passed over, and a maintenance or announcement notice
  // can still decide. It is not added to activeNotifications here; it appears there if the reply
  // also lists it.
  if (response.blockingMaintenance && isSystemNotificationDisplayActive(*response.blockingMaintenance, now)) {
    state.appStatus = SystemNotificationAppStatus::blockingMaintenance;
    state.bannerNotification = response.blockingMaintenance;
    state.blockingNotification = response.blockingMaintenance;
  } else if (const SystemNotification* maintenance = firstOfType(SystemNotificationType::maintenance)) {
    state.appStatus = SystemNotificationAppStatus::maintenanceNotice;
    state.bannerNotification = *maintenance;
  } else if (const SystemNotification* announcement = firstOfType(SystemNotificationType::announcement)) {
    state.appStatus = SystemNotificationAppStatus::announcement;
    state.bannerNotification = *announcement;
  }
  return state;
}

SystemNotificationState SystemNotificationState::copyWith(bool loading) const {
  SystemNotificationState next = *this;
  next.isLoading = loading;
  next.errorMessage.reset();
  return next;
}

std::set<std::string> activeSystemNotificationIds(const SystemNotificationState& state) {
  std::set<std::string> ids;
  for (const SystemNotification& notification : state.activeNotifications) {
    // Notices without an id share the empty string and so count as one entry in the set.
    if (showsInNotificationDialog(notification)) ids.insert(notification.id.value_or(""));
  }
  return ids;
}

const NotificationDelivery* deliveryForNotification(const SystemNotificationState& state,
                                                    const std::string& notificationId) {
  for (const NotificationDelivery& delivery : state.userDeliveries) {
    // The pointer refers into the given state and must not outlive it. A notice with no id matches
    // no string, not even an empty one.
    if (delivery.notification && delivery.notification->id == notificationId) return &delivery;
  }
  return nullptr;
}

std::set<std::string> unreadSystemNotificationIds(const SystemNotificationState& state,
                                                  const std::set<std::string>& read,
                                                  const std::set<std::string>& dismissed) {
  std::set<std::string> unread;
  for (const SystemNotification& notification : state.activeNotifications) {
    if (!showsInNotificationDialog(notification)) continue;
    const std::string id = notification.id.value_or("");
    // The delivery's status outranks the device's sets: an id found in `read` is still unread here
    // while its delivery is not read. If a global notice has the same id, the delivery decides for
    // both copies.
    if (const NotificationDelivery* delivery = deliveryForNotification(state, id)) {
      if (delivery->status != NotificationDeliveryStatus::read) unread.insert(id);
    } else if (!read.contains(id) && !dismissed.contains(id)) {
      unread.insert(id);
    }
  }
  return unread;
}

std::vector<SystemNotification> visibleSystemDialogNotifications(const SystemNotificationState& state,
                                                                 const std::set<std::string>& dismissed) {
  std::vector<SystemNotification> list;
  for (const SystemNotification& notification : state.activeNotifications) {
    // Here the device's dismissals hide personal notices too, unlike in the unread count, where a
    // delivery's status alone decides.
    if (showsInNotificationDialog(notification) && !dismissed.contains(notification.id.value_or(""))) {
      list.push_back(notification);
    }
  }
  return list;
}

}  // namespace tessarel
