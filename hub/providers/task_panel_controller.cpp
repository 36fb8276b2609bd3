/*
 * Finds the task a panel shows, works out which links it can take and sends the panel's edits to
 * the project's issue list. Field edits pass through write and its coroutine writing as a set half
 * and an optional remove half; status and delete have coroutines of their own, each guarded by a
 * flag that is raised before the work starts. The coroutines take the controller as a shared
 * pointer, queue toasts for failures and finish an answered request with changed(), so views find
 * flags, drafts and toasts already up to date.
 */
#include "hub/providers/task_panel_controller.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/unconfirmed_write.h"
#include "hub/utils/assignee_diff.h"
#include "hub/utils/task_texts.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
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

std::string panelTaskIdOf(const tessarel::LineItem& task) { return task.id.value_or(""); }

// Null links are skipped, and a link without an id matches nothing, since an empty optional never
// equals a string.
bool listsUpstreamTask(const tessarel::LineItem& task, const std::string& upstreamId) {
  return std::ranges::any_of(task.dependencyLineItems,
                             [&upstreamId](const PanelTask& link) { return link && link->id == upstreamId; });
}

// Dereferences each entry, so callers must leave null tasks out first. Tasks of equal name keep
// their order in the project list.
void sortTasksByName(PanelTasks& tasks) {
  std::ranges::stable_sort(
      tasks, [](const PanelTask& a, const PanelTask& b) { return taskNameOrUntitled(*a) < taskNameOrUntitled(*b); });
}

// Every task that waits on `rootId`, directly or through others. The links may form cycles already (another client
// wrote them), so each id is walked once.
std::set<std::string> tasksWaitingOn(const std::string& rootId, const PanelTasks& projectTasks) {
  // Holds the result and also marks what was reached. If B waits on A and C on B, the walk from A
  // finds B, then C through B. In a cycle the root itself can end up in the set.
  std::set<std::string> found;
  std::vector<std::string> pending{rootId};
  while (!pending.empty()) {
    const std::string upstream = std::move(pending.back());
    pending.pop_back();
    for (const PanelTask& candidate : projectTasks) {
      if (!candidate || !candidate->id || !listsUpstreamTask(*candidate, upstream)) continue;
      // An id is queued only when it is new to the set; without that test a cycle would keep the
      // loop running forever.
      if (found.insert(*candidate->id).second) pending.push_back(*candidate->id);
    }
  }
  return found;
}

std::string panelFailureText(const std::exception_ptr& failure) { return tessarel::describeException(failure).text; }

// Whether the tasks of `projectId`, read afresh, hold `taskId` at `status`.
Future<bool> statusLanded(platform::ProviderContainer* container, std::string projectId, std::string taskId,
                          ProcessingStatus status) {
  Future<IssueNotifier::Issues> reading = container->refresh(issueProvider(projectId));
  const IssueNotifier::Issues tasks = co_await reading;
  for (const IssueNotifier::Issue& task : tasks) {
    // The first task with the id decides; a task missing from the fresh list counts as not landed.
    if (task && task->id == taskId) co_return task->status == status;
  }
  co_return false;
}

}  // namespace

TaskLookup findPanelTask(platform::ProviderContainer& container, const std::string& projectId,
                         const std::string& taskId) {
  const auto& listed = container.read(issueProvider(projectId));
  if (const auto* tasks = listed.value()) {
    for (const PanelTask& task : *tasks) {
      if (task && task->id == taskId) return {.task = task};
    }
  }
  const auto& single = container.read(issueDetailProvider(taskId));
  if (const auto* task = single.value(); task && *task) return {.task = *task};
  // With no task and `loading` false, neither source has the task and neither is still fetching
  // it.
  return {.loading = listed.isLoading() || single.isLoading()};
}

// Several statuses share a segment, and the indices must match the order of kTaskStatusSegments:
// underReview shows as 1, the place of inProgress there. A task without a status shows as the
// first segment.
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

PanelTasks taskLinkCandidates(const tessarel::LineItem& task, const PanelTasks& projectTasks) {
  const std::string id = panelTaskIdOf(task);
  // If B waits on A and C on B, then for A both B and C are ruled out: making A wait on C would
  // close the circle A, C, B, A.
  const std::set<std::string> waiting = tasksWaitingOn(id, projectTasks);
  PanelTasks candidates;
  for (const PanelTask& other : projectTasks) {
    if (!other || !other->id || *other->id == id || waiting.contains(*other->id)) continue;
    if (listsUpstreamTask(task, *other->id)) continue;
    candidates.push_back(other);
  }
  sortTasksByName(candidates);
  // Cut after sorting, so the menu keeps the first names of the whole set rather than the first
  // tasks of the list.
  if (candidates.size() > kTaskLinkMenuLimit) candidates.resize(kTaskLinkMenuLimit);
  return candidates;
}

// Lists direct links alone, unlike tasksWaitingOn: with B waiting on A and C on B, A's downstream
// is B. The result is not cut to the menu limit.
PanelTasks downstreamTasks(const tessarel::LineItem& task, const PanelTasks& projectTasks) {
  const std::string id = panelTaskIdOf(task);
  PanelTasks downstream;
  for (const PanelTask& other : projectTasks) {
    if (other && listsUpstreamTask(*other, id)) downstream.push_back(other);
  }
  sortTasksByName(downstream);
  return downstream;
}

