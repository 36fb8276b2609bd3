/*
 * Fetches the dashboard's figures with plain GET requests and decodes the replies in coroutines.
 * Each coroutine takes the pending response by value into its own frame, so the decoding needs
 * neither the DashboardApi object nor its client.
 */
#include "app/services/api/dashboard_api.h"

#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {
namespace {

platform::Future<Json> analyticsReply(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return replyObject(response, "reply");
}

platform::Future<DamageTypeDistribution> distributionReply(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  const Json reply = replyObject(response, "reply");
  DamageTypeDistribution distribution;
  // Example: {"distribution": {"dent": 0.4, "rust": null}} gives ("dent", 0.4) and ("rust", 0.0).
  // The entries are read through a pointer, so reply has to stay alive until the loop ends.
  if (const Json* shares = readObject(reply, "distribution")) {
    for (const auto& [damageType, share] : shares->items()) {
      distribution.emplace_back(damageType, asDouble(share, damageType).value_or(0.0));
    }
  }
  co_return distribution;
}

}  // namespace

DashboardApi::DashboardApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<Json> DashboardApi::getAnalytics() {
  return analyticsReply(client_->get(goApiUrl("/go-api/dashboard/analytics"), "dashboardAnalytics"));
}

platform::Future<DamageTypeDistribution> DashboardApi::getDamageTypeDistribution() {
  return distributionReply(
      client_->get(goApiUrl("/go-api/dashboard/damage-type-distribution"), "dashboardDamageTypeDistribution"));
}

}  // namespace tessarel
