#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {
class HttpClientWrapper;
class LineItem;
}  // namespace tessarel

namespace cadix {

// An issue as the server answered a write: the record, and the reply's own members, which are what a held copy is
// merged with (a record's toJson would also write members the reply did not carry).
struct IssueReply {
  std::shared_ptr<tessarel::LineItem> issue;
  tessarel::Json json;
};

// The update body of every issue write: {"set": set, "remove": remove}; "set" is left out only when `set` is none
// (the parent change of a reorder to the top level), "remove" when `remove` is none.
[[nodiscard]] tessarel::Json issueUpdateBody(std::optional<tessarel::Json> set, std::optional<tessarel::Json> remove);
// Whether one half of an update body names any of `keys` (what a write changes decides what it invalidates).
[[nodiscard]] bool updateNamesAnyOf(const std::optional<tessarel::Json>& half, std::span<const std::string_view> keys);

// The issues of one project under "/go-api/pm/projects/{pid}/issues", ids as one encoded segment each. Holds only
// the HTTP client and the project id; failures are the client's errors unchanged, a reply that is not the expected
// JSON the reader's. Main loop only.
class CadixIssueApi {
 public:
  CadixIssueApi(std::shared_ptr<tessarel::HttpClientWrapper> client, std::string projectId);

  // GET, "listPMIssues": a JSON array of issue objects.
  [[nodiscard]] tessarel::platform::Future<std::vector<std::shared_ptr<tessarel::LineItem>>> list() const;
  // The same list for the team-today sweep, "listPMProjectIssuesForDayRail"; an empty body is no array and fails.
  [[nodiscard]] tessarel::platform::Future<std::vector<std::shared_ptr<tessarel::LineItem>>> listForDayRail() const;
  // POST, "createPMIssue".
  [[nodiscard]] tessarel::platform::Future<IssueReply> create(tessarel::Json body) const;
  // PUT "/{id}" with the update body, under the caller's operation name ("updatePMIssue", "reorderPMIssueParent",
  // "reparentPMIssue").
  [[nodiscard]] tessarel::platform::Future<IssueReply> update(std::string issueId, tessarel::Json body,
                                                              std::string operationName) const;
  // DELETE "/{id}", "deletePMIssue"; the reply is not read.
  [[nodiscard]] tessarel::platform::Future<void> remove(std::string issueId) const;

 private:
  [[nodiscard]] std::string issuesUrl(const std::string& tail) const;

  std::shared_ptr<tessarel::HttpClientWrapper> client_;
  std::string projectId_;
};

// One issue on the project-independent path "/go-api/pm/issues/{id}": GET ("getPMIssueDetail"), the body a JSON
// object.
[[nodiscard]] tessarel::platform::Future<IssueReply> fetchIssueDetail(
    std::shared_ptr<tessarel::HttpClientWrapper> client, std::string issueId);
// PUT of the update body there, "updatePMIssueDetail" unless the caller names its own; the reply is the whole issue.
[[nodiscard]] tessarel::platform::Future<IssueReply> updateIssueDetail(
    std::shared_ptr<tessarel::HttpClientWrapper> client, std::string issueId, tessarel::Json body,
    std::string operationName = "updatePMIssueDetail");
// The selection bar's per-issue requests on that path; their replies are not read. DELETE, "batchDeletePMIssue".
[[nodiscard]] tessarel::platform::Future<void> batchDeleteIssue(std::shared_ptr<tessarel::HttpClientWrapper> client,
                                                                std::string issueId);
// PUT {"set": {"status": wire value}}, "batchUpdatePMIssueStatus".
[[nodiscard]] tessarel::platform::Future<void> batchUpdateIssueStatus(
    std::shared_ptr<tessarel::HttpClientWrapper> client, std::string issueId, std::string statusWireValue);

}  // namespace cadix
