#include "hub/providers/issue_detail_controller.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/issue_write_queue.h"
#include "hub/utils/assignee_diff.h"
#include "hub/utils/issue_metadata.h"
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
using Issue = IssueDetailController::Issue;
using ToastSlot = std::weak_ptr<IssueDetailController::ErrorToast>;

Issue heldIssue(platform::ProviderContainer& container, const std::string& issueId) {
  const platform::AsyncValue<Issue>& state = container.read(issueDetailProvider(issueId));
  const Issue* held = state.value();
  return held ? *held : nullptr;
}

// True when the write went through; a failure is logged and shown while the toast's owner lives.
Future<bool> writingDetail(platform::Ref ref, std::string issueId, Json set, std::optional<Json> remove,
                           std::string failurePrefix, ToastSlot toast) {
  Future<void> writing = ref.container().notifier(issueDetailProvider(issueId)).updateField(set, remove);
  const std::exception_ptr failure = co_await platform::failureOf(std::move(writing));
  if (!failure) co_return true;
  const std::string message = failurePrefix + tessarel::describeException(failure).text;
  tessarel::logError(message);
  if (auto shown = toast.lock(); shown && *shown) (*shown)(message);
  co_return false;
}

Future<void> detailWriteEnded(Future<bool> writing) { (void)co_await writing; }

Json idList(const std::string& id) { return Json::array({Json{{"id", id}}}); }

Future<void> assigning(platform::Ref ref, std::string issueId, Future<bool> writing, Issue record,
                       IssueDetailController::Users before) {
  const bool written = co_await writing;
  if (!written) {
    record->assignedUser = std::move(before);
    co_return;
  }
  Future<void> refreshing = ref.container().notifier(issueDetailProvider(issueId)).refresh();
  co_await refreshing;
}

// The answer already carries the list when the backend nests it; the change goes in when it does not.
Future<void> linking(platform::Ref ref, std::string issueId, Future<bool> writing, Issue dependency,
                     std::optional<std::string> removedId) {
  const bool written = co_await writing;
  if (!written || !ref.mounted()) co_return;
  platform::ProviderContainer& container = ref.container();
  if (Issue shown = heldIssue(container, issueId)) {
    auto& list = shown->dependencyLineItems;
    if (removedId) {
      std::erase_if(list, [&removedId](const Issue& entry) { return entry && entry->id == removedId; });
    } else if (std::ranges::none_of(
                   list, [&dependency](const Issue& entry) { return entry && entry->id == dependency->id; })) {
      list.push_back(dependency);
    }
  }
  container.invalidate(issueDetailProvider(issueId));
  container.invalidateFamily(issueProvider);
}

enum class DescriptionPart { sprintGoal, visibleText };

// Behind the issue's earlier writes, so the body carries what they stored.
Future<bool> writingDescriptionPart(platform::Ref ref, std::string issueId, DescriptionPart part, std::string text,
                                    ToastSlot toast) {
  Future<void> settled =
      ref.container().read(issueWriteQueueProvider)->run(issueId, [] { return Future<void>::ready(); });
  co_await settled;
  if (!ref.mounted()) co_return false;
  const Issue shown = heldIssue(ref.container(), issueId);
  if (!shown) co_return true;
  std::string description = part == DescriptionPart::sprintGoal ? descriptionWithSprintGoal(shown->description, text)
                                                                : descriptionWithVisibleText(shown->description, text);
  Future<bool> writing = writingDetail(ref, std::move(issueId), Json{{"description", std::move(description)}},
                                       std::nullopt, "Failed to update task: ", std::move(toast));
  co_return co_await writing;
}

}  // namespace

std::string descriptionWithSprintGoal(const std::optional<std::string>& description, const std::string& goal) {
  IssueMetadata metadata = IssueMetadata::parse(description);
  const std::string trimmed(tessarel::trimText(goal));
  metadata.sprintGoal = trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
  return metadata.embed(IssueMetadata::stripMeta(description));
}

std::string descriptionWithVisibleText(const std::optional<std::string>& description, const std::string& visibleText) {
  return IssueMetadata::parse(description).embed(std::string(tessarel::trimText(visibleText)));
}

std::vector<Issue> dependencyCandidates(const std::vector<Issue>& projectIssues, const tessarel::LineItem& issue) {
  std::set<std::string> excluded;
  if (issue.id) excluded.insert(*issue.id);
  for (const Issue& dependency : issue.dependencyLineItems) {
    if (dependency && dependency->id) excluded.insert(*dependency->id);
  }
  std::vector<Issue> candidates;
  for (const Issue& entry : projectIssues) {
    if (entry && !excluded.contains(entry->id.value_or(""))) candidates.push_back(entry);
  }
  return candidates;
}

IssueDetailController::IssueDetailController(platform::ProviderContainer& container, std::string issueId,
                                             std::string projectId)
    : container_(container), issueId_(std::move(issueId)), projectId_(std::move(projectId)) {}

IssueDetailController::~IssueDetailController() { *toast_ = nullptr; }

