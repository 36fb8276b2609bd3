#include "hub/src/cadix_daily_log_api.h"

#include <utility>

#include "app/services/api/api_reply.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/http_client_wrapper.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;

platform::Future<tessarel::Json> logsOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  co_return tessarel::replyArray(response, "daily logs");
}

}  // namespace

platform::Future<tessarel::Json> fetchDailyLogs(std::shared_ptr<tessarel::HttpClientWrapper> client,
                                                std::string projectId) {
  return logsOf(
      client->get(tessarel::goApiUrl("/go-api/pm/projects/" + platform::encodePathSegment(projectId) + "/daily-logs"),
                  "listPMDailyLogs"));
}

}  // namespace cadix
