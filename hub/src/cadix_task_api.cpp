/*
 * Fetches a user's tasks across projects and the schedule of one project. The task fetch requests
 * each project's issues in turn, filters them by assignee and status, and sorts once after the
 * last reply. Both are coroutines that take their arguments by value, so client, ids and lists
 * stay alive while a reply is awaited.
 */
#include "hub/src/cadix_task_api.h"

#include <algorithm>
#include <utility>

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::LineItem;

// Null entries and users without an id match nobody.
bool assignedTo(const LineItem& issue, const std::string& userId) {
  return std::ranges::any_of(issue.assignedUser, [&userId](const std::shared_ptr<tessarel::User>& user) {
    return user && user->id == userId;
  });
}

// An issue without a status never matches, so an active filter drops it.
bool hasStatus(const LineItem& issue, const std::vector<tessarel::ProcessingStatus>& statuses) {
  return issue.status && std::ranges::find(statuses, *issue.status) != statuses.end();
}

}  // namespace

platform::Future<std::vector<MyTask>> fetchAssignedTasks(
    std::shared_ptr<tessarel::HttpClientWrapper> client, std::vector<std::shared_ptr<tessarel::Assessment>> projects,
    std::string userId, std::optional<std::vector<tessarel::ProcessingStatus>> statuses) {
  std::vector<MyTask> tasks;
  for (const std::shared_ptr<tessarel::Assessment>& project : projects) {
    platform::Future<tessarel::HttpResponse> sending = client->get(
        tessarel::goApiUrl("/go-api/pm/projects/" + platform::encodePathSegment(project->id.value_or("")) + "/issues"),
        "listPMProjectIssuesForTasks");
    const tessarel::HttpResponse response = co_await sending;
    for (std::shared_ptr<LineItem>& issue :
         tessarel::decodeStrictList<LineItem>(tessarel::replyArray(response, "issues"), "issue")) {
      if (!assignedTo(*issue, userId)) continue;
      // An empty filter list counts as no filter; without that test it would drop every issue.
      if (statuses && !statuses->empty() && !hasStatus(*issue, *statuses)) continue;
      // The move empties the pointer, so both filters have to run before it.
      tasks.push_back(MyTask{std::move(issue)});
    }
  }
  // Dates 5 June, none, 3 June come out as 3 June, 5 June, none. The test on `a` comes first so
  // that two undated issues compare as equal; with the tests swapped each would sort before the
  // other, which breaks the ordering the sort requires.
  std::ranges::stable_sort(tasks, [](const MyTask& a, const MyTask& b) {
    if (!a.issue->timeEnd) return false;
    if (!b.issue->timeEnd) return true;
    return a.issue->timeEnd->microsecondsSinceEpoch() < b.issue->timeEnd->microsecondsSinceEpoch();
  });
  co_return tasks;
}

platform::Future<CadixScheduleProjection> fetchScheduleProjection(std::shared_ptr<tessarel::HttpClientWrapper> client,
                                                                  std::string projectId) {
  platform::Future<tessarel::HttpResponse> sending =
      client->get(tessarel::goApiUrl("/go-api/pm/projects/" + platform::encodePathSegment(projectId) + "/schedule"),
                  "getCadixScheduleProjection");
  const tessarel::HttpResponse response = co_await sending;
  const std::optional<tessarel::Json> body = response.json();
  if (!body || !body->is_object()) throw tessarel::FormatError("Schedule projection returned no data");
  co_return CadixScheduleProjection::fromJson(*body);
}

}  // namespace cadix
