/*
 * Builds the requests for notifications and turns the replies into models. Reads go through
 * getNotifications and the two writes through postNotifications; both await the client from
 * httpClientProvider before sending. The class methods are thin: they hand a copy of ref_ to a
 * free coroutine, so a call under way uses its own copy and not the object. A failed read reaches
 * the caller as an exception, except in readMineOrEmpty, which logs it and gives an empty list.
 */
#include "shared/src/system_notifications/system_notification_service.h"

#include <exception>
#include <memory>
#include <optional>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "platform/json/format_error.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

// Takes its arguments by value because a coroutine runs on after the caller's frame may have gone;
// a reference could dangle once the client load suspends it. The token reaches the GET but not the
// wait for the client.
platform::Future<HttpResponse> getNotifications(platform::Ref ref, std::string path, std::string operation,
                                                platform::CancellationToken cancellation) {
  auto clientLoad = ref.future(httpClientProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<HttpResponse> getting = client->get(goApiUrl(path), std::move(operation), {}, {}, cancellation);
  co_return co_await getting;
}

platform::Future<void> postNotifications(platform::Ref ref, std::string path) {
  auto clientLoad = ref.future(httpClientProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<HttpResponse> posting = client->post(goApiUrl(path), std::nullopt, "updateUserNotification");
  const HttpResponse response = co_await posting;
  // Stays empty when the body does not parse, and the call then completes as a success. A body
  // that does parse is still judged below, so a 2xx status alone does not settle the outcome.
  std::optional<Json> reply;
  try {
    reply = response.json();
  } catch (const FormatError&) {
    // A body that is no JSON says nothing against the 2xx.
  }
  if (reply) acceptedOrRefused(*reply, "The notification was not updated.");
}

platform::Future<ActiveSystemNotificationResponse> readActive(platform::Ref ref,
                                                              platform::CancellationToken cancellation) {
  platform::Future<HttpResponse> getting = getNotifications(std::move(ref), "/go-api/notifications/active",
                                                            "fetchActiveSystemNotifications", std::move(cancellation));
  const HttpResponse response = co_await getting;
  co_return ActiveSystemNotificationResponse::fromJson(parseJson(response.body()));
}

platform::Future<std::vector<NotificationDelivery>> readMine(platform::Ref ref,
                                                             platform::CancellationToken cancellation) {
  platform::Future<HttpResponse> getting =
      getNotifications(std::move(ref), "/go-api/notifications/me", "fetchUserNotifications", std::move(cancellation));
  const HttpResponse response = co_await getting;
  // Must outlive the loop below, since list points into it.
  const Json reply = parseJson(response.body());
  // A reply that is not an object takes the same path as one without the key: list is null and the
  // FormatError follows.
  const Json* list = reply.is_object() ? findValue(reply, "notifications") : nullptr;
  if (!list || !list->is_array()) throw FormatError("User notifications missing notifications.");
  std::vector<NotificationDelivery> deliveries;
  // An item that fromJson rejects by throwing fails the whole read; the deliveries parsed before
  // it are dropped with the coroutine.
  for (const Json& item : *list) deliveries.push_back(NotificationDelivery::fromJson(item));
  co_return deliveries;
}

platform::Future<std::vector<NotificationDelivery>> readMineOrEmpty(platform::Ref ref,
                                                                    platform::CancellationToken cancellation) {
  platform::Future<std::vector<NotificationDelivery>> reading = readMine(std::move(ref), cancellation);
  // The failure arrives as a value, so get() is reached after a success and the fallback needs no
  // catch block.
  const std::exception_ptr failure = co_await platform::failureOf(reading);
  if (!failure) co_return reading.get();
  logWarning("Targeted system notification refresh failed: " + errorText(failure));
  co_return std::vector<NotificationDelivery>();
}

}  // namespace

platform::Future<ActiveSystemNotificationResponse> SystemNotificationService::fetchActive(
    platform::CancellationToken cancellation) const {
  return readActive(ref_, std::move(cancellation));
}

platform::Future<std::vector<NotificationDelivery>> SystemNotificationService::fetchMine(
    platform::CancellationToken cancellation) const {
  return readMine(ref_, std::move(cancellation));
}

platform::Future<std::vector<NotificationDelivery>> SystemNotificationService::fetchMineOrEmpty(
    platform::CancellationToken cancellation) const {
  return readMineOrEmpty(ref_, std::move(cancellation));
}

platform::Future<void> SystemNotificationService::markDeliveryRead(std::string deliveryId) const {
  // An empty id would give "/go-api/notifications//read", which names no delivery, so the call
  // completes at once without a request.
  if (deliveryId.empty()) return platform::Future<void>::ready();
  return postNotifications(ref_, "/go-api/notifications/" + platform::encodePathSegment(deliveryId) + "/read");
}

platform::Future<void> SystemNotificationService::dismissAllDeliveries() const {
  return postNotifications(ref_, "/go-api/notifications/me/dismiss-all");
}

}  // namespace tessarel
