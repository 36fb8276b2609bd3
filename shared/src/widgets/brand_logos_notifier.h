#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/state_provider.h"
#include "shared/src/models/brand_logo.h"
#include "shared/src/services/brand_logos/brand_logo_service.h"

namespace tessarel {

// The brand-logo list as the views show it.
struct BrandLogosState {
  std::vector<BrandLogo> logos;
  // A create, crop or delete is under way; the views disable their actions meanwhile.
  bool isBusy = false;

  // The busy flag is always the one given, never carried over.
  [[nodiscard]] BrandLogosState copyWith(std::optional<std::vector<BrandLogo>> nextLogos, bool busy) const {
    return {nextLogos ? std::move(*nextLogos) : logos, busy};
  }
};

// The service the brand-logo list works through; the application sets it at start-up, tests set a scripted one.
extern const platform::StateProvider<std::shared_ptr<BrandLogoService>> brandLogoServiceProvider;

// The one place that loads the brand-logo list and applies uploads, crops and deletions to it. A mutation marks
// the list busy while it runs and applies its result, or restores the list and rethrows; while the list has no
// value (loading, failed) the backend is still called and the result returned, and the state is left alone.
class BrandLogosNotifier : public platform::AsyncNotifier<BrandLogosState>,
                           public std::enable_shared_from_this<BrandLogosNotifier> {
 public:
  [[nodiscard]] platform::Future<BrandLogosState> build() override;

  // The new logo goes first. `cancellation` is the caller's: a view that goes stops its own request.
  [[nodiscard]] platform::Future<BrandLogo> createBrandLogo(std::string imageId, std::string name,
                                                            platform::CancellationToken cancellation = {});
  // Every entry with the id is replaced in place.
  [[nodiscard]] platform::Future<BrandLogo> cropBrandLogo(CropRect rect, std::string logoId,
                                                          platform::CancellationToken cancellation = {});
  // Every entry with the id goes.
  [[nodiscard]] platform::Future<void> deleteBrandLogo(std::string logoId);

 private:
  [[nodiscard]] std::shared_ptr<BrandLogoService> service();
  [[nodiscard]] const BrandLogosState* currentValue() const;
  void publish(std::optional<std::vector<BrandLogo>> logos, bool busy);
};

// Disposed when no view watches it, so the list is fetched again by the next view that does.
extern const platform::AsyncNotifierProvider<BrandLogosNotifier> brandLogosProvider;

}  // namespace tessarel
