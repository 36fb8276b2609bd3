/*
 * Cuts the complete event list kept by allEventsControllerProvider into pages and publishes one of
 * them as its async state. build, refresh and the page moves all get their page from loadPage,
 * which waits for the kept list and slices it. The coroutines behind refresh and the moves hold
 * the notifier by weak pointer and publish through setIfAlive, so a result that comes too late is
 * dropped. The isLoading flag in the shown page is the lock that keeps two moves from overlapping.
 */
#include "app/services/providers/paginated_events_notifier.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/services/providers/all_events_controller.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/event.h"

namespace tessarel {
namespace {

using EventsPageValue = platform::AsyncValue<PaginatedEventsResult>;

// lock() covers a notifier that was destroyed and mounted() one that still exists but is disposed.
// The shared pointer keeps it alive during setState.
void setIfAlive(const std::weak_ptr<PaginatedEventsNotifier>& self, EventsPageValue next) {
  if (const auto notifier = self.lock(); notifier && notifier->mounted()) notifier->setState(std::move(next));
}

}  // namespace

// An empty optional keeps the old events, whereas an optional holding an empty vector clears them.
PaginatedEventsResult PaginatedEventsResult::copyWith(std::optional<std::vector<std::shared_ptr<Event>>> events,
                                                      std::optional<bool> isLoading) const {
  PaginatedEventsResult copy = *this;
  if (events) copy.events = std::move(*events);
  if (isLoading) copy.isLoading = *isLoading;
  return copy;
}

platform::Future<PaginatedEventsResult> PaginatedEventsNotifier::build() {
  // A change of user starts again at page 0.
  (void)ref().watch(signedInUserProvider);
  return loadPage(ref(), 0);
}

// The inner coroutine does the work, and the outer one logs its failure and throws the same
// exception on, so callers still see the original error.
platform::Future<PaginatedEventsResult> PaginatedEventsNotifier::loadPage(platform::Ref ref, int page) {
  platform::Future<PaginatedEventsResult> attempt = [](platform::Ref ref,
                                                       int page) -> platform::Future<PaginatedEventsResult> {
    if (!ref.read(signedInUserProvider)) throw std::runtime_error("Exception: User not authenticated");
    // Read, not watched: the kept list changing does not re-page by itself.
    auto loading = ref.future(allEventsControllerProvider);
    const std::vector<std::shared_ptr<Event>> all = co_await loading;
    // Both bounds are clamped so the iterators stay inside the list. With 45 events and pages of
    // 20, page 2 starts at 40 and receives at most 5; page 3 would start at 60, is clamped to 45
    // and receives none, giving an empty page instead of an overrun.
    const std::size_t from = std::min(all.size(), static_cast<std::size_t>(page) * PaginationState::kPageSize);
    const std::size_t received = std::min(all.size() - from, static_cast<std::size_t>(PaginationState::kRequestSize));
    PaginatedEventsResult result;
    const auto first = all.begin() + static_cast<std::ptrdiff_t>(from);
    result.events.assign(first, first + static_cast<std::ptrdiff_t>(PaginationState::keptOf(received)));
    // ofPage is given the received count, not the possibly smaller number of events kept for
    // showing.
    result.pagination = PaginationState::ofPage(page, received);
    logInfo("Paginated events provider: Loaded " + std::to_string(result.events.size()) + " events for page " +
            std::to_string(page));
    co_return result;
  }(std::move(ref), std::move(page));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  logError("Paginated events provider error: " + describeException(failure).text);
  std::rethrow_exception(failure);
}

platform::Future<void> PaginatedEventsNotifier::refresh(bool reload) {
  setState(EventsPageValue::loading());
  // Hands over a weak pointer, so a running refresh doesn't prolong the notifier's life.
  return refreshing(weak_from_this(), ref(), reload);
}

platform::Future<void> PaginatedEventsNotifier::refreshing(Self self, platform::Ref ref, bool reload) {
  platform::Future<void> attempt = [](Self self, platform::Ref ref, bool reload) -> platform::Future<void> {
    if (reload) {
      auto reloading = ref.container().refresh(allEventsControllerProvider);
      // Its failure is the page's, met again below.
      try {
        (void)co_await reloading;
      } catch (...) {
      }
    }
    auto loading = loadPage(ref, 0);
    PaginatedEventsResult page = co_await loading;
    setIfAlive(self, EventsPageValue::data(std::move(page)));
  }(self, std::move(ref), std::move(reload));
  // A cancellation publishes nothing, while another failure, such as nobody being signed in,
  // becomes the error state.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure && !platform::isCancellation(failure)) setIfAlive(self, EventsPageValue::error({failure, {}}));
}

platform::Future<void> PaginatedEventsNotifier::loadNextPage() {
  // value() gives null when the state holds no page, so the check for shown comes before the look
  // at its pagination.
  const PaginatedEventsResult* shown = state().value();
  return move(1, shown && shown->pagination.hasMore);
}

platform::Future<void> PaginatedEventsNotifier::loadPreviousPage() {
  const PaginatedEventsResult* shown = state().value();
  return move(-1, shown && shown->pagination.page > 0);
}

platform::Future<void> PaginatedEventsNotifier::move(int step, bool allowed) {
  const PaginatedEventsResult* shown = state().value();
  if (!allowed || !shown || shown->isLoading) return platform::Future<void>::ready();
  // Copied before setState, since shown points into the state that is about to be replaced. The
  // copy still has isLoading false and is what a failed move goes back to.
  const PaginatedEventsResult from = *shown;
  setState(EventsPageValue::data(from.copyWith({}, true)));
  // The target is counted from the copied page: from page 2, a step of -1 loads page 1.
  return moving(weak_from_this(), ref(), from, from.pagination.page + step);
}

platform::Future<void> PaginatedEventsNotifier::moving(Self self, platform::Ref ref, PaginatedEventsResult from,
                                                       int page) {
  auto loading = loadPage(ref, page);
  const std::exception_ptr failure = co_await platform::failureOf(loading);
  if (!failure) {
    setIfAlive(self, EventsPageValue::data(loading.get()));
    co_return;
  }
  // The page left behind is set again without its loading flag first and the error second, so the
  // error is the state that remains.
  setIfAlive(self, EventsPageValue::data(from.copyWith({}, false)));
  setIfAlive(self, EventsPageValue::error({failure, {}}));
}

// autoDispose lets the page position go once nobody watches, and noRetry leaves a failed load as
// an error until it is asked for again.
const platform::AsyncNotifierProvider<PaginatedEventsNotifier> paginatedEventsProvider =
    platform::AsyncNotifierProvider<PaginatedEventsNotifier>("paginatedEventsProvider").autoDispose().noRetry();

}  // namespace tessarel
