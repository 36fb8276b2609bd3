#include "app/services/providers/workspace_requests.h"

#include <memory>
#include <utility>

#include "app/services/api/assessment_images_api.h"
#include "app/services/api/damage_items_api.h"
#include "app/services/api/line_items_api.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/line_item.h"

namespace tessarel::workspace_requests {

platform::Future<AssessmentImage> updateAssessmentImage(platform::ProviderContainer& container, std::string imageId,
                                                        Json body) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> loading = container.future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await loading;
  platform::Future<AssessmentImage> updating = AssessmentImagesApi(client).update(std::move(imageId), std::move(body));
  AssessmentImage stored = co_await updating;
  co_return stored;
}

platform::Future<DamageItem> createDamageItem(platform::ProviderContainer& container, Json body) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> loading = container.future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await loading;
  platform::Future<DamageItem> creating = DamageItemsApi(client).create(std::move(body));
  DamageItem stored = co_await creating;
  co_return stored;
}

platform::Future<DamageItem> updateDamageItem(platform::ProviderContainer& container, std::string damageItemId,
                                              Json body) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> loading = container.future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await loading;
  platform::Future<DamageItem> updating = DamageItemsApi(client).update(std::move(damageItemId), std::move(body));
  DamageItem stored = co_await updating;
  co_return stored;
}

platform::Future<void> deleteDamageItem(platform::ProviderContainer& container, std::string damageItemId) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> loading = container.future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await loading;
  platform::Future<void> deleting = DamageItemsApi(client).delete_(std::move(damageItemId));
  co_await deleting;
}

platform::Future<LineItem> createLineItem(platform::ProviderContainer& container, Json body) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> loading = container.future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await loading;
  platform::Future<LineItem> creating = LineItemsApi(client).create(std::move(body));
  LineItem stored = co_await creating;
  co_return stored;
}

platform::Future<void> deleteLineItem(platform::ProviderContainer& container, std::string lineItemId) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> loading = container.future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await loading;
  platform::Future<void> deleting = LineItemsApi(client).delete_(std::move(lineItemId));
  co_await deleting;
}

platform::Future<bool> setLineItemAnnotationLink(platform::ProviderContainer& container, std::string lineItemId,
                                                 std::string annotationId, bool link) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> loading = container.future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await loading;
  LineItemsApi api(client);
  platform::Future<bool> changing = link ? api.linkAnnotation(std::move(lineItemId), std::move(annotationId))
                                         : api.unlinkAnnotation(std::move(lineItemId), std::move(annotationId));
  const bool linked = co_await changing;
  co_return linked;
}

}  // namespace tessarel::workspace_requests
