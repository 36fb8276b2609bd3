/*
 * Serves a list one page at a time: building or refreshing starts at page 0, and the two move
 * calls step from the page on show. Every fetch goes through loadPage, which asks for one item
 * more than a page holds and turns failures into one kind of load error. A move first marks the
 * shown page busy, and that mark is what turns away a second press. The coroutines behind refresh
 * and the moves hold the notifier weakly and lock it again after each wait, so a late result has
 * nowhere to land once it is gone.
 */
#include "app/services/providers/paginated_properties_notifier.h"

#include <exception>
#include <utility>

#include "app/services/providers/properties_notifier.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {
using platform::Future;
using PropertiesPageValue = platform::AsyncValue<PaginatedPropertiesResult>;

Future<PaginatedPropertiesResult> PaginatedPropertiesNotifier::build() {
  (void)ref().watch(signedInUserProvider);
  // A write of a property sends the pages back to the first.
  platform::rebuildOnChange(ref(), record_kinds::property);
  return loadPage(ref(), 0);
}

Future<PaginatedPropertiesResult> PaginatedPropertiesNotifier::loadPage(platform::Ref ref, int page) {
  // Signed out, the answer is the default record with page 0, whatever page was asked for.
  if (!ref.read(signedInUserProvider)) co_return PaginatedPropertiesResult{};
  // The lambda captures nothing and takes all it needs as parameters: those are kept in the
  // coroutine's frame, while captures would go with the temporary lambda at the first wait.
  Future<PaginatedPropertiesResult> attempt = [](platform::Ref ref, int page) -> Future<PaginatedPropertiesResult> {
    const PaginationState asked{page, PaginationState::kPageSize, false, 0};
    // Page 2 asks for 21 items from offset 40; items 40 to 59 are shown and item 60 only proves
    // there is a page 3.
    Future<PropertyList> listing =
        PropertiesNotifier::loadProperties(ref, PaginationState::kRequestSize, asked.offset());
    PropertyList received = co_await listing;
    PaginatedPropertiesResult result;
    // Must count before the resize below: 21 received gives hasMore, but the 20 left after
    // trimming would read as the last page.
    result.pagination = PaginationState::ofPage(page, received.size());
    received.resize(PaginationState::keptOf(received.size()));
    result.properties = std::move(received);
    co_return result;
  }(std::move(ref), std::move(page));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  throw propertyLoadFailure(failure, kPaginatedPropertiesLoadFailedLog);
}

Future<void> PaginatedPropertiesNotifier::refresh() {
  setState(state().asLoading());
  return refreshing(weak_from_this(), ref());
}

Future<void> PaginatedPropertiesNotifier::refreshing(Self self, platform::Ref ref) {
  Future<void> attempt = [](Self self, platform::Ref ref) -> Future<void> {
    Future<PaginatedPropertiesResult> loading = loadPage(ref, 0);
    PaginatedPropertiesResult page = co_await loading;
    if (const auto notifier = self.lock()) notifier->setState(PropertiesPageValue::data(std::move(page)));
  }(self, std::move(ref));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // A cancelled refresh ends quietly and leaves the state as it stands; other failures become the
  // error state, so the caller's future does not fail.
  if (!failure || platform::isCancellation(failure)) co_return;
  if (const auto notifier = self.lock()) notifier->setState(notifier->state().asError({failure, {}}));
}

Future<void> PaginatedPropertiesNotifier::loadNextPage() { return moveBy(1); }

Future<void> PaginatedPropertiesNotifier::loadPreviousPage() { return moveBy(-1); }

Future<void> PaginatedPropertiesNotifier::moveBy(int step) {
  const PaginatedPropertiesResult* shown = state().value();
  if (!shown || shown->isLoading) return Future<void>::ready();
  if (step > 0 ? !shown->pagination.hasMore : shown->pagination.page <= 0) return Future<void>::ready();
  // A copy, since `shown` points into the state that the next line replaces; it is also what a
  // failed move puts back.
  const PaginatedPropertiesResult from = *shown;
  setState(PropertiesPageValue::data(from.copyWith(true)));
  return moving(weak_from_this(), ref(), from, from.pagination.page + step);
}

Future<void> PaginatedPropertiesNotifier::moving(Self self, platform::Ref ref, PaginatedPropertiesResult from,
                                                 int page) {
  Future<void> attempt = [](Self self, platform::Ref ref, int page) -> Future<void> {
    Future<PaginatedPropertiesResult> loading = loadPage(ref, page);
    PaginatedPropertiesResult next = co_await loading;
    if (const auto notifier = self.lock()) notifier->setState(PropertiesPageValue::data(std::move(next)));
  }(self, std::move(ref), page);
  // Cancellation is returned here too, so that the busy mark comes off before it is rethrown;
  // otherwise moveBy would refuse every later press.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (const auto notifier = self.lock()) notifier->setState(PropertiesPageValue::data(from.copyWith(false)));
  std::rethrow_exception(failure);
}

const platform::AsyncNotifierProvider<PaginatedPropertiesNotifier> paginatedPropertiesProvider =
    platform::AsyncNotifierProvider<PaginatedPropertiesNotifier>("paginatedPropertiesProvider").autoDispose();

}  // namespace tessarel
