/*
 * Builds the list of today's open tasks across the signed-in user's projects. build() registers
 * for issue changes and hands over to loadTeamToday, which needs, in this order, a signed-in user,
 * a non-empty project list and the HTTP client. It then runs projectToday per project through a
 * bounded fan-out, joins the rows and sorts them once at the end. The reads share no mutable
 * state: each gets its own copy of the client pointer, project and date.
 */
#include "hub/providers/team_todays_notifier.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/project_notifier.h"
#include "hub/src/cadix_issue_api.h"
#include "platform/async/bounded_fan_out.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using TodayTasks = std::vector<DayRailTask>;
using Client = std::shared_ptr<tessarel::HttpClientWrapper>;
using Issues = std::vector<std::shared_ptr<tessarel::LineItem>>;

// One project's today rows; a failure is logged and gives none, a cancellation goes on up.
Future<TodayTasks> projectToday(Client client, ProjectNotifier::Project project, tessarel::CivilDate today) {
  // Copied out first because project is moved into the attempt below, while the warning at the end
  // still needs the id.
  const std::string id = project->id.value_or("");
  // The inner coroutine takes its values as parameters, not captures: parameters are copied into
  // the coroutine frame, whereas captures would die with the temporary lambda at the end of this
  // statement, before a suspended read resumes.
  Future<TodayTasks> attempt = [](Client client, ProjectNotifier::Project project, tessarel::CivilDate today,
                                  std::string id) -> Future<TodayTasks> {
    Future<Issues> listing = CadixIssueApi(std::move(client), id).listForDayRail();
    const Issues issues = co_await listing;
    TodayTasks rows;
    for (const auto& issue : issues) {
      // Null entries are dropped here, before the date test dereferences the issue.
      if (!issue || issue->status == tessarel::ProcessingStatus::succeeded) continue;
      if (taskFallsOnDay(*issue, today)) rows.push_back(DayRailTask{issue, project});
    }
    co_return rows;
  }(std::move(client), std::move(project), std::move(today), id);
  // Waits for the attempt without throwing its failure, so get() below runs only on a finished,
  // successful read.
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  tessarel::logWarning("Day-rail fetch failed for project " + id + ": " + tessarel::describeException(failure).text);
  co_return TodayTasks{};
}

Future<TodayTasks> loadTeamToday(platform::Ref ref) {
  // Without an auth seam the user counts as signed out. The id serves only as a sign that somebody
  // is signed in; it is not passed on to the requests.
  const std::optional<std::string> userId =
      tessarel::hasAuthControllerSeam() ? tessarel::authControllerSeam().watchSignedInUserId(ref) : std::nullopt;
  if (!userId) co_return TodayTasks{};
  Future<ProjectNotifier::Projects> projectsLoad = ref.watchFuture(projectProvider);
  const ProjectNotifier::Projects projects = co_await projectsLoad;
  if (projects.empty()) co_return TodayTasks{};
  Future<Client> clientLoad = ref.watchFuture(tessarel::httpClientProvider);
  const Client client = co_await clientLoad;
  // Taken once, after the projects and client are there, so that all projects are compared with
  // the same date even if midnight passes during the reads. The clock's milliseconds times 1000
  // give the microseconds the call takes: 5000 ms becomes 5000000.
  const tessarel::CivilDate today = tessarel::localDate(
      tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true));
  // A window of requests in project order, so the list and the warnings come as a one-after-another read gives them.
  std::vector<ProjectNotifier::Project> listed;
  // projectToday dereferences its project, so null ones must go before the fan-out. Of three
  // projects with the second null, listed holds two, read as indexes 0 and 1.
  for (const ProjectNotifier::Project& project : projects) {
    if (project) listed.push_back(project);
  }
  Future<std::vector<platform::FanOutOutcome<TodayTasks>>> reads = platform::boundedFanOut<TodayTasks>(
      listed.size(), static_cast<std::size_t>(TeamTodaysNotifier::kInFlight),
      [client, listed, today](std::size_t index) { return projectToday(client, listed[index], today); });
  const std::vector<platform::FanOutOutcome<TodayTasks>> outcomes = co_await reads;
  TodayTasks result;
  for (const platform::FanOutOutcome<TodayTasks>& outcome : outcomes) {
    // projectToday logs and swallows its own failures; only a cancellation, which fails the fan-out, escapes it.
    if (outcome.value) result.insert(result.end(), outcome.value->begin(), outcome.value->end());
  }
  // The rows are still grouped by project here; rail order has to be set over the joined list.
  sortDayRail(result);
  co_return result;
}

}  // namespace

Future<TodayTasks> TeamTodaysNotifier::build() {
  // Comes before the load and its early returns, so the registration is also made when the list
  // ends up empty.
  platform::rebuildOnChange(ref(), record_kind::issue);
  return loadTeamToday(ref());
}

const platform::AsyncNotifierProvider<TeamTodaysNotifier> teamTodaysTasksProvider =
    platform::AsyncNotifierProvider<TeamTodaysNotifier>("teamTodaysTasksProvider").autoDispose(false);

}  // namespace cadix
