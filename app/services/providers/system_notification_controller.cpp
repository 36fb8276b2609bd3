/*
 * Keeps the list of active notifications up to date by polling the server and turning each JSON
 * reply into records. A refresh publishes a loading state, fetches through the signed-in client,
 * parses, and then replaces the whole state with either the new list or an error text. Free
 * functions parse the reply and decide which records the dialog shows. The controller's
 * cancellation token guards the raw controller pointer across awaits, and a poll id guards the
 * shared timer against a caller that no longer owns it.
 */
#include "app/services/providers/system_notification_controller.h"

#include <exception>

#include "app/services/api/system_notifications_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/json/json_reader.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

// The match is exact, so a missing severity, read as an empty string, gives unknown and not the
// struct's default of info.
SystemNotificationSeverity severityOf(const std::string& wire) {
  if (wire == "info") return SystemNotificationSeverity::info;
  if (wire == "warning") return SystemNotificationSeverity::warning;
  if (wire == "critical") return SystemNotificationSeverity::critical;
  return SystemNotificationSeverity::unknown;
}

}  // namespace

// Type and source are alternatives: a notification of type "update" with source "ticket_replied"
// shows because its source matches, though its type does not.
bool showsInNotificationDialog(const SystemNotification& notification) {
  if (notification.type == "announcement" || notification.type == "maintenance") return true;
  for (const char* source :
       {"ticket_created", "ticket_replied", "hub_task_created", "hub_task_updated", "blocking_question"}) {
    if (notification.source == source) return true;
  }
  return false;
}

std::set<std::string> activeSystemNotificationIds(const SystemNotificationState& state) {
  std::set<std::string> ids;
  for (const SystemNotification& notification : state.activeNotifications) {
    if (showsInNotificationDialog(notification)) ids.insert(notification.id);
  }
  return ids;
}

std::vector<SystemNotification> parseActiveSystemNotifications(const std::string& body) {
  return readActiveSystemNotifications(parseJson(body));
}

std::vector<SystemNotification> readActiveSystemNotifications(const Json& reply) {
  expectObject(reply, "active notifications");
  std::vector<SystemNotification> notifications;
  const Json* list = readArray(reply, "notifications");
  if (!list) return notifications;
  for (const Json& entry : *list) {
    expectObject(entry, "notification");
    SystemNotification notification;
    notification.id = readString(entry, "id").value_or("");
    notification.title = readString(entry, "title").value_or("");
    notification.type = readString(entry, "type").value_or("");
    notification.source = readString(entry, "source").value_or("");
    notification.severity = severityOf(readString(entry, "severity").value_or(""));
    // An entry without an id is dropped, since ids are what the dialog set is built from; its
    // other missing texts simply become empty.
    if (!notification.id.empty()) notifications.push_back(std::move(notification));
  }
  return notifications;
}

platform::Future<void> SystemNotificationController::refresh() { return runRefresh(ref(), this, scope_.token()); }

std::uint64_t SystemNotificationController::startPolling(std::function<bool()> due) {
  // The new id is taken before anything starts, so an earlier caller's id is already stale. If the
  // first start returned 1 and the second 2, stopPolling(1) compares 1 with 2 and leaves the timer
  // alone.
  const std::uint64_t id = ++pollId_;
  poll_.stop();
  platform::spawn(scope_, refresh());
  poll_.start(kPollInterval, [this, due = std::move(due)]() -> platform::Future<void> {
    // `due` gates the timed refreshes alone; the one spawned above runs without asking it. A false
    // answer skips this tick and leaves the poll running.
    if (!due()) return platform::Future<void>::ready();
    return refresh();
  });
  return id;
}

void SystemNotificationController::stopPolling(std::uint64_t id) {
  if (id == pollId_) poll_.stop();
}

platform::Future<void> SystemNotificationController::runRefresh(platform::Ref ref, SystemNotificationController* self,
                                                                platform::CancellationToken token) {
  // Starting from a copy of the current state keeps the previous list, and any previous error,
  // visible while loading.
  SystemNotificationState loading = self->state();
  loading.isLoading = true;
  self->setState(loading);
  std::exception_ptr failure;
  std::vector<SystemNotification> notifications;
  try {
    auto clientLoad = ref.future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<Json> reading = SystemNotificationsApi(client).getActive(token);
    const Json reply = co_await reading;
    notifications = readActiveSystemNotifications(reply);
  } catch (...) {
    failure = std::current_exception();
  }
  // This check must come before any further use of `self`, because the controller may have been
  // destroyed during the awaits. The token is held by value in the coroutine, so reading it does
  // not need the controller.
  if (token.isCancelled()) co_return;
  SystemNotificationState next;
  if (failure) {
    if (platform::isCancellation(failure)) co_return;
    const std::string text = errorText(failure);
    logWarning("System notification refresh failed: " + text);
    next.errorMessage = text;
  } else {
    next.activeNotifications = std::move(notifications);
  }
  self->setState(std::move(next));
}

const platform::NotifierProvider<SystemNotificationController> systemNotificationControllerProvider =
    platform::NotifierProvider<SystemNotificationController>("systemNotificationControllerProvider");

const platform::StateProvider<std::set<std::string>> systemNotificationReadControllerProvider =
    platform::StateProvider<std::set<std::string>>("systemNotificationReadControllerProvider",
                                                   [](platform::Ref&) { return std::set<std::string>(); });

}  // namespace tessarel
