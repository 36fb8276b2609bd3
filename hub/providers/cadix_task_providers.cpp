/*
 * Gathers the signed-in user's assigned issues into two task lists and loads the schedule summary
 * of a project. Both lists take the user, the projects and the client from one watched source, and
 * end as empty lists when it has no user or no projects. Today's list merges two status sweeps and
 * filters the second by dates packed into integers. A published issue change rebuilds the lists
 * and the schedules alike.
 */
#include "hub/providers/cadix_task_providers.h"

#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/project_notifier.h"
#include "hub/src/cadix_task_api.h"
#include "platform/async/clock.h"
#include "platform/state/change_hub.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using Tasks = std::vector<MyTask>;
using Client = std::shared_ptr<tessarel::HttpClientWrapper>;

// Packs a date so that comparing the integers compares the dates: 4 March 2025 becomes 20250304.
int dateNumber(int year, int month, int day) { return year * 10000 + month * 100 + day; }

// Days since 1970-01-01 to the civil date (proleptic Gregorian).
int civilDate(std::int64_t days) {
  // Counts from 1 March of year 0 instead, so that a leap day is the last day of its counted year.
  // For 4 March 2025, 20151 becomes 739619.
  days += 719468;
  // An era is 400 years or 146097 days; the adjustment makes the division round down for negative
  // days too. 739619 gives era 5 and day 9134 within it.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  // Takes out the leap days before dividing by 365: 9134 gives year 25 of the era, and the next
  // line leaves day 3 of that year.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March as 0, and 153 days is the length of each five-month run from March or
  // August. Day 3 gives index 0 and, below, the 4th.
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  // January and February close a counted year that began the March before, so they belong to the
  // next civil year.
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return dateNumber(year, month, day);
}

// When the local fields cannot be had, the UTC date stands in. The conversion with toUtc matters:
// calendarDateAsRead sends a moment that is not UTC back here, and the two would call each other
// without end.
int localDate(const tessarel::DateTime& moment) {
  const std::optional<tessarel::LocalDateTimeFields> local = tessarel::localDateTimeFields(moment);
  return local ? dateNumber(local->year, local->month, local->day) : calendarDateAsRead(moment.toUtc());
}

// The signed-in user's id, watched; none without a sign-in seam.
std::optional<std::string> watchedUserId(const platform::Ref& ref) {
  return tessarel::hasAuthControllerSeam() ? tessarel::authControllerSeam().watchSignedInUserId(ref) : std::nullopt;
}

// Where the signed-in user's tasks are read from, watched; none signed out or without projects.
struct AssignedTaskSource {
  std::string userId;
  ProjectNotifier::Projects projects;
  Client client;
};

Future<std::optional<AssignedTaskSource>> watchAssignedTaskSource(platform::Ref ref) {
  std::optional<std::string> userId = watchedUserId(ref);
  // Leaves before the projects and the client are watched, so changes of those do not rebuild a
  // signed-out list; the watched user id does.
  if (!userId) co_return std::nullopt;
  Future<ProjectNotifier::Projects> projectsLoad = ref.watchFuture(projectProvider);
  ProjectNotifier::Projects projects = co_await projectsLoad;
  if (projects.empty()) co_return std::nullopt;
  Future<Client> clientLoad = ref.watchFuture(tessarel::httpClientProvider);
  Client client = co_await clientLoad;
  co_return AssignedTaskSource{.userId = std::move(*userId), .projects = std::move(projects), .client = client};
}

Future<Tasks> loadMyTasks(platform::Ref ref) {
  Future<std::optional<AssignedTaskSource>> reading = watchAssignedTaskSource(ref);
  std::optional<AssignedTaskSource> source = co_await reading;
  if (!source) co_return Tasks{};
  Future<Tasks> fetching = fetchAssignedTasks(std::move(source->client), std::move(source->projects), source->userId);
  co_return co_await fetching;
}

