#include "hub/providers/team_todays_notifier.h"

#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "hub/providers/project_notifier.h"
#include "hub/src/cadix_issue_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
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
  const std::string id = project->id.value_or("");
  std::exception_ptr failure;
  try {
    Future<Issues> listing = CadixIssueApi(std::move(client), id).listForDayRail();
    const Issues issues = co_await listing;
    TodayTasks rows;
    for (const auto& issue : issues) {
      if (!issue || issue->status == tessarel::ProcessingStatus::succeeded) continue;
      if (taskFallsOnDay(*issue, today)) rows.push_back(DayRailTask{issue, project});
    }
    co_return rows;
  } catch (...) {
    failure = std::current_exception();
  }
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  tessarel::logWarning("Day-rail fetch failed for project " + id + ": " + tessarel::describeException(failure).text);
  co_return TodayTasks{};
}

Future<TodayTasks> loadTeamToday(platform::Ref ref) {
  const std::optional<std::string> userId =
      tessarel::hasAuthControllerSeam() ? tessarel::authControllerSeam().watchSignedInUserId(ref) : std::nullopt;
  if (!userId) co_return TodayTasks{};
  Future<ProjectNotifier::Projects> projectsLoad = ref.watchFuture(projectProvider);
  const ProjectNotifier::Projects projects = co_await projectsLoad;
  if (projects.empty()) co_return TodayTasks{};
  Future<Client> clientLoad = ref.watchFuture(tessarel::httpClientProvider);
  const Client client = co_await clientLoad;
  const tessarel::CivilDate today = tessarel::localDate(
      tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true));
  // A sliding window in project order: the oldest request is awaited before the next one starts.
  std::deque<Future<TodayTasks>> inFlight;
  std::size_t next = 0;
  TodayTasks result;
  while (next < projects.size() || !inFlight.empty()) {
    while (next < projects.size() && inFlight.size() < static_cast<std::size_t>(TeamTodaysNotifier::kInFlight)) {
      const ProjectNotifier::Project& project = projects[next++];
      if (project) inFlight.push_back(projectToday(client, project, today));
    }
    if (inFlight.empty()) continue;
    Future<TodayTasks> oldest = std::move(inFlight.front());
    inFlight.pop_front();
    const TodayTasks rows = co_await oldest;
    result.insert(result.end(), rows.begin(), rows.end());
  }
  sortDayRail(result);
  co_return result;
}

}  // namespace

Future<TodayTasks> TeamTodaysNotifier::build() { return loadTeamToday(ref()); }

const platform::AsyncNotifierProvider<TeamTodaysNotifier> teamTodaysTasksProvider =
    platform::AsyncNotifierProvider<TeamTodaysNotifier>("teamTodaysTasksProvider").autoDispose(false);

}  // namespace cadix