const platform::NotifierProviderFamily<TaskPanelController, ProjectIssueKey> taskPanelControllerProvider(
    "taskPanelControllerProvider");

TaskPanelController::TaskPanelController(ProjectIssueKey key) : key_(std::move(key)) {}

// Queues without notifying; the coroutines that call it run changed() afterwards.
void TaskPanelController::toast(std::string title, std::string subtitle) {
  toasts_.post({.title = std::move(title), .subtitle = std::move(subtitle)});
}

Future<void> TaskPanelController::writing(std::shared_ptr<TaskPanelController> self, PanelTask task, Json set,
                                          std::optional<Json> remove, Field field, std::string sent) {
  Future<void> sending =
      self->container().notifier(issueProvider(self->key_.projectId)).setFields(task->id.value_or(""), set, remove);
  // Turns a failed write into a value, so the clean-up of draft and sent text below runs for
  // success and failure alike.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(sending));
  // The answer is in: the field shows the stored text again, unless more was typed meanwhile.
  if (field != Field::none) {
    auto& draft = field == Field::name ? self->nameDraft_ : self->descriptionDraft_;
    (field == Field::name ? self->nameSent_ : self->descriptionSent_).reset();
    // Compares the raw text, not the trimmed name that was sent: a draft "Roof " saved as "Roof"
    // is dropped, while "Roof 2" typed before the answer came stays.
    if (draft == sent) draft.reset();
  }
  if (failure) {
    tessarel::logError("Task update failed for " + panelTaskIdOf(*task) + ": " + panelFailureText(failure));
    self->toast(kUpdateFailed, kUpdateFailedDetail);
  }
  self->changed();
}

// The one way out for field edits. The coroutine gets the controller as a shared pointer, and
// hold() keeps the provider from disposing it while the write runs.
Future<void> TaskPanelController::write(PanelTask task, Json set, std::optional<Json> remove, Field field,
                                        std::string sent) {
  Future<void> work =
      writing(self<TaskPanelController>(), std::move(task), std::move(set), std::move(remove), field, std::move(sent));
  hold(work);
  return work;
}

Future<void> TaskPanelController::saveName(PanelTask task, std::string text) {
  const std::string name(tessarel::trimText(text));
  if (name.empty()) {
    nameDraft_.reset();
    changed();
    return Future<void>::ready();
  }
  // `text` is compared untrimmed, as nameSent_ stores it. Once the answer is in, writing() clears
  // the mark and the same text can be sent again.
  if (nameSent_ == text) return Future<void>::ready();
  // Only blanks were added or nothing changed: with "Roof" stored, "Roof " sends nothing. The
  // draft goes only if it is still this text.
  if (name == task->name.value_or("")) {
    if (nameDraft_ == text) nameDraft_.reset();
    return Future<void>::ready();
  }
  // Set before write(), since writing() clears it; set afterwards, it could outlast a write that
  // had already ended and block that text from then on.
  nameSent_ = text;
  return write(std::move(task), Json{{"name", name}}, std::nullopt, Field::name, std::move(text));
}

Future<void> TaskPanelController::saveDescription(PanelTask task, std::string text) {
  const std::string description(tessarel::trimText(text));
  if (descriptionSent_ == text) return Future<void>::ready();
  // Blank text on a task without a description also ends here, so a removal is sent only when
  // there is something stored to remove.
  if (description == task->description.value_or("")) {
    if (descriptionDraft_ == text) descriptionDraft_.reset();
    return Future<void>::ready();
  }
  descriptionSent_ = text;
  // Unlike a blank name, a blank description is a real edit: it goes out as a removal in the
  // remove half, with an empty set half.
  if (description.empty()) {
    return write(std::move(task), Json::object(), Json{{"description", true}}, Field::description, std::move(text));
  }
  return write(std::move(task), Json{{"description", description}}, std::nullopt, Field::description, std::move(text));
}

Future<void> TaskPanelController::changingStatus(std::shared_ptr<TaskPanelController> self, PanelTask task,
                                                 ProcessingStatus status) {
  Future<void> sending =
      self->container().notifier(issueProvider(self->key_.projectId)).setStatus(task->id.value_or(""), status);
  // When its answer is lost, the project's tasks are read again before the status is offered again.
  Future<std::optional<std::string>> confirmed = sendOnce(
      std::move(sending),
      WriteLanding{"The status change was not confirmed", "the project's tasks",
                   [container = &self->container(), projectId = self->key_.projectId, id = task->id.value_or(""),
                    status] { return statusLanded(container, projectId, id, status); }});
  const std::exception_ptr failure = co_await platform::failureOf(confirmed, platform::Cancellation::returned);
  // A cancellation is passed on before any state changes, so it is neither logged nor toasted as a
  // failed status change.
  if (failure && platform::isCancellation(failure)) std::rethrow_exception(failure);
  self->settingStatus_ = false;
  if (!failure) {
    tessarel::logInfo("Task \"" + taskNameOrUntitled(*task) + "\" set to " + statusLabel(status));
    // A success can still carry a text from sendOnce, which is shown to the user.
    if (const std::optional<std::string> found = confirmed.get()) self->toast(*found);
  } else {
    tessarel::logError("Status change failed for " + panelTaskIdOf(*task) + ": " + panelFailureText(failure));
    // An unconfirmed outcome has its own wording; other failures read as kStatusFailed.
    const std::optional<std::string> told = unconfirmedText(failure);
    self->toast(told ? *told : std::string(kStatusFailed));
  }
  self->changed();
}