Future<Tasks> loadTodaysTasks(platform::Ref ref) {
  Future<std::optional<AssignedTaskSource>> reading = watchAssignedTaskSource(ref);
  std::optional<AssignedTaskSource> source = co_await reading;
  if (!source) co_return Tasks{};
  // These references point into source, which stays in the coroutine's frame until both sweeps are
  // done.
  const Client& client = source->client;
  const ProjectNotifier::Projects& projects = source->projects;
  const std::string& userId = source->userId;
  // The clock's milliseconds become a UTC moment in microseconds, which localDate then turns into
  // the device's own date.
  const int today =
      localDate(tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true));
  Future<Tasks> active = fetchAssignedTasks(
      client, projects, userId, std::vector<tessarel::ProcessingStatus>{tessarel::ProcessingStatus::todayActive});
  // Started before the first sweep is awaited; an await in between would make the two run one
  // after the other.
  Future<Tasks> inProgress = fetchAssignedTasks(
      client, projects, userId, std::vector<tessarel::ProcessingStatus>{tessarel::ProcessingStatus::inProgress});
  Tasks tasks = co_await active;
  const Tasks spanning = co_await inProgress;
  std::set<std::string> seen;
  Tasks result;
  const auto add = [&seen, &result](const MyTask& task) {
    // The insert fails for an id already seen, which drops the duplicate. Issues without an id
    // share the empty key, so the first of them stands for all.
    if (seen.insert(task.issue->id.value_or("")).second) result.push_back(task);
  };
  // Active tasks go in first, so an issue found by both sweeps keeps its place among them.
  for (const MyTask& task : tasks) add(task);
  for (const MyTask& task : spanning) {
    const tessarel::LineItem& issue = *task.issue;
    if (!issue.timeStart || !issue.timeEnd) continue;
    // Both ends count as covered: with today 20250304, a span ending 20250304 stays and one ending
    // 20250303 is left out.
    if (calendarDateAsRead(*issue.timeStart) > today || calendarDateAsRead(*issue.timeEnd) < today) continue;
    add(task);
  }
  co_return result;
}

Future<CadixScheduleProjection> loadSchedule(platform::Ref ref, std::string projectId) {
  Future<Client> clientLoad = ref.watchFuture(tessarel::httpClientProvider);
  Client client = co_await clientLoad;
  Future<CadixScheduleProjection> fetching = fetchScheduleProjection(std::move(client), std::move(projectId));
  co_return co_await fetching;
}

}  // namespace

int calendarDateAsRead(const tessarel::DateTime& moment) {
  if (!moment.isUtc()) return localDate(moment);
  constexpr std::int64_t kMicrosPerDay = 86'400'000'000;
  const std::int64_t micros = moment.microsecondsSinceEpoch();
  // Rounds down rather than towards zero, so a moment before 1970 falls on its own day: -1
  // microsecond gives day -1, 31 December 1969.
  const std::int64_t days = micros >= 0 ? micros / kMicrosPerDay : -((-micros + kMicrosPerDay - 1) / kMicrosPerDay);
  return civilDate(days);
}

const platform::FutureProvider<Tasks> myTasksProvider =
    platform::FutureProvider<Tasks>("myTasksProvider", [](platform::Ref& ref) {
      platform::rebuildOnChange(ref, record_kind::issue);
      return loadMyTasks(ref);
    }).autoDispose(false);

const platform::FutureProvider<Tasks> todaysTasksProvider =
    platform::FutureProvider<Tasks>("todaysTasksProvider", [](platform::Ref& ref) {
      platform::rebuildOnChange(ref, record_kind::issue);
      return loadTodaysTasks(ref);
    }).autoDispose(false);

const platform::FutureProviderFamily<CadixScheduleProjection, std::string> cadixScheduleProjectionProvider =
    platform::FutureProviderFamily<CadixScheduleProjection, std::string>(
        "cadixScheduleProjectionProvider",
        [](platform::Ref& ref, const std::string& projectId) {
          platform::rebuildOnChange(ref, record_kind::issue);
          return loadSchedule(ref, projectId);
        })
        .autoDispose(false);

}  // namespace cadix
