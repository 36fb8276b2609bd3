/*
 * Sends the daily-log and address requests and reads their replies. The members are plain
 * functions: they build URL and body, start the request and hand its future to a reader coroutine,
 * which takes it by value and never touches the API object. Writes pass through acceptedWrite
 * before they are read, while the two GET calls go straight to their reader.
 */
#include "hub/src/cadix_daily_log_api.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "hub/src/cadix_write_answer.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/records/go_api_service.h"
#include "shared/src/models/address.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Json;

std::string projectLogsUrl(const std::string& projectId) {
  return tessarel::goApiUrl("/go-api/pm/projects/" + platform::encodePathSegment(projectId) + "/daily-logs");
}

std::string logUrl(const std::string& id) {
  return tessarel::goApiUrl("/go-api/pm/daily-logs/" + platform::encodePathSegment(id));
}

// The body as JSON; none for an empty body.
std::optional<Json> bodyOf(const tessarel::HttpResponse& response) { return response.json(); }

// An empty body counts as no entries, not as a failure; a body of another shape is left to
// dailyLogsFromReply.
platform::Future<std::vector<CadixDailyLog>> logsOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  const std::optional<Json> body = bodyOf(response);
  co_return body ? dailyLogsFromReply(*body) : std::vector<CadixDailyLog>();
}

platform::Future<std::optional<CadixDailyLog>> storedOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  const std::optional<Json> body = bodyOf(response);
  // The reply "[]" or "null" ends here as none, so fromJson is only handed objects.
  if (!body || !body->is_object()) co_return std::nullopt;
  co_return CadixDailyLog::fromJson(*body);
}

platform::Future<std::vector<tessarel::Address>> addressesOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  const std::optional<Json> body = bodyOf(response);
  std::vector<tessarel::Address> found;
  if (!body || !body->is_object()) co_return found;
  // The pointer, like those of the loop below, refers into `body`, which therefore has to stay
  // alive in this coroutine until the last address is copied out.
  const Json* addresses = tessarel::findValue(*body, "addresses");
  if (!addresses || !addresses->is_array()) co_return found;
  for (const Json* element : tessarel::objectElements(*addresses))
    found.push_back(tessarel::Address::fromJson(*element));
  co_return found;
}

Json trimmed(const std::string& text) { return std::string(tessarel::trimUnicodeSpace(text)); }

Json textList(const std::vector<std::string>& texts) {
  // Starting from an explicit array makes an empty input go out as [], where a default Json would
  // be null.
  Json list = Json::array();
  for (const std::string& text : texts) list.push_back(text);
  return list;
}

// The slider gives whole numbers: they go out as JSON integers (25, not 25.0).
Json percentValue(double percent) {
  // 25.0 goes out as 25, while 62.5 stays a double. The bound keeps the cast within the range of
  // int64; NaN fails the first test and infinity the second, so neither is cast.
  if (std::floor(percent) == percent && std::fabs(percent) < 1e15) return static_cast<std::int64_t>(percent);
  return percent;
}

}  // namespace

CadixDailyLogApi::CadixDailyLogApi(std::shared_ptr<tessarel::HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::vector<CadixDailyLog>> CadixDailyLogApi::list(std::string projectId) const {
  return logsOf(client_->get(projectLogsUrl(projectId), "listPMDailyLogs"));
}

platform::Future<std::optional<CadixDailyLog>> CadixDailyLogApi::create(std::string projectId,
                                                                        DailyLogWrite write) const {
  return storedOf(acceptedWrite(client_->post(projectLogsUrl(projectId), createBody(write), "createPMDailyLog")));
}

platform::Future<std::optional<CadixDailyLog>> CadixDailyLogApi::update(const CadixDailyLog& entry,
                                                                        DailyLogWrite write) const {
  // put takes the call's name before the body, post and delete_ take the body first. `entry` is
  // read completely before this returns, so the reference need not outlive the call.
  return storedOf(acceptedWrite(client_->put(logUrl(entry.id), "updatePMDailyLog", updateBody(write, entry))));
}

platform::Future<void> CadixDailyLogApi::remove(std::string id) const {
  return tessarel::emptyReply(acceptedWrite(client_->delete_(logUrl(id), std::nullopt, "deletePMDailyLog")));
}

platform::Future<std::vector<tessarel::Address>> CadixDailyLogApi::searchSiteAddresses(std::string query) const {
  return addressesOf(client_->get(tessarel::GoApiService::addressSearchUrl(query), "searchPMSiteAddresses"));
}

Json CadixDailyLogApi::createBody(const DailyLogWrite& write) {
  Json body = Json::object();
  body["loggedAt"] = write.loggedAt.toIso8601Utc();
  // get_ref needs a Json that holds a string, which trimmed guarantees even for blank input.
  const Json summary = trimmed(write.summary);
  if (!summary.get_ref<const std::string&>().empty()) body["summary"] = summary;
  const Json labour = trimmed(write.labourSummary);
  if (!labour.get_ref<const std::string&>().empty()) body["labourSummary"] = labour;
  if (write.percentComplete) body["percentComplete"] = percentValue(*write.percentComplete);
  return body;
}

Json CadixDailyLogApi::updateBody(const DailyLogWrite& write, const CadixDailyLog& entry) {
  Json body = Json::object();
  body["loggedAt"] = write.loggedAt.toIso8601Utc();
  // No emptiness test here, unlike createBody: a summary cleared to "  " is sent as "", so the
  // correction reaches the server instead of being left out.
  body["summary"] = trimmed(write.summary);
  body["labourSummary"] = trimmed(write.labourSummary);
  if (write.percentComplete) body["percentComplete"] = percentValue(*write.percentComplete);
  body["lineItemIds"] = textList(entry.lineItemIds());
  body["fileIds"] = textList(entry.fileIds());
  return body;
}

}  // namespace cadix
