/*
 * Finds the task an inspector shows, works out which tasks it may be linked to, and sends its
 * edits to the project's issue notifier. The edit methods drop calls that would change nothing;
 * the rest start one of three coroutines, for a general write, a status change or a delete. Those
 * coroutines take their arguments by value and hold the controller's Live state weakly, so a
 * request can finish after the controller is gone: it still logs, but shows no toast and calls no
 * listener. A status change shows at once and is put back on failure, and a delete holds the busy
 * flag.
 */
#include "hub/features/project_hub/flow/task_panel_controller.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "hub/features/project_hub/flow/flow_functions.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/utils/assignee_diff.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;
using tessarel::ProcessingStatus;
using Live = TaskInspectorController::Live;

std::string inspectedIdOf(const tessarel::LineItem& task) { return task.id.value_or(""); }

// Looks at direct links only. Null links are passed over, and a link without an id matches
// nothing, since an empty optional never equals a string.
bool listsUpstreamTask(const tessarel::LineItem& task, const std::string& upstreamId) {
  return std::ranges::any_of(task.dependencyLineItems,
                             [&upstreamId](const InspectedTask& link) { return link && link->id == upstreamId; });
}

// Dereferences without a check, so the list must hold no null entries; both callers filter them
// out first. The stable sort keeps tasks of equal name in project order.
void sortInspectedByName(InspectedTasks& tasks) {
  std::ranges::stable_sort(tasks, [](const InspectedTask& a, const InspectedTask& b) {
    return taskNameOrUntitled(*a) < taskNameOrUntitled(*b);
  });
}

// Every task that waits on `rootId`, directly or through others. The links may form cycles already (another client
// wrote them), so each id is walked once.
std::set<std::string> tasksWaitingOn(const std::string& rootId, const InspectedTasks& projectTasks) {
  // Example: B lists A as upstream and C lists B. From A, the first pass finds B and queues it,
  // the second finds C, and the third finds nothing, which leaves {B, C}. In a cycle the root
  // itself can end up in the result.
  std::set<std::string> found;
  std::vector<std::string> pending{rootId};
  while (!pending.empty()) {
    const std::string upstream = std::move(pending.back());
    pending.pop_back();
    for (const InspectedTask& candidate : projectTasks) {
      if (!candidate || !candidate->id || !listsUpstreamTask(*candidate, upstream)) continue;
      // Only an id that is new to the set is queued, which is what ends the loop when links form a
      // cycle.
      if (found.insert(*candidate->id).second) pending.push_back(*candidate->id);
    }
  }
  return found;
}

std::string inspectorFailureText(const std::exception_ptr& failure) {
  return tessarel::describeException(failure).text;
}

// Sends one update: `set` holds the fields to write, `remove` those to take away, or nullopt for
// none. Success is silent here; a failure is logged, then shown if the controller still exists.
Future<void> inspectorWriting(platform::Ref ref, std::string projectId, InspectedTask task, Json set,
                              std::optional<Json> remove, std::weak_ptr<Live> live) {
  Future<void> sending = ref.container().notifier(issueProvider(projectId)).updateIssue(task, set, remove);
  const std::exception_ptr failure = co_await platform::failureOf(std::move(sending));
  if (!failure) co_return;
  tessarel::logError("Task update failed for " + inspectedIdOf(*task) + ": " + inspectorFailureText(failure));
  // The lock comes after the wait because the controller may have been destroyed meanwhile.
  // Holding the shared pointer keeps Live in place while the listener runs.
  const std::shared_ptr<Live> alive = live.lock();
  if (!alive) co_return;
  showCadixToast(ref.container(), TaskInspectorController::kUpdateFailed, TaskInspectorController::kUpdateFailedDetail);
  if (alive->onChange) alive->onChange();
}

// Ends the optimistic change begun in setStatus, which has already put the new status on the task;
// `old` is what to return to.
Future<void> inspectorChangingStatus(platform::Ref ref, std::string projectId, InspectedTask task,
                                     ProcessingStatus status, std::optional<ProcessingStatus> old,
                                     std::weak_ptr<Live> live) {
  Future<void> sending = ref.container()
                             .notifier(issueProvider(projectId))
                             .updateIssue(task, Json{{"status", std::string(status.toJson())}});
  const std::exception_ptr failure = co_await platform::failureOf(std::move(sending));
  if (!failure) {
    tessarel::logInfo("Task \"" + taskNameOrUntitled(*task) + "\" set to " + statusLabel(status));
    co_return;
  }
  // Restored before the check for a living controller: the task object is shared with other
  // holders, so the old status has to come back even when the inspector is gone.
  task->status = old;
  tessarel::logError("Status change failed for " + inspectedIdOf(*task) + ": " + inspectorFailureText(failure));
  const std::shared_ptr<Live> alive = live.lock();
  if (!alive) co_return;
  showCadixToast(ref.container(), TaskInspectorController::kStatusFailed);
  if (alive->onChange) alive->onChange();
}

