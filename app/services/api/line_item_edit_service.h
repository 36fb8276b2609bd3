#pragma once

#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class HttpClientWrapper;

// Sends every edit of existing line items through the backend's batch edit. Unlike the other clients it times and
// logs its call and reports every failure to the central error handler before passing it on. Holds only the HTTP
// client; calls under way do not need the object. Main loop only.
class LineItemEditService {
 public:
  explicit LineItemEditService(std::shared_ptr<HttpClientWrapper> client);

  // Each edit holds "uid" and the fields to set. Gives the reply's "items" as they came, the edited items as JSON
  // objects: the caller reads each as an object, and one that is none fails there with a decoding error. A reply that
  // is no JSON object means nothing was edited and gives an empty list; "items" that are no list fail the call. An
  // edit whose margin or discount a user may not give (checkUserPricing) fails the call and nothing is sent.
  [[nodiscard]] platform::Future<std::vector<Json>> batchEditLineItems(std::vector<Json> edits);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
