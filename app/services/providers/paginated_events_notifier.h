#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/services/providers/pagination_state.h"
#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"

namespace tessarel {

class Event;

// One page of the claims list as shown; the events are shared with the kept list.
struct PaginatedEventsResult {
  std::vector<std::shared_ptr<Event>> events;
  PaginationState pagination;
  // A neighbouring page is being loaded over this one.
  bool isLoading = false;

  // The pagination is always kept.
  [[nodiscard]] PaginatedEventsResult copyWith(std::optional<std::vector<std::shared_ptr<Event>>> events = {},
                                               std::optional<bool> isLoading = {}) const;
};

// The claims list cut into pages of 20 on the client; page moves cost no request. Fails "Exception: User not
// authenticated" while nobody is signed in, and with the kept list's failure. Restarts at page 0 when first watched
// and when the signed-in user changes. The operations never throw.
class PaginatedEventsNotifier : public platform::AsyncNotifier<PaginatedEventsResult>,
                                public std::enable_shared_from_this<PaginatedEventsNotifier> {
 public:
  [[nodiscard]] platform::Future<PaginatedEventsResult> build() override;

  // Page 0 again, through loading; with `reload` the kept list is first fetched from the backend again.
  [[nodiscard]] platform::Future<void> refresh(bool reload = false);
  // Nothing unless a page is shown, none is loading and there is a next (previous) page.
  [[nodiscard]] platform::Future<void> loadNextPage();
  [[nodiscard]] platform::Future<void> loadPreviousPage();

 private:
  using Self = std::weak_ptr<PaginatedEventsNotifier>;

  [[nodiscard]] platform::Future<void> move(int step, bool allowed);
  [[nodiscard]] static platform::Future<PaginatedEventsResult> loadPage(platform::Ref ref, int page);
  [[nodiscard]] static platform::Future<void> refreshing(Self self, platform::Ref ref, bool reload);
  [[nodiscard]] static platform::Future<void> moving(Self self, platform::Ref ref, PaginatedEventsResult from,
                                                     int page);
};

extern const platform::AsyncNotifierProvider<PaginatedEventsNotifier> paginatedEventsProvider;

}  // namespace tessarel