void setInspectorBusy(Live& live, bool busy) {
  live.busy = busy;
  if (live.onChange) live.onChange();
}

// On failure the busy flag is cleared so that the delete can be tried again. On success it stays
// set, as the inspector is about to close.
Future<void> inspectorDeleting(platform::Ref ref, std::string projectId, InspectedTask task, std::weak_ptr<Live> live) {
  Future<void> sending = ref.container().notifier(issueProvider(projectId)).deleteIssue(task);
  const std::exception_ptr failure = co_await platform::failureOf(std::move(sending));
  const std::string name = taskNameOrUntitled(*task);
  if (failure) {
    tessarel::logError("Task delete failed for " + inspectedIdOf(*task) + ": " + inspectorFailureText(failure));
    const std::shared_ptr<Live> alive = live.lock();
    if (!alive) co_return;
    setInspectorBusy(*alive, false);
    showCadixToast(ref.container(), TaskInspectorController::kDeleteFailed);
    co_return;
  }
  tessarel::logInfo("Task \"" + name + "\" deleted");
  // The locked pointer is a temporary, dropped at once, so Live is not kept alive across the
  // closing below. The toast after it needs only `ref` and the copied `name`.
  if (!live.lock()) co_return;
  // Closing the inspectors destroys this controller's view (and the controller), so nothing of it is touched after.
  ref.container().notifier(panelControllerProvider).closeInspector();
  showCadixToast(ref.container(), TaskInspectorController::kDeleted, name);
}

}  // namespace

// The project's list wins over the single issue, which is read only when the list has no match.
// `loading` is set only when neither has the task, so a task already at hand is returned even
// during a reload.
TaskLookup findInspectedTask(platform::ProviderContainer& container, const std::string& projectId,
                             const std::string& taskId) {
  const auto& listed = container.read(issueProvider(projectId));
  if (const auto* tasks = listed.value()) {
    for (const InspectedTask& task : *tasks) {
      if (task && task->id == taskId) return {.task = task};
    }
  }
  const auto& single = container.read(issueDetailProvider(taskId));
  if (const auto* task = single.value(); task && *task) return {.task = *task};
  return {.loading = listed.isLoading() || single.isLoading()};
}

// Maps a status to its segment, several to one: queued and underReview both give 1. No status
// counts as 0, and -1 means that no segment stands for the status.
int taskStatusSegmentIndex(std::optional<ProcessingStatus> status) {
  if (!status) return 0;
  switch (*status) {
    case ProcessingStatus::backlog:
    case ProcessingStatus::notStarted:
    case ProcessingStatus::draft:
      return 0;
    case ProcessingStatus::inProgress:
    case ProcessingStatus::queued:
    case ProcessingStatus::underReview:
    case ProcessingStatus::submitted:
      return 1;
    case ProcessingStatus::todayActive:
      return 2;
    case ProcessingStatus::succeeded:
    case ProcessingStatus::approved:
      return 3;
    default:
      return -1;
  }
}

// Offers tasks that can become upstream of `task` without closing a loop. If B waits on A and C
// waits on B, neither B nor C is offered for A. The task itself, tasks without an id and those
// already linked are left out too.
InspectedTasks taskLinkCandidates(const tessarel::LineItem& task, const InspectedTasks& projectTasks) {
  const std::string id = inspectedIdOf(task);
  const std::set<std::string> waiting = tasksWaitingOn(id, projectTasks);
  InspectedTasks candidates;
  for (const InspectedTask& other : projectTasks) {
    if (!other || !other->id || *other->id == id || waiting.contains(*other->id)) continue;
    if (listsUpstreamTask(task, *other->id)) continue;
    candidates.push_back(other);
  }
  sortInspectedByName(candidates);
  // Cut after sorting, so the entries dropped are the last by name and not the last in project
  // order.
  if (candidates.size() > kTaskLinkMenuLimit) candidates.resize(kTaskLinkMenuLimit);
  return candidates;
}

// Direct dependents only, unlike tasksWaitingOn, which follows the links further.
InspectedTasks downstreamTasks(const tessarel::LineItem& task, const InspectedTasks& projectTasks) {
  const std::string id = inspectedIdOf(task);
  InspectedTasks downstream;
  for (const InspectedTask& other : projectTasks) {
    if (other && listsUpstreamTask(*other, id)) downstream.push_back(other);
  }
  sortInspectedByName(downstream);
  return downstream;
}

TaskInspectorController::TaskInspectorController(platform::ProviderContainer& container, std::string projectId)
    : container_(container), projectId_(std::move(projectId)) {}

TaskInspectorController::~TaskInspectorController() = default;

// Holds a single listener: a new one replaces the last, and an empty function turns notification
// off, since each call tests it first.
void TaskInspectorController::setOnChange(std::function<void()> onChange) { live_->onChange = std::move(onChange); }

bool TaskInspectorController::busy() const { return live_->busy; }

