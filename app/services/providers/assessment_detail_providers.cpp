/*
 * Supplies an assessment's line items, its damage items grouped by place, and the images API
 * through providers. The line items are delegated to the detail controller, while the damage items
 * are fetched image by image from the list that controller holds. The family providers are keyed
 * by assessment id, so each assessment has its own result. Two integer providers serve as change
 * signals: the notify functions raise them, and the number itself carries no data.
 */
#include "app/services/providers/assessment_detail_providers.h"

#include <exception>

#include "app/services/api/assessment_images_api.h"
#include "app/services/api/damage_items_api.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

// The key an image's damage items are grouped under.
std::string groupKey(const AssessmentImage& image) {
  // A location that is not blank wins and is trimmed, so " Kitchen " and "Kitchen" fall into one
  // group. A blank one falls through to the name, then the description, then the id. The trimmed
  // view points into the image's text, so it is copied before being returned.
  if (image.location) {
    const std::string_view location = trimText(*image.location);
    if (!location.empty()) return std::string(location);
  }
  if (image.name) return *image.name;
  if (image.description) return *image.description;
  return image.id.value_or("");
}

}  // namespace

void notifyMeasurementsChanged(const platform::Ref& ref) {
  // Only the change matters: going from 0 to 1 tells whoever watches the counter that measurements
  // are different now.
  ref.container().notifier(measurementVersionProvider).update([](int& version) { ++version; });
}

void notifyDamageItemsChanged(const platform::Ref& ref) {
  ref.container().notifier(damageItemsVersionProvider).update([](int& version) { ++version; });
}

// Goes through the notifier and does not watch the controller's state here.
platform::Future<std::vector<std::shared_ptr<LineItem>>> loadAllAssessmentLineItems(platform::Ref ref,
                                                                                    const std::string& assessmentId) {
  return ref.container().notifier(assessmentDetailControllerProvider(assessmentId)).getAllLineItems();
}

// Asks for each image's items in turn, one request at a time. The id is taken by value because the
// coroutine uses it after suspending.
platform::Future<DamageItemsByGroup> loadAllAssessmentDamageItems(platform::Ref ref, std::string assessmentId) {
  // Copied before the first await, so a state change during the requests cannot disturb the loop.
  const std::vector<std::shared_ptr<AssessmentImage>> images =
      ref.watch(assessmentDetailControllerProvider(assessmentId)).images;
  auto clientLoad = ref.future(httpClientProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  DamageItemsByGroup groups;
  for (const auto& image : images) {
    // The try sits inside the loop, so one image's failure costs only that image's items and the
    // rest still load.
    try {
      platform::Future<std::vector<std::shared_ptr<DamageItem>>> listing =
          DamageItemsApi(client).listAssessmentDamageItems(assessmentId, image->id.value_or(""));
      const std::vector<std::shared_ptr<DamageItem>> items = co_await listing;
      // Skipping here, before groups is indexed, keeps out groups without items.
      if (items.empty()) continue;
      // Images of one location make one group: a later image adds its items rather than replacing the earlier's.
      auto& group = groups[groupKey(*image)];
      group.insert(group.end(), items.begin(), items.end());
    } catch (...) {
      // A cancellation must end the whole load, so it is rethrown instead of being logged as one
      // image's failure.
      if (platform::AsyncError{std::current_exception(), {}}.isCancellation()) throw;
      logError("Error fetching damage items for image " + image->id.value_or("") + ": " +
               describeException(std::current_exception()).text);
    }
  }
  co_return groups;
}

// Watches the client, so the API object is rebuilt around a new client when that provider changes.
platform::Future<std::shared_ptr<AssessmentImagesApi>> loadAssessmentImagesApi(platform::Ref ref) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  co_return std::make_shared<AssessmentImagesApi>(std::move(client));
}

const platform::StateProvider<int> measurementVersionProvider =
    platform::StateProvider<int>("measurementVersionProvider", [](platform::Ref&) { return 0; });

const platform::StateProvider<int> damageItemsVersionProvider =
    platform::StateProvider<int>("damageItemsVersionProvider", [](platform::Ref&) { return 0; });

const platform::FutureProviderFamily<std::vector<std::shared_ptr<LineItem>>, std::string>
    allAssessmentLineItemsProvider =
        platform::FutureProviderFamily<std::vector<std::shared_ptr<LineItem>>, std::string>(
            "allAssessmentLineItemsProvider",
            [](platform::Ref& ref, const std::string& id) { return loadAllAssessmentLineItems(ref, id); });

const platform::FutureProviderFamily<DamageItemsByGroup, std::string> allAssessmentDamageItemsProvider =
    platform::FutureProviderFamily<DamageItemsByGroup, std::string>(
        "allAssessmentDamageItemsProvider",
        [](platform::Ref& ref, const std::string& id) { return loadAllAssessmentDamageItems(ref, id); });

const platform::FutureProvider<std::shared_ptr<AssessmentImagesApi>> assessmentImagesApiProvider =
    platform::FutureProvider<std::shared_ptr<AssessmentImagesApi>>(
        "assessmentImagesApiProvider", [](platform::Ref& ref) { return loadAssessmentImagesApi(ref); });

}  // namespace tessarel
