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
#include "platform/json/json_reader.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/state_provider.h"

namespace tessarel {

enum class SystemNotificationSeverity { info, warning, critical, unknown };

// What the shell and the drawer read of an active notification.
struct SystemNotification {
  std::string id;
  std::string title;
  std::string type;
  std::string source;
  SystemNotificationSeverity severity = SystemNotificationSeverity::info;
};

// Announcements, maintenance notices and the ticket, hub-task and blocking-question notices.
[[nodiscard]] bool showsInNotificationDialog(const SystemNotification& notification);

struct SystemNotificationState {
  bool isLoading = false;
  std::vector<SystemNotification> activeNotifications;
  std::optional<std::string> errorMessage;
};

// The ids of the state's active notifications that show in the notification dialog.
[[nodiscard]] std::set<std::string> activeSystemNotificationIds(const SystemNotificationState& state);

// The active notifications, fetched from GET "/go-api/notifications/active" on the signed-in user's client.
// Main loop only; a refresh resumed after the container disposed the controller changes nothing.
class SystemNotificationController : public platform::Notifier<SystemNotificationState> {
 public:
  static constexpr platform::Clock::Duration kPollInterval{600'000};

  [[nodiscard]] SystemNotificationState build() override { return {}; }

  // Refreshes now, then every 600 s while `due` says so. A later start takes the poll over; the id it returns stops
  // only its own poll, so a shell that goes after its successor started leaves the successor's running.
  [[nodiscard]] std::uint64_t startPolling(std::function<bool()> due);
  void stopPolling(std::uint64_t id);

  // Loading, then the fetched list; a failure is logged as "System notification refresh failed: " + the error and
  // leaves an empty list with the error's text. Never fails.
  [[nodiscard]] platform::Future<void> refresh();

 private:
  // `self` is touched only while `token` is not cancelled: the controller's scope cancels it on destruction.
  [[nodiscard]] static platform::Future<void> runRefresh(platform::Ref ref, SystemNotificationController* self,
                                                         platform::CancellationToken token);

  platform::SingleFlightPoll poll_;
  std::uint64_t pollId_ = 0;
  platform::CancellationScope scope_;
};

// The notifications list's reader: the active notifications of one reply body ({"notifications": [...]}).
[[nodiscard]] std::vector<SystemNotification> parseActiveSystemNotifications(const std::string& body);
// The same, of the reply object as the client decoded it.
[[nodiscard]] std::vector<SystemNotification> readActiveSystemNotifications(const Json& reply);

extern const platform::NotifierProvider<SystemNotificationController> systemNotificationControllerProvider;

// The ids of the notifications the user has read; empty until the notification subsystem loads them.
extern const platform::StateProvider<std::set<std::string>> systemNotificationReadControllerProvider;

}  // namespace tessarel
