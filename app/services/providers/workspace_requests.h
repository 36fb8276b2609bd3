#pragma once

#include <string>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class AssessmentFile;
class AssessmentImage;
class DamageItem;
class LineItem;

namespace platform {
class ProviderContainer;
}

namespace workspace_requests {

// The single requests that the workspace's panels and dialogs send when the user acts: each reads the signed-in
// user's HTTP client from `container` and gives the backend's answer, failing as the client fails. The views own the
// futures through their scopes and show the outcome. `container` is read before the first wait only. Main loop only.

// PATCHes `body` (image fields) onto the image; gives the image as the backend stored it.
[[nodiscard]] platform::Future<AssessmentImage> updateAssessmentImage(platform::ProviderContainer& container,
                                                                      std::string imageId, Json body);

// Creates a damage item from `body`; gives it as the backend stored it.
[[nodiscard]] platform::Future<DamageItem> createDamageItem(platform::ProviderContainer& container, Json body);
// PATCHes `body` onto the damage item; gives it as the backend stored it.
[[nodiscard]] platform::Future<DamageItem> updateDamageItem(platform::ProviderContainer& container,
                                                            std::string damageItemId, Json body);
[[nodiscard]] platform::Future<void> deleteDamageItem(platform::ProviderContainer& container, std::string damageItemId);

// Creates a line item from `body`; gives it as the backend stored it.
[[nodiscard]] platform::Future<LineItem> createLineItem(platform::ProviderContainer& container, Json body);
[[nodiscard]] platform::Future<void> deleteLineItem(platform::ProviderContainer& container, std::string lineItemId);

// The file's record as the backend has it.
[[nodiscard]] platform::Future<AssessmentFile> fetchAssessmentFile(platform::ProviderContainer& container,
                                                                   std::string fileId);

// Links the annotation to the line item, or with `link` false unlinks it; gives the link's state afterwards.
[[nodiscard]] platform::Future<bool> setLineItemAnnotationLink(platform::ProviderContainer& container,
                                                               std::string lineItemId, std::string annotationId,
                                                               bool link);

}  // namespace workspace_requests
}  // namespace tessarel