Future<void> TaskInspectorController::write(InspectedTask task, Json set, std::optional<Json> remove) {
  return inspectorWriting(container_.read(platform::containerRefProvider), projectId_, std::move(task), std::move(set),
                          std::move(remove), live_);
}

// The text is trimmed before it is compared, so " Plan " against "Plan" writes nothing. A blank
// name is ignored and never clears the stored one.
Future<void> TaskInspectorController::saveName(InspectedTask task, std::string text) {
  const std::string name(tessarel::trimText(text));
  if (name.empty() || name == task->name.value_or("")) return Future<void>::ready();
  return write(std::move(task), Json{{"name", name}}, std::nullopt);
}

Future<void> TaskInspectorController::saveDescription(InspectedTask task, std::string text) {
  const std::string description(tessarel::trimText(text));
  if (description == task->description.value_or("")) return Future<void>::ready();
  // Unlike a name, a description may be emptied, and that goes out as a removal. With none stored,
  // blank text has already returned above, because a missing description compares as empty.
  if (description.empty()) return write(std::move(task), Json::object(), Json{{"description", true}});
  return write(std::move(task), Json{{"description", description}}, std::nullopt);
}

Future<void> TaskInspectorController::setStatus(InspectedTask task, int segment) {
  if (segment < 0 || segment >= static_cast<int>(kTaskStatusSegments.size())) return Future<void>::ready();
  const ProcessingStatus status = kTaskStatusSegments[static_cast<std::size_t>(segment)];
  const std::optional<ProcessingStatus> old = task->status;
  // Compares statuses, not segments. Draft and backlog both show as segment 0, so picking segment
  // 0 again can still write for at least one of them.
  if (old == status) return Future<void>::ready();
  // Set before the request so that the listener, called next, already sees the new status.
  task->status = status;
  if (live_->onChange) live_->onChange();
  return inspectorChangingStatus(container_.read(platform::containerRefProvider), projectId_, std::move(task), status,
                                 old, live_);
}

Future<void> TaskInspectorController::setPriority(InspectedTask task, std::optional<std::string> priority) {
  const std::optional<std::string> old = task->priority;
  if (!priority) {
    if (!old) return Future<void>::ready();
    // The removal carries the old priority as its value, whereas description and dates carry true.
    // Without an old priority there is nothing to remove.
    return write(std::move(task), Json::object(), Json{{"priority", *old}});
  }
  if (priority == old) return Future<void>::ready();
  return write(std::move(task), Json{{"priority", *priority}}, std::nullopt);
}

// Sends only the difference between the current and the chosen users. Either half may be absent: a
// missing `set` becomes an empty object, and a missing `remove` stays nullopt.
Future<void> TaskInspectorController::setAssignees(InspectedTask task, Users users) {
  AssigneeDiff diff = computeAssigneeDiff(task->assignedUser, users);
  if (diff.isEmpty()) return Future<void>::ready();
  return write(std::move(task), diff.set.value_or(Json::object()), std::move(diff.remove));
}

Future<void> TaskInspectorController::saveDates(InspectedTask task, Json set, Json remove) {
  if (set.empty() && remove.empty()) return Future<void>::ready();
  std::optional<Json> removed;
  // An empty removal is passed on as nullopt, the form `write` uses for nothing to remove.
  if (!remove.empty()) removed = std::move(remove);
  return write(std::move(task), std::move(set), std::move(removed));
}

Future<void> TaskInspectorController::clearStart(InspectedTask task) {
  return write(std::move(task), Json::object(), Json{{"timeStart", true}});
}

Future<void> TaskInspectorController::clearEnd(InspectedTask task) {
  return write(std::move(task), Json::object(), Json{{"timeEnd", true}});
}

// The id must be in the project's list at the time of the call; if the list has no value or lacks
// the task, nothing is written. Loops and existing links are filtered in taskLinkCandidates, not
// here.
Future<void> TaskInspectorController::addDependency(InspectedTask task, std::string otherId) {
  const auto* tasks = container_.read(issueProvider(projectId_)).value();
  if (!tasks || std::ranges::none_of(*tasks, [&otherId](const InspectedTask& t) { return t && t->id == otherId; })) {
    return Future<void>::ready();
  }
  // Carries just the new link, not the full set of upstream tasks.
  return write(std::move(task), Json{{"dependencyLineItems", Json::array({{{"id", otherId}}})}}, std::nullopt);
}

Future<void> TaskInspectorController::removeDependency(InspectedTask task, std::string upstreamId) {
  return write(std::move(task), Json::object(), Json{{"dependencyLineItems", Json::array({{{"id", upstreamId}}})}});
}

Future<void> TaskInspectorController::deleteTask(InspectedTask task) {
  if (live_->busy) return Future<void>::ready();
  // Set before the request starts, so a second call returns at the check above while the first is
  // pending.
  setInspectorBusy(*live_, true);
  return inspectorDeleting(container_.read(platform::containerRefProvider), projectId_, std::move(task), live_);
}

}  // namespace cadix
