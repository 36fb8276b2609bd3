/*
 * Turns a card's edits into field writes on the project's issue notifier and keeps count of those
 * running. Each setter first drops an edit whose field is already being written, then builds the
 * "set" and "remove" halves and passes them to write. That raises the field's count and starts the
 * coroutine writing, which lowers it again when the write has ended and posts a notice on a
 * failure. The counts are what the one-argument writing(field) reads, so they must stay paired.
 */
#include "hub/providers/issue_card_controller.h"

#include <exception>
#include <utility>

#include "hub/providers/issue_notifier.h"
#include "hub/utils/assignee_diff.h"
#include "hub/utils/issue_postpone.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"

namespace cadix {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;
using Issue = IssueCardController::Issue;

const platform::NotifierProviderFamily<IssueCardController, ProjectIssueKey> issueCardControllerProvider(
    "issueCardControllerProvider");

IssueCardController::IssueCardController(ProjectIssueKey key) : key_(std::move(key)) {}

// The type comes from the parent's own entry in the project's list; the parentLineItem inside the
// issue supplies only the id. The list is searched from the start, and the first entry with that
// id decides.
std::optional<tessarel::LineItemType> IssueCardController::parentType(const tessarel::LineItem& issue) {
  if (!issue.parentLineItem || !issue.parentLineItem->id) return std::nullopt;
  const auto* issues = container().read(issueProvider(key_.projectId)).value();
  if (!issues) return std::nullopt;
  for (const auto& entry : *issues) {
    if (entry->id == issue.parentLineItem->id) return tessarel::LineItemType::fromString(entry->lineItemType);
  }
  return std::nullopt;
}

Future<void> IssueCardController::writing(std::shared_ptr<IssueCardController> self, Field field, Issue issue, Json set,
                                          std::optional<Json> remove, Json alsoShown) {
  Future<void> updating =
      self->container()
          .notifier(issueProvider(self->key_.projectId))
          .setFields(issue->id.value_or(""), std::move(set), std::move(remove), std::move(alsoShown));
  // A cancellation is returned as well, not thrown, so the count below goes down on that path too.
  // Without this the field's control would stay off.
  const std::exception_ptr failure = co_await platform::failureOf(updating, platform::Cancellation::returned);
  --self->writing_[static_cast<std::size_t>(field)];
  // A cancelled write ends quietly, with neither a log line nor a notice.
  if (failure && !platform::isCancellation(failure)) {
    const std::string message = "Failed to update task: " + tessarel::describeException(failure).text;
    tessarel::logError(message);
    self->notices_.post({.severity = tessarel::UserNotificationSeverity::error, .text = message});
  }
  self->changed();
}

Future<void> IssueCardController::write(Field field, Issue issue, Json set, std::optional<Json> remove,
                                        Json alsoShown) {
  // The slot is the position in Field, from 0 for status to 4 for dates, so a new field also needs
  // writing_ to grow beyond five. The count goes up before changed(), so views reading it then
  // find the control off.
  ++writing_[static_cast<std::size_t>(field)];
  changed();
  Future<void> work = writing(self<IssueCardController>(), field, std::move(issue), std::move(set), std::move(remove),
                              std::move(alsoShown));
  hold(work);
  return work;
}

Future<void> IssueCardController::setStatus(Issue issue, tessarel::ProcessingStatus status) {
  if (writing(Field::status) || issue->status == status) return Future<void>::ready();
  return write(Field::status, issue, Json{{"status", std::string(status.toJson())}}, std::nullopt);
}

// An empty string means the same as none. With "HIGH" stored, a choice of "" becomes none, differs
// from the old value and sends an empty "set" with "remove" {"priority": "HIGH"}.
Future<void> IssueCardController::setPriority(Issue issue, std::optional<std::string> priority) {
  if (priority && priority->empty()) priority.reset();
  const std::optional<std::string> old = issue->priority;
  if (writing(Field::priority) || priority == old) return Future<void>::ready();
  if (priority) return write(Field::priority, issue, Json{{"priority", *priority}}, std::nullopt);
  // old holds a value here: priority is none at this point, and the comparison above has already
  // returned if old were none too.
  return write(Field::priority, issue, Json::object(), Json{{"priority", *old}});
}

Future<void> IssueCardController::setType(Issue issue, tessarel::LineItemType type) {
  // The issue stores its type as the wire string, so the choice is converted first and the two are
  // compared as text.
  const std::string wire(type.toJson());
  if (writing(Field::type) || issue->lineItemType == wire) return Future<void>::ready();
  return write(Field::type, issue, Json{{"lineItemType", wire}}, std::nullopt);
}

// The comparison is left to computeAssigneeDiff, and an empty diff sends nothing. When the diff
// has only removals, "set" goes out as an empty object. Its shown part is passed along as
// alsoShown, apart from the two halves.
Future<void> IssueCardController::setAssignees(Issue issue, Users users) {
  AssigneeDiff diff = computeAssigneeDiff(issue->assignedUser, users);
  if (writing(Field::assignees) || diff.isEmpty()) return Future<void>::ready();
  return write(Field::assignees, issue, diff.set.value_or(Json::object()), std::move(diff.remove),
               std::move(diff.shown));
}

Future<void> IssueCardController::saveDates(Issue issue, Json set, Json remove, std::optional<tessarel::DateTime>,
                                            std::optional<tessarel::DateTime>) {
  if (writing(Field::dates) || (set.empty() && remove.empty())) return Future<void>::ready();
  // An empty "remove" is passed on as none, not as an empty object, so a save that only sets dates
  // has no "remove" half.
  std::optional<Json> removed;
  if (!remove.empty()) removed = std::move(remove);
  return write(Field::dates, issue, std::move(set), std::move(removed));
}

// Shares the dates slot with saveDates, so neither starts while the other runs. planPostpone works
// out the new dates from the issue's present end and start, the current time and the day count,
// and the plan is sent without a "remove" half.
Future<void> IssueCardController::postpone(Issue issue, int days) {
  if (writing(Field::dates)) return Future<void>::ready();
  const auto now = tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true);
  PostponePlan plan = planPostpone(issue->timeEnd, issue->timeStart, now, days);
  return write(Field::dates, issue, std::move(plan.set), std::nullopt);
}

}  // namespace cadix
