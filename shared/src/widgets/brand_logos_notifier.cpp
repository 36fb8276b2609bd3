/*
 * Keeps the brand-logo list in step with the backend: build() loads it, and each mutation calls
 * the service and then edits the list at hand instead of fetching it again. The mutations share
 * one order of steps: take the service, publish busy, await the call, read the state anew, publish
 * the result. A failed call clears the busy flag and goes on to the caller.
 */
#include "shared/src/widgets/brand_logos_notifier.h"

#include <algorithm>
#include <utility>

#include "platform/state/state_error.h"

namespace tessarel {

std::shared_ptr<BrandLogoService> BrandLogosNotifier::service() {
  std::shared_ptr<BrandLogoService> found = ref().read(brandLogoServiceProvider);
  // The provider starts out with a null pointer, so this throws until a service has been set.
  if (!found) throw platform::StateError("No brand-logo service is set in brandLogoServiceProvider");
  return found;
}

// mounted() is asked first, so the state is not read once the notifier has been disposed.
const BrandLogosState* BrandLogosNotifier::currentValue() const { return mounted() ? state().value() : nullptr; }

// `logos` without a value keeps the present list and changes only the flag.
void BrandLogosNotifier::publish(std::optional<std::vector<BrandLogo>> logos, bool busy) {
  if (const BrandLogosState* current = currentValue()) {
    setState(platform::AsyncValue<BrandLogosState>::data(current->copyWith(std::move(logos), busy)));
  }
}

platform::Future<BrandLogosState> BrandLogosNotifier::build() {
  std::shared_ptr<BrandLogoService> logos = service();
  platform::Future<std::vector<BrandLogo>> listing = logos->list();
  std::vector<BrandLogo> listed = co_await listing;
  co_return BrandLogosState{std::move(listed), false};
}

// Each mutation holds the notifier while it waits: the provider may be disposed meanwhile, and then publish()
// finds no state and sets nothing.

platform::Future<BrandLogo> BrandLogosNotifier::createBrandLogo(std::string imageId, std::string name,
                                                                platform::CancellationToken cancellation) {
  const auto self = shared_from_this();
  // Taken before the list is marked busy: with no service set this throws outside the try block,
  // and the flag is never raised.
  std::shared_ptr<BrandLogoService> logos = service();
  publish(std::nullopt, true);
  try {
    platform::Future<BrandLogo> creating = logos->create(std::move(imageId), std::move(name), std::move(cancellation));
    BrandLogo created = co_await creating;
    // The state is read after the wait, since the list may have changed or gone meanwhile. With B
    // and C listed, a created A gives A, B, C.
    if (const BrandLogosState* current = currentValue()) {
      std::vector<BrandLogo> next{created};
      next.insert(next.end(), current->logos.begin(), current->logos.end());
      publish(std::move(next), false);
    }
    co_return created;
  } catch (...) {
    self->publish(std::nullopt, false);
    throw;
  }
}

platform::Future<BrandLogo> BrandLogosNotifier::cropBrandLogo(CropRect rect, std::string logoId,
                                                              platform::CancellationToken cancellation) {
  const auto self = shared_from_this();
  std::shared_ptr<BrandLogoService> logos = service();
  publish(std::nullopt, true);
  try {
    // `logoId` is passed without a move because the replacement below still needs it after the
    // wait.
    platform::Future<BrandLogo> cropping = logos->crop(rect, logoId, std::move(cancellation));
    BrandLogo cropped = co_await cropping;
    if (const BrandLogosState* current = currentValue()) {
      std::vector<BrandLogo> next = current->logos;
      // Entries are matched by the id asked for, not by the one in the result.
      std::replace_if(
          next.begin(), next.end(), [&logoId](const BrandLogo& logo) { return logo.id == logoId; }, cropped);
      publish(std::move(next), false);
    }
    co_return cropped;
  } catch (...) {
    self->publish(std::nullopt, false);
    throw;
  }
}

platform::Future<void> BrandLogosNotifier::deleteBrandLogo(std::string logoId) {
  const auto self = shared_from_this();
  std::shared_ptr<BrandLogoService> logos = service();
  publish(std::nullopt, true);
  try {
    platform::Future<void> deleting = logos->remove(logoId);
    co_await deleting;
    if (const BrandLogosState* current = currentValue()) {
      std::vector<BrandLogo> next = current->logos;
      // When no entry has the id the list stays as it is, but publishing it still clears the busy
      // flag.
      std::erase_if(next, [&logoId](const BrandLogo& logo) { return logo.id == logoId; });
      publish(std::move(next), false);
    }
  } catch (...) {
    self->publish(std::nullopt, false);
    throw;
  }
}

const platform::StateProvider<std::shared_ptr<BrandLogoService>> brandLogoServiceProvider =
    platform::StateProvider<std::shared_ptr<BrandLogoService>>(
        "brandLogoServiceProvider", [](platform::Ref&) { return std::shared_ptr<BrandLogoService>(); });

const platform::AsyncNotifierProvider<BrandLogosNotifier> brandLogosProvider =
    platform::AsyncNotifierProvider<BrandLogosNotifier>("brandLogosProvider").autoDispose();

}  // namespace tessarel
