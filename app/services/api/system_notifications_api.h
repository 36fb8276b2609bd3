#pragma once

#include <memory>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class HttpClientWrapper;

// The system notifications of the backend. Holds only the HTTP client; calls under way do not need the object. Main
// loop only.
class SystemNotificationsApi {
 public:
  explicit SystemNotificationsApi(std::shared_ptr<HttpClientWrapper> client);

  // The reply object of GET "/go-api/notifications/active", read by the caller; a success without content is an
  // empty object. A cancelled token stops the call with CancelledError.
  [[nodiscard]] platform::Future<Json> getActive(platform::CancellationToken cancellation = {});

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
