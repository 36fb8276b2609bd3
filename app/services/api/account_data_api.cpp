/*
 * Posts the caller's activity object through the HTTP client it shares ownership of, and has
 * recordReply turn the response into a typed Activity.
 */
#include "app/services/api/account_data_api.h"

#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/activity.h"

namespace tessarel {

AccountDataApi::AccountDataApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<Activity> AccountDataApi::createActivity(Json body) {
  return recordReply<Activity>(
      client_->post(goApiUrl("/go-api/account/activities"), std::move(body), "createActivity"));
}

}  // namespace tessarel
