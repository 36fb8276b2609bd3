/*
 * Offers the full events list only to a signed-in user. It watches the user and then the list
 * controller, so a change of either runs the load again. A failure is logged and then rethrown,
 * which lets watchers of the provider see the error.
 */
#include "app/services/providers/claim_events_provider.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "app/services/providers/all_events_controller.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/event.h"

namespace tessarel {

platform::Future<std::vector<std::shared_ptr<Event>>> loadSignedInEvents(platform::Ref ref) {
  platform::Future<std::vector<std::shared_ptr<Event>>> attempt =
      [](platform::Ref ref) -> platform::Future<std::vector<std::shared_ptr<Event>>> {
    // This comes before the list is watched, so without a user the list is not requested from
    // here. The throw lands in the attempt's future and takes the same logging path as a failed
    // list load.
    if (!ref.watch(signedInUserProvider)) throw std::runtime_error("Exception: User not authenticated");
    auto loading = ref.watchFuture(allEventsControllerProvider);
    std::vector<std::shared_ptr<Event>> events = co_await loading;
    logInfo("Events provider: Loaded " + std::to_string(events.size()) + " events");
    co_return events;
  }(std::move(ref));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  logError("Events provider error: " + describeException(failure).text);
  // Rethrown unchanged, so watchers get the original exception rather than the logged text.
  std::rethrow_exception(failure);
}

const platform::FutureProvider<std::vector<std::shared_ptr<Event>>> eventsProvider =
    platform::FutureProvider<std::vector<std::shared_ptr<Event>>>(
        "eventsProvider", [](platform::Ref& ref) { return loadSignedInEvents(ref); })
        .autoDispose()
        .noRetry();

}  // namespace tessarel
