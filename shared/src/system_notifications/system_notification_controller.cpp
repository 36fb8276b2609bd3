/*
 * Keeps the system notices in step with the backend and remembers on the device which global ones
 * were read or dismissed. A refresh fetches the active notices, then the personal deliveries, and
 * publishes both as one state; calls that arrive while it runs share one completer for the next
 * round. Read and dismissed ids live in two growing sets, each saved under its own preferences
 * key. The derived providers watch that state and those sets, so a local change shows without a
 * request, while a change to a personal delivery goes to the backend and shows after the refresh
 * that follows.
 */
#include "shared/src/system_notifications/system_notification_controller.h"

#include <exception>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/prefs/preferences.h"
#include "platform/state/provider_container.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/system_notifications/system_notification_service.h"

namespace tessarel {
namespace {

// Both arguments are taken by value: the coroutine outlives the statement that calls it, and
// references would dangle after the first wait.
platform::Future<void> writeIdSet(std::string key, std::vector<std::string> ids) {
  platform::Future<platform::Preferences> opening = platform::Preferences::open();
  platform::Preferences preferences = co_await opening;
  platform::Future<void> writing = preferences.setStringList(std::move(key), std::move(ids));
  co_await writing;
}

struct FetchedSystemNotifications {
  ActiveSystemNotificationResponse active;
  std::vector<NotificationDelivery> deliveries;
};

platform::Future<FetchedSystemNotifications> fetchSystemNotifications(platform::Ref ref,
                                                                      platform::CancellationToken token) {
  const SystemNotificationService service(ref);
  platform::Future<ActiveSystemNotificationResponse> fetchingActive = service.fetchActive(token);
  ActiveSystemNotificationResponse active = co_await fetchingActive;
  platform::Future<std::vector<NotificationDelivery>> fetchingMine = service.fetchMineOrEmpty(token);
  std::vector<NotificationDelivery> deliveries = co_await fetchingMine;
  co_return FetchedSystemNotifications{std::move(active), std::move(deliveries)};
}

}  // namespace

// Answers callers still waiting for a round that will not start. Those whose round is already
// running are answered by runRefreshes once it sees the cancelled token.
SystemNotificationController::~SystemNotificationController() {
  if (pending_) pending_->complete();
}

platform::Future<void> SystemNotificationController::refresh() {
  if (refreshing_) {
    // Of three calls in a row, the first runs, and the second and third share one further round.
    if (!pending_) pending_.emplace();
    return pending_->future();
  }
  // Set before the coroutine starts, since its first step publishes a state: a listener that asks
  // for a refresh then must queue, not start a second run.
  refreshing_ = true;
  return runRefreshes(ref(), this, scope_.token());
}

// The first refresh does not ask `due`; only the ticks do. Ids rise by one from 1, so after two
// starts stopPolling(1) finds pollId_ at 2 and does nothing.
std::uint64_t SystemNotificationController::startPolling(std::function<bool()> due) {
  const std::uint64_t id = ++pollId_;
  poll_.stop();
  platform::spawn(scope_, refresh());
  poll_.start(kPollInterval, [this, due = std::move(due)]() -> platform::Future<void> {
    if (!due()) return platform::Future<void>::ready();
    return refresh();
  });
  return id;
}

void SystemNotificationController::stopPolling(std::uint64_t id) {
  if (id == pollId_) poll_.stop();
}

platform::Future<void> SystemNotificationController::runRefreshes(platform::Ref ref, SystemNotificationController* self,
                                                                  platform::CancellationToken token) {
  // The completer of the callers this round answers. The first round has none, as its caller holds
  // the coroutine's own future.
  std::optional<platform::Completer<void>> covered;
  for (;;) {
    self->setState(self->state().copyWith(true));
    platform::Future<FetchedSystemNotifications> fetching = fetchSystemNotifications(ref, token);
    // The failure comes back as a value instead of being raised, so the round goes on to complete
    // `covered` in either case.
    const std::exception_ptr failure = co_await platform::failureOf(fetching, platform::Cancellation::returned);
    // Tested first after the wait, because `self` may be destroyed by now; this branch uses only
    // what the coroutine's own frame holds.
    if (token.isCancelled()) {
      if (covered) covered->complete();
      co_return;
    }
    if (!failure) {
      const FetchedSystemNotifications& fetched = fetching.get();
      self->setState(SystemNotificationState::fromActiveResponse(fetched.active, fetched.deliveries));
    } else if (!platform::isCancellation(failure)) {
      const std::string text = errorText(failure);
      logWarning("System notification refresh failed: " + text);
      SystemNotificationState empty;
      empty.errorMessage = text;
      self->setState(std::move(empty));
    }
    // Completed after the state is set, so a waiter that resumes reads its own round's result.
    // refreshing_ is still true, so a refresh requested at this point is queued in pending_.
    if (covered) covered->complete();
    if (!self->pending_) break;
    covered = std::move(self->pending_);
    // Moving from an optional leaves it engaged. Without the reset, later callers would share the
    // moved-from completer and the loop would not end.
    self->pending_.reset();
  }
  self->refreshing_ = false;
}

std::set<std::string> SystemNotificationIdSet::build() {
  platform::Future<platform::Preferences> opening = platform::Preferences::open();
  // Preferences already open give the stored set at once: the state is not built yet, so it is the build's value
  // (a session begun anew, after a sign-out, finds them open).
  if (opening.isReady() && !opening.hasError()) {
    const std::vector<std::string> stored = opening.get().getStringList(key_).value_or(std::vector<std::string>());
    return {stored.begin(), stored.end()};
  }
  platform::spawn(scope_, load(this, std::move(opening), key_, scope_.token()));
  return {};
}

platform::Future<void> SystemNotificationIdSet::load(SystemNotificationIdSet* self,
                                                     platform::Future<platform::Preferences> opening, std::string key,
                                                     platform::CancellationToken token) {
  const platform::Preferences preferences = co_await opening;
  const std::vector<std::string> stored = preferences.getStringList(key).value_or(std::vector<std::string>());
  // The token is tested first: once it is cancelled, `self` may not even be asked whether it is
  // mounted.
  if (token.isCancelled() || !self->mounted()) co_return;
  // Merges into the state of this moment: with n1 stored and n2 added during the wait, the set
  // becomes n1 and n2.
  std::set<std::string> next = self->state();
  next.insert(stored.begin(), stored.end());
  self->setState(std::move(next));
}

// Empty ids are dropped and known ones merge. With n1 and n3 held, adding n2, an empty id and n1
// publishes n1, n2, n3.
void SystemNotificationIdSet::add(const std::vector<std::string>& ids) {
  std::set<std::string> next = state();
  for (const std::string& id : ids) {
    if (!id.empty()) next.insert(id);
  }
  setState(next);
  platform::spawn(scope_, writeIdSet(key_, std::vector<std::string>(next.begin(), next.end())));
}

platform::Future<void> markSystemNotificationRead(platform::Ref ref, SystemNotification notification) {
  platform::ProviderContainer& container = ref.container();
  // Points into the controller's state, which a refresh replaces, so its last use is the request's
  // argument, before the first wait.
  const NotificationDelivery* delivery =
      deliveryForNotification(container.read(systemNotificationControllerProvider), notification.id.value_or(""));
  // Without a delivery the notice is global. Its id goes to the local set, and no refresh is
  // needed because the unread provider watches that set.
  if (!delivery) {
    container.notifier(systemNotificationReadControllerProvider).markRead({notification.id.value_or("")});
    co_return;
  }
  if (delivery->status == NotificationDeliveryStatus::read) co_return;
  platform::Future<void> marking = SystemNotificationService(ref).markDeliveryRead(delivery->id.value_or(""));
  co_await marking;
  platform::Future<void> refreshing = ref.container().notifier(systemNotificationControllerProvider).refresh();
  co_await refreshing;
}

platform::Future<void> clearAllSystemNotifications(platform::Ref ref) {
  platform::ProviderContainer& container = ref.container();
  const SystemNotificationState& state = container.read(systemNotificationControllerProvider);
  // Ids with a personal delivery stay out of the local set, which never drops an id again. With
  // n1, n2 and n3 active and a delivery for n2, only n1 and n3 are dismissed there.
  std::set<std::string> personal;
  for (const NotificationDelivery& delivery : state.userDeliveries)
    personal.insert(delivery.notification->id.value_or(""));
  std::vector<std::string> global;
  for (const std::string& id : activeSystemNotificationIds(state)) {
    if (!personal.contains(id)) global.push_back(id);
  }
  if (!global.empty()) container.notifier(systemNotificationDismissControllerProvider).dismissAll(global);
  platform::Future<void> dismissing = SystemNotificationService(ref).dismissAllDeliveries();
  co_await dismissing;
  platform::Future<void> refreshing = ref.container().notifier(systemNotificationControllerProvider).refresh();
  co_await refreshing;
}

const platform::NotifierProvider<SystemNotificationController> systemNotificationControllerProvider =
    platform::NotifierProvider<SystemNotificationController>("systemNotificationControllerProvider");

const platform::NotifierProvider<SystemNotificationReadController> systemNotificationReadControllerProvider =
    platform::NotifierProvider<SystemNotificationReadController>("systemNotificationReadControllerProvider");

const platform::NotifierProvider<SystemNotificationDismissController> systemNotificationDismissControllerProvider =
    platform::NotifierProvider<SystemNotificationDismissController>("systemNotificationDismissControllerProvider");

const platform::Provider<std::set<std::string>> unreadSystemNotificationIdsProvider =
    platform::Provider<std::set<std::string>>("unreadSystemNotificationIdsProvider", [](platform::Ref& ref) {
      return unreadSystemNotificationIds(ref.watch(systemNotificationControllerProvider),
                                         ref.watch(systemNotificationReadControllerProvider),
                                         ref.watch(systemNotificationDismissControllerProvider));
    });

const platform::Provider<int> unreadSystemNotificationCountProvider = platform::Provider<int>(
    "unreadSystemNotificationCountProvider",
    [](platform::Ref& ref) { return static_cast<int>(ref.watch(unreadSystemNotificationIdsProvider).size()); });

// The read set is not watched: marking a global notice read does not recompute this list, while
// dismissing one does.
const platform::Provider<std::vector<SystemNotification>> visibleSystemDialogNotificationsProvider =
    platform::Provider<std::vector<SystemNotification>>(
        "visibleSystemDialogNotificationsProvider", [](platform::Ref& ref) {
          return visibleSystemDialogNotifications(ref.watch(systemNotificationControllerProvider),
                                                  ref.watch(systemNotificationDismissControllerProvider));
        });

}  // namespace tessarel
