#include "hub/providers/issue_card_controller.h"

#include <exception>
#include <utility>

#include "hub/providers/issue_notifier.h"
#include "hub/utils/assignee_diff.h"
#include "hub/utils/issue_postpone.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;
using Issue = IssueCardController::Issue;

Future<void> sending(platform::Ref ref, std::string projectId, Issue issue, Json set, std::optional<Json> remove,
                     std::function<void()> restore, std::weak_ptr<IssueCardController::ErrorToast> toast) {
  Future<void> writing = [](platform::Ref ref, std::string projectId, Issue issue, Json set,
                            std::optional<Json> remove) -> Future<void> {
    Future<void> updating = ref.container().notifier(issueProvider(projectId)).updateIssue(issue, set, remove);
    co_await updating;
  }(std::move(ref), std::move(projectId), std::move(issue), std::move(set), std::move(remove));
  const std::exception_ptr failure = co_await platform::failureOf(writing, platform::Cancellation::returned);
  if (!failure) co_return;
  restore();
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  const std::string message = "Failed to update task: " + tessarel::describeException(failure).text;
  tessarel::logError(message);
  if (auto shown = toast.lock(); shown && *shown) (*shown)(message);
}

}  // namespace

IssueCardController::IssueCardController(platform::ProviderContainer& container, Issue issue, std::string projectId)
    : container_(container), issue_(std::move(issue)), projectId_(std::move(projectId)) {}

std::optional<tessarel::LineItemType> IssueCardController::parentType() const {
  if (!issue_->parentLineItem || !issue_->parentLineItem->id) return std::nullopt;
  const auto* issues = container_.read(issueProvider(projectId_)).value();
  if (!issues) return std::nullopt;
  for (const auto& entry : *issues) {
    if (entry->id == issue_->parentLineItem->id) return tessarel::LineItemType::fromString(entry->lineItemType);
  }
  return std::nullopt;
}

Future<void> IssueCardController::write(Json set, std::optional<Json> remove, std::function<void()> restore) {
  return sending(container_.read(platform::containerRefProvider), projectId_, issue_, std::move(set), std::move(remove),
                 std::move(restore), toast_);
}

Future<void> IssueCardController::setStatus(tessarel::ProcessingStatus status) {
  if (issue_->status == status) return Future<void>::ready();
  auto restore = [issue = issue_, old = issue_->status] { issue->status = old; };
  issue_->status = status;
  return write(Json{{"status", std::string(status.toJson())}}, std::nullopt, std::move(restore));
}

Future<void> IssueCardController::setPriority(std::optional<std::string> priority) {
  if (priority && priority->empty()) priority.reset();
  const std::optional<std::string> old = issue_->priority;
  if (priority == old) return Future<void>::ready();
  auto restore = [issue = issue_, old] { issue->priority = old; };
  issue_->priority = priority;
  if (priority) return write(Json{{"priority", *priority}}, std::nullopt, std::move(restore));
  return write(Json::object(), Json{{"priority", *old}}, std::move(restore));
}

Future<void> IssueCardController::setType(tessarel::LineItemType type) {
  const std::string wire(type.toJson());
  if (issue_->lineItemType == wire) return Future<void>::ready();
  auto restore = [issue = issue_, old = issue_->lineItemType] { issue->lineItemType = old; };
  issue_->lineItemType = wire;
  return write(Json{{"lineItemType", wire}}, std::nullopt, std::move(restore));
}

Future<void> IssueCardController::setAssignees(Users users) {
  AssigneeDiff diff = computeAssigneeDiff(issue_->assignedUser, users);
  if (diff.isEmpty()) return Future<void>::ready();
  auto restore = [issue = issue_, old = issue_->assignedUser] { issue->assignedUser = old; };
  issue_->assignedUser = std::move(users);
  return write(diff.set.value_or(Json::object()), std::move(diff.remove), std::move(restore));
}

Future<void> IssueCardController::saveDates(Json set, Json remove, std::optional<tessarel::DateTime> start,
                                            std::optional<tessarel::DateTime> due) {
  if (set.empty() && remove.empty()) return Future<void>::ready();
  auto restore = [issue = issue_, oldStart = issue_->timeStart, oldDue = issue_->timeEnd] {
    issue->timeStart = oldStart;
    issue->timeEnd = oldDue;
  };
  issue_->timeStart = start;
  issue_->timeEnd = due;
  std::optional<Json> removed;
  if (!remove.empty()) removed = std::move(remove);
  return write(std::move(set), std::move(removed), std::move(restore));
}

Future<void> IssueCardController::postpone(int days) {
  const auto now = tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true);
  PostponePlan plan = planPostpone(issue_->timeEnd, issue_->timeStart, now, days);
  auto restore = [issue = issue_, oldStart = issue_->timeStart, oldDue = issue_->timeEnd] {
    issue->timeStart = oldStart;
    issue->timeEnd = oldDue;
  };
  if (plan.start) issue_->timeStart = plan.start;
  issue_->timeEnd = plan.due;
  return write(std::move(plan.set), std::nullopt, std::move(restore));
}

}  // namespace cadix