Future<void> TaskPanelController::setStatus(PanelTask task, int segment) {
  if (settingStatus_ || segment < 0 || segment >= static_cast<int>(kTaskStatusSegments.size())) {
    return Future<void>::ready();
  }
  const ProcessingStatus status = kTaskStatusSegments[static_cast<std::size_t>(segment)];
  // Compares statuses, not segments: picking segment 1 on an underReview task sends inProgress,
  // although that segment already shows as selected.
  if (task->status == status) return Future<void>::ready();
  settingStatus_ = true;
  changed();
  Future<void> work = changingStatus(self<TaskPanelController>(), std::move(task), status);
  hold(work);
  return work;
}

Future<void> TaskPanelController::setPriority(PanelTask task, std::optional<std::string> priority) {
  // Copied before the task is moved into write(), because the remove half names the old value:
  // clearing "HIGH" sends {"priority": "HIGH"} there.
  const std::optional<std::string> old = task->priority;
  if (!priority) {
    if (!old) return Future<void>::ready();
    return write(std::move(task), Json::object(), Json{{"priority", *old}});
  }
  if (priority == old) return Future<void>::ready();
  return write(std::move(task), Json{{"priority", *priority}}, std::nullopt);
}

Future<void> TaskPanelController::setAssignees(PanelTask task, Users users) {
  AssigneeDiff diff = computeAssigneeDiff(task->assignedUser, users);
  // The same people chosen again give an empty diff and send nothing.
  if (diff.isEmpty()) return Future<void>::ready();
  return write(std::move(task), diff.set.value_or(Json::object()), std::move(diff.remove));
}

Future<void> TaskPanelController::saveDates(PanelTask task, Json set, Json remove) {
  if (set.empty() && remove.empty()) return Future<void>::ready();
  // An empty remove half becomes no value at all, not an empty object.
  std::optional<Json> removed;
  if (!remove.empty()) removed = std::move(remove);
  return write(std::move(task), std::move(set), std::move(removed));
}

Future<void> TaskPanelController::clearStart(PanelTask task) {
  return write(std::move(task), Json::object(), Json{{"timeStart", true}});
}

Future<void> TaskPanelController::clearEnd(PanelTask task) {
  return write(std::move(task), Json::object(), Json{{"timeEnd", true}});
}

Future<void> TaskPanelController::addDependency(PanelTask task, std::string otherId) {
  const auto* tasks = container().read(issueProvider(key_.projectId)).value();
  // The list is read again here because the task may have left it since the menu was built; a list
  // with no value sends nothing either. Links that would close a cycle are kept out by
  // taskLinkCandidates, not by this check.
  if (!tasks || std::ranges::none_of(*tasks, [&otherId](const PanelTask& t) { return t && t->id == otherId; })) {
    return Future<void>::ready();
  }
  // Carries the new link alone, as [{"id": otherId}], not the task's whole list of links.
  return write(std::move(task), Json{{"dependencyLineItems", Json::array({{{"id", otherId}}})}}, std::nullopt);
}

// Does not look the upstream task up, so a link to a task that is no longer in the list can still
// be removed.
Future<void> TaskPanelController::removeDependency(PanelTask task, std::string upstreamId) {
  return write(std::move(task), Json::object(), Json{{"dependencyLineItems", Json::array({{{"id", upstreamId}}})}});
}

Future<void> TaskPanelController::deleting(std::shared_ptr<TaskPanelController> self, PanelTask task) {
  Future<void> sending = self->container().notifier(issueProvider(self->key_.projectId)).deleteIssue(task);
  const std::exception_ptr failure = co_await platform::failureOf(std::move(sending));
  const std::string name = taskNameOrUntitled(*task);
  // Lowered for both outcomes, so a failed delete can be tried again.
  self->busy_ = false;
  if (failure) {
    tessarel::logError("Task delete failed for " + panelTaskIdOf(*task) + ": " + panelFailureText(failure));
    self->toast(kDeleteFailed);
  } else {
    tessarel::logInfo("Task \"" + name + "\" deleted");
    // Set before changed(), so a panel woken by it finds the flag through takeDeleted().
    self->deleted_ = true;
    self->toast(kDeleted, name);
  }
  self->changed();
}

Future<void> TaskPanelController::deleteTask(PanelTask task) {
  if (busy_) return Future<void>::ready();
  busy_ = true;
  changed();
  Future<void> work = deleting(self<TaskPanelController>(), std::move(task));
  hold(work);
  return work;
}

}  // namespace cadix