Issue IssueDetailController::issue() const { return heldIssue(container_, issueId_); }

std::optional<tessarel::LineItemType> IssueDetailController::parentType() const {
  const Issue shown = issue();
  if (!shown || !shown->parentLineItem) return std::nullopt;
  if (shown->parentLineItem->lineItemType)
    return tessarel::LineItemType::fromString(shown->parentLineItem->lineItemType);
  const auto* issues = container_.read(issueProvider(projectId_)).value();
  if (!issues) return std::nullopt;
  for (const Issue& entry : *issues) {
    if (entry && entry->id == shown->parentLineItem->id) return tessarel::LineItemType::fromString(entry->lineItemType);
  }
  return std::nullopt;
}

std::vector<Issue> IssueDetailController::dependencyCandidates() const {
  const Issue shown = issue();
  const auto* issues = container_.read(issueProvider(projectId_)).value();
  if (!shown || !issues) return {};
  return cadix::dependencyCandidates(*issues, *shown);
}

Future<bool> IssueDetailController::write(Json set, std::optional<Json> remove, std::string failurePrefix) {
  return writingDetail(container_.read(platform::containerRefProvider), issueId_, std::move(set), std::move(remove),
                       std::move(failurePrefix), toast_);
}

Future<void> IssueDetailController::setStatus(tessarel::ProcessingStatus status) {
  const Issue shown = issue();
  if (!shown || shown->status == status) return Future<void>::ready();
  return detailWriteEnded(
      write(Json{{"status", std::string(status.toJson())}}, std::nullopt, "Failed to update task: "));
}

Future<void> IssueDetailController::setType(tessarel::LineItemType type) {
  const Issue shown = issue();
  const std::string wire(type.toJson());
  if (!shown || tessarel::LineItemType::fromString(shown->lineItemType).toJson() == wire) return Future<void>::ready();
  return detailWriteEnded(write(Json{{"lineItemType", wire}}, std::nullopt, "Failed to update task: "));
}

Future<void> IssueDetailController::setPriority(std::optional<std::string> priority) {
  const Issue shown = issue();
  if (!shown) return Future<void>::ready();
  if (priority && priority->empty()) priority.reset();
  const std::optional<std::string> old = shown->priority;
  if (priority == old || (!priority && (!old || old->empty()))) return Future<void>::ready();
  if (priority) return detailWriteEnded(write(Json{{"priority", *priority}}, std::nullopt, "Failed to update task: "));
  return detailWriteEnded(write(Json::object(), Json{{"priority", *old}}, "Failed to update task: "));
}

Future<void> IssueDetailController::setAssignees(Users users) {
  const Issue shown = issue();
  if (!shown) return Future<void>::ready();
  AssigneeDiff diff = computeAssigneeDiff(shown->assignedUser, users);
  if (diff.isEmpty()) return Future<void>::ready();
  Users before = shown->assignedUser;
  shown->assignedUser = std::move(users);
  Future<bool> writing = write(diff.set.value_or(Json::object()), std::move(diff.remove), "Failed to update task: ");
  return assigning(container_.read(platform::containerRefProvider), issueId_, std::move(writing), shown,
                   std::move(before));
}

Future<void> IssueDetailController::saveDates(Json set, Json remove) {
  if (set.empty() && remove.empty()) return Future<void>::ready();
  std::optional<Json> removed;
  if (!remove.empty()) removed = std::move(remove);
  return detailWriteEnded(write(std::move(set), std::move(removed), "Failed to update task: "));
}

Future<bool> IssueDetailController::saveName(std::string text) {
  const std::string name(tessarel::trimText(text));
  if (name.empty()) return Future<bool>::ready(true);
  return write(Json{{"name", name}}, std::nullopt, "Failed to update task: ");
}

Future<bool> IssueDetailController::saveSprintGoal(std::string goal) {
  return writingDescriptionPart(container_.read(platform::containerRefProvider), issueId_, DescriptionPart::sprintGoal,
                                std::move(goal), toast_);
}

Future<bool> IssueDetailController::saveVisibleDescription(std::string text) {
  return writingDescriptionPart(container_.read(platform::containerRefProvider), issueId_, DescriptionPart::visibleText,
                                std::move(text), toast_);
}

Future<void> IssueDetailController::addDependency(Issue dependency) {
  if (!dependency || !dependency->id) return Future<void>::ready();
  Future<bool> writing =
      write(Json{{"dependencyLineItems", idList(*dependency->id)}}, std::nullopt, "Failed to add dependency: ");
  return linking(container_.read(platform::containerRefProvider), issueId_, std::move(writing), std::move(dependency),
                 std::nullopt);
}

Future<void> IssueDetailController::removeDependency(std::string dependencyId) {
  Future<bool> writing =
      write(Json::object(), Json{{"dependencyLineItems", idList(dependencyId)}}, "Failed to remove dependency: ");
  return linking(container_.read(platform::containerRefProvider), issueId_, std::move(writing), nullptr,
                 std::move(dependencyId));
}

}  // namespace cadix
