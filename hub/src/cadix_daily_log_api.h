#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/cadix_daily_log.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {
class Address;
class HttpClientWrapper;
}  // namespace tessarel

namespace cadix {

// What a diary entry's form sends: the day and the texts as typed (the bodies trim them), and the percentage only
// when there is one to send.
struct DailyLogWrite {
  tessarel::DateTime loggedAt;
  std::string summary;
  std::string labourSummary;
  std::optional<double> percentComplete;
};

// The daily-log requests of a project and the site address search, through the HTTP client with its default retries
// and time-out; ids go into the path as one encoded segment each, the query as a form-encoded value. Holds only the
// HTTP client; failures are the client's errors unchanged, a body that is no JSON the decoder's. Main loop only.
class CadixDailyLogApi {
 public:
  explicit CadixDailyLogApi(std::shared_ptr<tessarel::HttpClientWrapper> client);

  // GET "/go-api/pm/projects/{pid}/daily-logs", "listPMDailyLogs": dailyLogsFromReply of the reply.
  [[nodiscard]] tessarel::platform::Future<std::vector<CadixDailyLog>> list(std::string projectId) const;
  // POST to the same path, "createPMDailyLog", createBody(write). Any 2xx succeeds: the stored entry, or none when
  // the reply holds no object (the caller reloads the list either way).
  [[nodiscard]] tessarel::platform::Future<std::optional<CadixDailyLog>> create(std::string projectId,
                                                                                DailyLogWrite write) const;
  // PUT "/go-api/pm/daily-logs/{id}", "updatePMDailyLog", updateBody(write, entry's links); the reply as create's.
  [[nodiscard]] tessarel::platform::Future<std::optional<CadixDailyLog>> update(const CadixDailyLog& entry,
                                                                                DailyLogWrite write) const;
  // DELETE "/go-api/pm/daily-logs/{id}", "deletePMDailyLog"; the reply is not read.
  [[nodiscard]] tessarel::platform::Future<void> remove(std::string id) const;
  // GET "/go-api/addresses/search?q=…", "searchPMSiteAddresses": the object elements of the reply's "addresses";
  // an empty body, a reply that is no object or an "addresses" that is no array give none.
  [[nodiscard]] tessarel::platform::Future<std::vector<tessarel::Address>> searchSiteAddresses(std::string query) const;

  // {"loggedAt" in UTC, then "summary" and "labourSummary" trimmed and only when not empty, then "percentComplete"
  // when given}.
  [[nodiscard]] static tessarel::Json createBody(const DailyLogWrite& write);
  // {"loggedAt", "summary" and "labourSummary" trimmed and always there, "percentComplete" when given, then the
  // entry's current "lineItemIds" and "fileIds"}, so that a correction keeps the entry's links.
  [[nodiscard]] static tessarel::Json updateBody(const DailyLogWrite& write, const CadixDailyLog& entry);

 private:
  std::shared_ptr<tessarel::HttpClientWrapper> client_;
};

}  // namespace cadix
