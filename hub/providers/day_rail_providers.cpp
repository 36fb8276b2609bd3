/*
 * Builds the rail lists from three watched sources: the project list, the task lists and the
 * signed-in user's id. Both loaders await the projects, pass tasks through the same filter in
 * takeTasks and sort the result once at the end; one does so for a single project, the other for
 * the whole list. The retry invalidates the source lists rather than the rails, which watch them
 * and so run again.
 */
#include "hub/providers/day_rail_providers.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "hub/providers/issue_notifier.h"
#include "hub/providers/project_notifier.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using RailTasks = std::vector<DayRailTask>;

// The signed-in user's id, watched; none without a sign-in seam.
std::optional<std::string> railUserId(const platform::Ref& ref) {
  return tessarel::hasAuthControllerSeam() ? tessarel::authControllerSeam().watchSignedInUserId(ref) : std::nullopt;
}

bool assignedTo(const tessarel::LineItem& task, const std::string& userId) {
  // Null entries in the list are passed over.
  for (const auto& user : task.assignedUser)
    if (user && user->id == userId) return true;
  return false;
}

// Appends the rail rows of one project's tasks, in list order. A task is one row however often the lists name it
// (a project listed twice, a task listed again under its parent): its id is taken once.
void takeTasks(RailTasks& into, std::set<std::string>& taken, const IssueNotifier::Issues& tasks,
               const ProjectNotifier::Project& project, DayRailScope scope, const std::optional<std::string>& userId) {
  for (const auto& task : tasks) {
    // One date is enough: a task with only an end stays in.
    if (!task || (!task->timeStart && !task->timeEnd)) continue;
    if (task->status == tessarel::ProcessingStatus::cancelled) continue;
    if (scope == DayRailScope::mine && (!userId || !assignedTo(*task, *userId))) continue;
    // Comes after the filters, so an id is taken only by a row that is really appended; a rejected
    // copy does not block a later one that passes. A task without an id cannot be recognised again
    // and is appended each time.
    if (task->id && !taken.insert(*task->id).second) continue;
    into.push_back(DayRailTask{task, project});
  }
}

// `ref` and `key` are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first co_await.
Future<RailTasks> loadProjectRail(platform::Ref ref, DayRailKey key) {
  Future<ProjectNotifier::Projects> projectsLoad = ref.watchFuture(projectProvider);
  const ProjectNotifier::Projects projects = co_await projectsLoad;
  ProjectNotifier::Project project;
  // The loop runs to the end, so the last of several entries with this id is used.
  for (const auto& listed : projects)
    if (listed && listed->id == key.projectId) project = listed;
  // Leaves before the task list is watched, so an unknown project asks for no tasks.
  if (!project) co_return RailTasks{};
  Future<IssueNotifier::Issues> tasksLoad = ref.watchFuture(issueProvider(key.projectId));
  const IssueNotifier::Issues tasks = co_await tasksLoad;
  RailTasks rail;
  std::set<std::string> taken;
  takeTasks(rail, taken, tasks, project, key.scope, railUserId(ref));
  sortDayRail(rail);
  co_return rail;
}

Future<RailTasks> loadPortfolioRail(platform::Ref ref, DayRailScope scope) {
  Future<ProjectNotifier::Projects> projectsLoad = ref.watchFuture(projectProvider);
  const ProjectNotifier::Projects projects = co_await projectsLoad;
  const std::optional<std::string> userId = railUserId(ref);
  // All lists are asked for before the first is awaited; awaiting inside this loop would load them
  // one after another.
  std::vector<Future<IssueNotifier::Issues>> loads;
  for (const auto& project : projects) {
    if (project && project->id) loads.push_back(ref.watchFuture(issueProvider(*project->id)));
  }
  RailTasks rail;
  std::set<std::string> taken;
  // Counts only the projects that have a load, so the test below must match the one in the loop
  // above. For projects A, null, B the loads are 0 and 1, and B reads loads[1]; with differing
  // tests, tasks would be paired with the wrong project.
  std::size_t next = 0;
  for (const auto& project : projects) {
    if (!project || !project->id) continue;
    const IssueNotifier::Issues tasks = co_await loads[next++];
    takeTasks(rail, taken, tasks, project, scope, userId);
  }
  sortDayRail(rail);
  co_return rail;
}

}  // namespace

std::string toString(const DayRailKey& key) { return key.projectId + "/" + toString(key.scope); }

std::string toString(DayRailScope scope) { return scope == DayRailScope::team ? "team" : "mine"; }

const platform::FutureProviderFamily<RailTasks, DayRailKey> projectDayRailTasksProvider =
    platform::FutureProviderFamily<RailTasks, DayRailKey>(
        "projectDayRailTasksProvider",
        [](platform::Ref& ref, const DayRailKey& key) { return loadProjectRail(ref, key); });

const platform::FutureProviderFamily<RailTasks, DayRailScope> portfolioDayRailTasksProvider =
    platform::FutureProviderFamily<RailTasks, DayRailScope>(
        "portfolioDayRailTasksProvider",
        [](platform::Ref& ref, const DayRailScope& scope) { return loadPortfolioRail(ref, scope); });

void retryDayRail(platform::ProviderContainer& container, const std::optional<std::string>& projectId) {
  if (container.read(projectProvider).hasError()) container.invalidate(projectProvider);
  if (projectId) {
    container.invalidate(issueProvider(*projectId));
  } else {
    container.invalidateFamily(issueProvider);
  }
}

}  // namespace cadix
