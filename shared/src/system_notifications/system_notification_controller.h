#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/async/single_flight_poll.h"
#include "platform/prefs/preferences.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"
#include "shared/src/system_notifications/system_notification_state.h"

namespace tessarel {

// The notifications that apply now: the active notices, then the signed-in user's personal deliveries. Starts
// empty and fetches nothing until the shell refreshes. Main loop only; a refresh resumed after the container
// disposed the controller changes nothing.
class SystemNotificationController : public platform::Notifier<SystemNotificationState> {
 public:
  static constexpr platform::Clock::Duration kPollInterval{600'000};

  ~SystemNotificationController() override;

  [[nodiscard]] SystemNotificationState build() override { return {}; }

  // Refreshes now, then every 600 s while `due` says so. A later start takes the poll over; the id it returns stops
  // only its own poll, so a shell that goes after its successor started leaves the successor's running.
  [[nodiscard]] std::uint64_t startPolling(std::function<bool()> due);
  void stopPolling(std::uint64_t id);

  // Loading with the old lists, then the derived state; a failure of the active call is logged as "System
  // notification refresh failed: " + the error and leaves the empty state with the error's text. Never fails. One
  // refresh runs at a time: calls during it share one further refresh after it, so an older reply never overwrites
  // a newer one; the future completes when the refresh that covers the call has published.
  [[nodiscard]] platform::Future<void> refresh();

 private:
  // `self` is touched only while `token` is not cancelled: the controller's scope cancels it on destruction.
  [[nodiscard]] static platform::Future<void> runRefreshes(platform::Ref ref, SystemNotificationController* self,
                                                           platform::CancellationToken token);

  platform::SingleFlightPoll poll_;
  std::uint64_t pollId_ = 0;
  bool refreshing_ = false;
  platform::Future<void> running_;
  std::optional<platform::Completer<void>> pending_;
  platform::CancellationScope scope_;
};

// A set of notification ids kept on the device under one preferences key, written whole and sorted. It only grows.
// Empty until the stored list is read; ids added meanwhile are kept beside it.
class SystemNotificationIdSet : public platform::Notifier<std::set<std::string>> {
 public:
  [[nodiscard]] std::set<std::string> build() override;

 protected:
  explicit SystemNotificationIdSet(std::string key) : key_(std::move(key)) {}
  // Publishes the grown set at once, then writes it.
  void add(const std::vector<std::string>& ids);

 private:
  [[nodiscard]] static platform::Future<void> load(SystemNotificationIdSet* self,
                                                   platform::Future<platform::Preferences> opening, std::string key,
                                                   platform::CancellationToken token);

  std::string key_;
  platform::CancellationScope scope_;
};

// The global notices the user opened, under "system_notification_read_ids".
class SystemNotificationReadController : public SystemNotificationIdSet {
 public:
  SystemNotificationReadController() : SystemNotificationIdSet("system_notification_read_ids") {}
  void markRead(const std::vector<std::string>& ids) { add(ids); }
};

// The global notices the user cleared, under "system_notification_dismissed_ids".
class SystemNotificationDismissController : public SystemNotificationIdSet {
 public:
  SystemNotificationDismissController() : SystemNotificationIdSet("system_notification_dismissed_ids") {}
  void dismissAll(const std::vector<std::string>& ids) { add(ids); }
};

extern const platform::NotifierProvider<SystemNotificationController> systemNotificationControllerProvider;
extern const platform::NotifierProvider<SystemNotificationReadController> systemNotificationReadControllerProvider;
extern const platform::NotifierProvider<SystemNotificationDismissController>
    systemNotificationDismissControllerProvider;
// Derived from the three above.
extern const platform::Provider<std::set<std::string>> unreadSystemNotificationIdsProvider;
extern const platform::Provider<int> unreadSystemNotificationCountProvider;
extern const platform::Provider<std::vector<SystemNotification>> visibleSystemDialogNotificationsProvider;

// Marks one notice read: a global one on the device, a personal one not yet read on the backend, then refreshes.
// Backend failures reach the caller.
[[nodiscard]] platform::Future<void> markSystemNotificationRead(platform::Ref ref, SystemNotification notification);
// Dismisses the active global notices on the device, then always asks the backend to dismiss the personal ones and
// refreshes. The local dismissal stays when the backend fails; the failure reaches the caller.
[[nodiscard]] platform::Future<void> clearAllSystemNotifications(platform::Ref ref);

}  // namespace tessarel
