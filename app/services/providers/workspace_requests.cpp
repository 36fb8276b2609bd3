/*
 * Turns each user action into one HTTP call by pairing a future of the client with a lambda that
 * builds a short-lived API object and calls one method on it. The lambdas own their ids and bodies
 * by value and do not capture the container. Each argument is moved from parameter to lambda to
 * API call, so a lambda is good for one call. Nothing here keeps state, catches an error or orders
 * two requests for the same record.
 */
#include "app/services/providers/workspace_requests.h"

#include <memory>
#include <utility>

#include "app/services/api/assessment_files_api.h"
#include "app/services/api/assessment_images_api.h"
#include "app/services/api/damage_items_api.h"
#include "app/services/api/line_items_api.h"
#include "app/services/providers/sent_through_client.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/line_item.h"

namespace tessarel::workspace_requests {
namespace {

// The signed-in client of `container`, read before the first wait, then what `send` asks of it.
template <class Send>
auto sentThroughClient(platform::ProviderContainer& container, Send send) {
  // The qualifier names the helper of the enclosing namespace, which this function's own name
  // hides from plain lookup. The client's future is taken from the container before the helper is
  // entered, so the helper gets a future and not the container.
  return tessarel::sentThroughClient(container.future(httpClientProvider), std::move(send));
}

}  // namespace

platform::Future<AssessmentImage> updateAssessmentImage(platform::ProviderContainer& container, std::string imageId,
                                                        Json body) {
  // The lambda must be mutable: in a const call operator the captures would be const, and
  // std::move on them would quietly copy the strings and the JSON.
  return sentThroughClient(container, [imageId = std::move(imageId), body = std::move(body)](auto client) mutable {
    // The API object is a temporary that ends with this statement, while the future it returned
    // may still be pending, so that future has to hold for itself what it needs.
    return AssessmentImagesApi(std::move(client)).update(std::move(imageId), std::move(body));
  });
}

platform::Future<DamageItem> createDamageItem(platform::ProviderContainer& container, Json body) {
  return sentThroughClient(container, [body = std::move(body)](auto client) mutable {
    return DamageItemsApi(std::move(client)).create(std::move(body));
  });
}

platform::Future<DamageItem> updateDamageItem(platform::ProviderContainer& container, std::string damageItemId,
                                              Json body) {
  return sentThroughClient(container,
                           [damageItemId = std::move(damageItemId), body = std::move(body)](auto client) mutable {
                             return DamageItemsApi(std::move(client)).update(std::move(damageItemId), std::move(body));
                           });
}

platform::Future<void> deleteDamageItem(platform::ProviderContainer& container, std::string damageItemId) {
  return sentThroughClient(container, [damageItemId = std::move(damageItemId)](auto client) mutable {
    // There is no value to hand back, so the caller learns of the outcome only by the future
    // completing or failing.
    return DamageItemsApi(std::move(client)).delete_(std::move(damageItemId));
  });
}

platform::Future<LineItem> createLineItem(platform::ProviderContainer& container, Json body) {
  return sentThroughClient(container, [body = std::move(body)](auto client) mutable {
    return LineItemsApi(std::move(client)).create(std::move(body));
  });
}

platform::Future<void> deleteLineItem(platform::ProviderContainer& container, std::string lineItemId) {
  return sentThroughClient(container, [lineItemId = std::move(lineItemId)](auto client) mutable {
    return LineItemsApi(std::move(client)).delete_(std::move(lineItemId));
  });
}

platform::Future<AssessmentFile> fetchAssessmentFile(platform::ProviderContainer& container, std::string fileId) {
  return sentThroughClient(container, [fileId = std::move(fileId)](auto client) mutable {
    return AssessmentFilesApi(std::move(client)).getFile(std::move(fileId));
  });
}

platform::Future<bool> setLineItemAnnotationLink(platform::ProviderContainer& container, std::string lineItemId,
                                                 std::string annotationId, bool link) {
  return sentThroughClient(container, [lineItemId = std::move(lineItemId), annotationId = std::move(annotationId),
                                       link](auto client) mutable {
    LineItemsApi api(std::move(client));
    // Only the chosen branch is evaluated, so the two ids are moved once even though both branches
    // name them.
    return link ? api.linkAnnotation(std::move(lineItemId), std::move(annotationId))
                : api.unlinkAnnotation(std::move(lineItemId), std::move(annotationId));
  });
}

}  // namespace tessarel::workspace_requests
