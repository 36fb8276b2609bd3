#include "app/services/providers/workspace_requests.h"

#include <memory>
#include <utility>

#include "app/services/api/assessment_images_api.h"
#include "app/services/api/line_items_api.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/assessment_image.h"

namespace tessarel {

platform::Future<AssessmentImage> updateAssessmentImage(platform::ProviderContainer& container, std::string imageId,
                                                        Json body) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> loading = container.future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await loading;
  platform::Future<AssessmentImage> updating = AssessmentImagesApi(client).update(std::move(imageId), std::move(body));
  AssessmentImage stored = co_await updating;
  co_return stored;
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

}  // namespace tessarel
