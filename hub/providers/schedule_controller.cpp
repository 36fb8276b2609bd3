/*
 * Proposals are computed afresh from the project's loaded issue list and filtered through one set
 * of keys, which both rejecting and applying fill. Applying marks the proposal's key as running,
 * hands the date change to the project's issue notifier and then settles the key: success turns it
 * into a dismissed one, an ordinary failure only frees it. State changes end in changed(), so that
 * listeners read the sets and the index again.
 */
#include "hub/providers/schedule_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "hub/models/panel_request.h"
#include "hub/providers/cadix_task_providers.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/utils/task_texts.h"
#include "platform/async/cancellation.h"
#include "platform/async/save_scope.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/civil_date.h"

namespace cadix {

using tessarel::platform::Future;
namespace platform = tessarel::platform;

const platform::NotifierProviderFamily<ScheduleController, std::string> scheduleControllerProvider(
    "scheduleControllerProvider");

ScheduleController::ScheduleController(std::string projectId) : projectId_(std::move(projectId)) {}

std::vector<ResequenceConflict> ScheduleController::proposals() {
  const auto& issues = container().read(issueProvider(projectId_));
  // An error yields no proposals even when an older value is still there.
  if (!issues.value() || issues.hasError()) return {};
  std::vector<ResequenceConflict> left = computeResequenceConflicts(*issues.value());
  std::erase_if(left, [this](const ResequenceConflict& conflict) { return dismissed_.contains(conflict.key()); });
  return left;
}

std::size_t ScheduleController::shownIndex(std::size_t count) const {
  // The zero case comes first because count - 1 would wrap round in an unsigned type. With the
  // index at 4 and 3 proposals left, 2 is shown.
  return count == 0 ? 0 : std::min(queueIndex_, count - 1);
}

void ScheduleController::showIndex(std::size_t index) {
  queueIndex_ = index;
  changed();
}

void ScheduleController::dismiss(const ResequenceConflict& conflict) {
  dismissed_.insert(conflict.key());
  changed();
}

Future<void> ScheduleController::apply(ResequenceConflict conflict) {
  std::string key = conflict.key();
  if (applying_.contains(key) || !conflict.second) return Future<void>::ready();
  const int shift = conflict.shiftDays();
  // Nothing has to move, so the key is dismissed here and the proposal is not offered again.
  if (shift <= 0) {
    dismissed_.insert(key);
    changed();
    return Future<void>::ready();
  }
  // Marked before the request starts, so that a second press already finds the key.
  applying_.insert(key);
  changed();
  // Built before the conflict is moved into the coroutine, after which its task pointer can no
  // longer be relied on.
  const std::string what = "Resequence " + conflict.second->id.value_or("");
  Future<void> flow = moving(self<ScheduleController>(), std::move(conflict), std::move(key), shift);
  platform::SaveScope::application().run(what, flow);
  hold(flow);
  return flow;
}

Future<void> ScheduleController::moving(std::shared_ptr<ScheduleController> self, ResequenceConflict conflict,
                                        std::string key, int shiftDays) {
  const std::string taskId = conflict.second->id.value_or("");
  // The lambda captures nothing and takes all it needs as parameters: those are kept in the
  // coroutine's frame, while captures would die with the temporary lambda at the first suspension.
  Future<void> attempt = [](std::shared_ptr<ScheduleController> self, ResequenceConflict conflict, std::string key,
                            int shiftDays) -> Future<void> {
    const IssueNotifier::Issue task = conflict.second;
    tessarel::Json set = tessarel::Json::object();
    // An end the task lacks is left out of the update rather than sent empty. With a shift of 3, a
    // start at 08:00 on the 10th becomes 08:00 on the 13th, local time, written as UTC.
    if (task->timeStart) set["timeStart"] = tessarel::addLocalDays(*task->timeStart, shiftDays).toIso8601Utc();
    if (task->timeEnd) set["timeEnd"] = tessarel::addLocalDays(*task->timeEnd, shiftDays).toIso8601Utc();
    const std::string name = taskNameOrUntitled(*task);
    Future<void> update = self->container().notifier(issueProvider(self->projectId_)).updateIssue(task, set);
    co_await update;
    tessarel::logInfo("Resequence applied: \"" + name + "\" moved " + std::to_string(shiftDays) + " day(s)");
    self->applying_.erase(key);
    self->dismissed_.insert(key);
    self->toasts_.post({.title = "Resequence set",
                        .subtitle = "\u2018" + name + "\u2019 moved to " +
                                    formatCadixDayYear(tessarel::localMidnight(conflict.proposedStart))});
    self->changed();
  }(self, std::move(conflict), key, shiftDays);
  // The failure is fetched as a value, not thrown, which keeps apply's promise never to fail. A
  // cancellation ends without log or toast.
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure || platform::isCancellation(failure)) co_return;
  tessarel::logError("Resequence failed for " + taskId + ": " + tessarel::describeException(failure).text);
  // The key is not dismissed, so the proposal stays in the queue and can be applied again.
  self->applying_.erase(key);
  self->toasts_.post({.title = "Resequence not applied", .subtitle = "The dates were left as they are."});
  self->changed();
}

void ScheduleController::addTask() {
  container().notifier(panelControllerProvider).open(std::make_shared<CaptureSheet>(projectId_));
}

void ScheduleController::adjust(const ResequenceConflict& conflict) {
  if (conflict.second) inspect(conflict.second->id.value_or(""));
}

void ScheduleController::intercept(const ResequenceConflict& conflict) {
  if (conflict.first) inspect(conflict.first->id.value_or(""));
}

void ScheduleController::inspect(const std::string& taskId) {
  container().notifier(panelControllerProvider).open(std::make_shared<TaskPanel>(projectId_, taskId));
}

void ScheduleController::retryProjection() { container().invalidate(cadixScheduleProjectionProvider(projectId_)); }

}  // namespace cadix
