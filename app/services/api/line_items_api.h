#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class HttpClientWrapper;
class LineItem;

// Single line items and their links to measurement annotations. Holds only the HTTP client; calls under way do not
// need the object. Main loop only.
class LineItemsApi {
 public:
  explicit LineItemsApi(std::shared_ptr<HttpClientWrapper> client);

  [[nodiscard]] platform::Future<LineItem> create(Json body);
  [[nodiscard]] platform::Future<void> delete_(std::string lineItemId);
  // The reply's "linked" (false when absent). A success other than 200 without content means the link was made,
  // and gives true: a 2xx is never reported as a failure.
  [[nodiscard]] platform::Future<bool> linkAnnotation(std::string lineItemId, std::string annotationId);
  // As linkAnnotation; a success other than 200 without content gives false, as the link is gone.
  [[nodiscard]] platform::Future<bool> unlinkAnnotation(std::string lineItemId, std::string annotationId);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
