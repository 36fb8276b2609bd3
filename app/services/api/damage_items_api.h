#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class DamageItem;
class HttpClientWrapper;

// The damages found on an assessment's photos. Holds only the HTTP client; calls under way do not need the object.
// Main loop only.
class DamageItemsApi {
 public:
  explicit DamageItemsApi(std::shared_ptr<HttpClientWrapper> client);

  // The damage items of one photo of the assessment.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<DamageItem>>> listAssessmentDamageItems(
      std::string assessmentId, std::string imageId);
  [[nodiscard]] platform::Future<DamageItem> create(Json body);
  [[nodiscard]] platform::Future<DamageItem> update(std::string damageItemId, Json body);
  [[nodiscard]] platform::Future<void> delete_(std::string damageItemId);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
