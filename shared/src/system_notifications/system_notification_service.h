#pragma once

#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/state/ref.h"
#include "shared/src/models/system_notification.h"

namespace tessarel {

// The notification calls of the backend on the signed-in user's client, read from httpClientProvider at each call so
// that a rebuilt client is used. Main loop only; calls under way do not need the object.
class SystemNotificationService {
 public:
  explicit SystemNotificationService(platform::Ref ref) : ref_(std::move(ref)) {}

  // GET "/go-api/notifications/active".
  [[nodiscard]] platform::Future<ActiveSystemNotificationResponse> fetchActive(
      platform::CancellationToken cancellation = {}) const;
  // GET "/go-api/notifications/me"; FormatError "User notifications missing notifications." without a list.
  [[nodiscard]] platform::Future<std::vector<NotificationDelivery>> fetchMine(
      platform::CancellationToken cancellation = {}) const;
  // fetchMine, or an empty list after logging "Targeted system notification refresh failed: " + the error.
  [[nodiscard]] platform::Future<std::vector<NotificationDelivery>> fetchMineOrEmpty(
      platform::CancellationToken cancellation = {}) const;
  // POST "/go-api/notifications/<id>/read"; nothing for an empty id.
  [[nodiscard]] platform::Future<void> markDeliveryRead(std::string deliveryId) const;
  // POST "/go-api/notifications/me/dismiss-all".
  [[nodiscard]] platform::Future<void> dismissAllDeliveries() const;

 private:
  platform::Ref ref_;
};

}  // namespace tessarel
