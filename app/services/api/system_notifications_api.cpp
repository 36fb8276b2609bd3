/*
 * Fetches the active system notifications with one GET that takes over the caller's cancellation
 * token, and lets a shared helper turn the HTTP reply into a JSON object.
 */
#include "app/services/api/system_notifications_api.h"

#include "app/services/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {

SystemNotificationsApi::SystemNotificationsApi(std::shared_ptr<HttpClientWrapper> client)
    : client_(std::move(client)) {}

platform::Future<Json> SystemNotificationsApi::getActive(platform::CancellationToken cancellation) {
  return objectReplyOrEmpty(client_->get(goApiUrl("/go-api/notifications/active"), "fetchActiveSystemNotifications", {},
                                         {}, std::move(cancellation)));
}

}  // namespace tessarel
