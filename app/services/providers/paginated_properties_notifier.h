#pragma once

#include <memory>
#include <vector>

#include "app/services/providers/pagination_state.h"
#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"

namespace tessarel {

class Property;

inline constexpr const char* kPaginatedPropertiesLoadFailedLog = "❌ Error loading paginated properties: ";

// One page of the signed-in user's properties as shown; `isLoading` while a neighbouring page loads over it.
struct PaginatedPropertiesResult {
  std::vector<std::shared_ptr<Property>> properties;
  PaginationState pagination;
  bool isLoading = false;

  [[nodiscard]] PaginatedPropertiesResult copyWith(bool loading) const {
    PaginatedPropertiesResult copy = *this;
    copy.isLoading = loading;
    return copy;
  }
};

// The signed-in user's properties 20 at a time, page 0 first; signed out an empty page 0 and nothing sent. A failed
// load is logged, recorded and an ApiError "Failed to load properties: <text>" ("PROPERTY_LOAD_ERROR"). Main loop
// only; a page that arrives after disposal is dropped.
class PaginatedPropertiesNotifier : public platform::AsyncNotifier<PaginatedPropertiesResult>,
                                    public std::enable_shared_from_this<PaginatedPropertiesNotifier> {
 public:
  [[nodiscard]] platform::Future<PaginatedPropertiesResult> build() override;
  // Loading, then page 0 or the error. Never fails.
  [[nodiscard]] platform::Future<void> refresh();
  // The page after the shown one, the shown one marked busy meanwhile. Nothing without a page, without a further
  // page or while one loads; a failure puts the shown page back and is rethrown.
  [[nodiscard]] platform::Future<void> loadNextPage();
  // As loadNextPage, towards page 0; nothing on page 0.
  [[nodiscard]] platform::Future<void> loadPreviousPage();

  // Page `page` as the backend lists it.
  [[nodiscard]] static platform::Future<PaginatedPropertiesResult> loadPage(platform::Ref ref, int page);

 private:
  using Self = std::weak_ptr<PaginatedPropertiesNotifier>;

  [[nodiscard]] platform::Future<void> moveBy(int step);
  [[nodiscard]] static platform::Future<void> refreshing(Self self, platform::Ref ref);
  [[nodiscard]] static platform::Future<void> moving(Self self, platform::Ref ref, PaginatedPropertiesResult from,
                                                     int page);
};

extern const platform::AsyncNotifierProvider<PaginatedPropertiesNotifier> paginatedPropertiesProvider;

}  // namespace tessarel
