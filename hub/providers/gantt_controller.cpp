#include "hub/providers/gantt_controller.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "hub/providers/cadix_task_providers.h"
#include "hub/providers/issue_notifier.h"
#include "hub/utils/gantt_edits.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;
using MessageSlot = std::weak_ptr<GanttController::Message>;

void ganttSay(const MessageSlot& slot, const std::string& text, bool onErrorColour = false) {
  if (auto message = slot.lock(); message && *message) (*message)(text, onErrorColour);
}

std::string ganttNameOf(const tessarel::LineItem* issue) {
  return issue && issue->name && !issue->name->empty() ? *issue->name : "task";
}

void ganttReloadProject(platform::Ref ref, const std::string& projectId) {
  ref.container().invalidate(issueProvider(projectId));
  ref.container().invalidate(cadixScheduleProjectionProvider(projectId));
}

Json ganttIdList(const std::vector<std::string>& ids) {
  Json list = Json::array();
  for (const std::string& id : ids) list.push_back(Json{{"id", id}});
  return list;
}

// The write, then on success `apply` and the reload, on failure the log line and the message.
Future<std::optional<std::string>> ganttWriting(platform::Ref ref, std::string projectId, GanttController::Issue issue,
                                                Json set, std::optional<Json> remove) {
  Future<void> writing = ref.container().notifier(issueProvider(projectId)).updateIssue(issue, set, remove);
  Future<std::exception_ptr> outcome = platform::failureOf(std::move(writing));
  const std::exception_ptr failure = co_await outcome;
  if (failure) co_return tessarel::describeException(failure).text;
  co_return std::nullopt;
}

Future<void> ganttSavingDates(platform::Ref ref, std::string projectId, GanttController::Issue issue,
                              GanttDatePlan plan, MessageSlot slot) {
  Future<std::optional<std::string>> writing = ganttWriting(ref, projectId, issue, plan.setFields(), std::nullopt);
  const std::optional<std::string> error = co_await writing;
  if (error) {
    tessarel::logError("Failed to update task dates: " + *error);
    ganttSay(slot, "Failed to update dates: " + *error, true);
    co_return;
  }
  if (plan.newStart) issue->timeStart = plan.newStart;
  if (plan.newEnd) issue->timeEnd = plan.newEnd;
  ganttReloadProject(ref, projectId);
}

Future<void> ganttLinking(platform::Ref ref, std::string projectId, GanttController::Issue source,
                          GanttController::Issue target, MessageSlot slot) {
  const std::string sourceId = source->id.value_or("");
  Future<std::optional<std::string>> writing =
      ganttWriting(ref, projectId, target, Json{{"dependencyLineItems", ganttIdList({sourceId})}}, std::nullopt);
  const std::optional<std::string> error = co_await writing;
  if (error) {
    tessarel::logError("Failed to link tasks: " + *error);
    ganttSay(slot, "Failed to link: " + *error);
    co_return;
  }
  // The answer may list the new dependency already.
  if (std::ranges::none_of(target->dependencyLineItems,
                           [&](const auto& entry) { return entry && entry->id.value_or("") == sourceId; })) {
    target->dependencyLineItems.push_back(source);
  }
  ganttReloadProject(ref, projectId);
  ganttSay(slot, "Linked " + ganttNameOf(source.get()) + " to " + ganttNameOf(target.get()));
}

Future<void> ganttUnlinking(platform::Ref ref, std::string projectId, GanttController::Issue issue,
                            std::vector<std::string> predecessorIds, std::string removedName, MessageSlot slot) {
  const bool all = removedName.empty();
  Future<std::optional<std::string>> writing =
      ganttWriting(ref, projectId, issue, Json::object(), Json{{"dependencyLineItems", ganttIdList(predecessorIds)}});
  const std::optional<std::string> error = co_await writing;
  if (error) {
    tessarel::logError((all ? "Failed to remove dependencies: " : "Failed to remove dependency: ") + *error);
    ganttSay(slot, (all ? "Failed to remove: " : "Failed to unlink: ") + *error);
    co_return;
  }
  std::erase_if(issue->dependencyLineItems, [&](const auto& entry) {
    return !entry || std::ranges::find(predecessorIds, entry->id.value_or("")) != predecessorIds.end();
  });
  ganttReloadProject(ref, projectId);
  const std::size_t count = predecessorIds.size();
  ganttSay(slot, all ? "Removed " + std::to_string(count) + (count == 1 ? " link" : " links")
                     : "Unlinked from " + removedName);
}

}  // namespace

GanttController::GanttController(platform::ProviderContainer& container, std::string projectId)
    : container_(container), projectId_(std::move(projectId)) {}

Future<void> GanttController::saveDates(Issue issue, const GanttDatePlan& plan) {
  if (!issue || (!plan.newStart && !plan.newEnd)) return Future<void>::ready();
  return ganttSavingDates(container_.read(platform::containerRefProvider), projectId_, std::move(issue), plan,
                          message_);
}

Future<void> GanttController::link(std::vector<Issue> issues, std::string sourceId, Issue target) {
  if (!target) return Future<void>::ready();
  switch (ganttLinkRefusal(issues, sourceId, *target)) {
    case GanttLinkRefusal::alreadyLinked:
      ganttSay(message_, "Already linked");
      return Future<void>::ready();
    case GanttLinkRefusal::wouldCycle:
      ganttSay(message_, "Would create a cycle");
      return Future<void>::ready();
    case GanttLinkRefusal::sameIssue:
      return Future<void>::ready();
    case GanttLinkRefusal::none:
      break;
  }
  const auto source = std::ranges::find_if(issues, [&](const Issue& each) { return each && each->id == sourceId; });
  return ganttLinking(container_.read(platform::containerRefProvider), projectId_, *source, std::move(target),
                      message_);
}

Future<void> GanttController::unlink(Issue issue, std::string predecessorId) {
  if (!issue) return Future<void>::ready();
  const auto entry = std::ranges::find_if(
      issue->dependencyLineItems, [&](const auto& each) { return each && each->id.value_or("") == predecessorId; });
  if (entry == issue->dependencyLineItems.end()) return Future<void>::ready();
  const std::string name = ganttNameOf(entry->get());
  return ganttUnlinking(container_.read(platform::containerRefProvider), projectId_, std::move(issue),
                        {std::move(predecessorId)}, name, message_);
}

Future<void> GanttController::unlinkAll(Issue issue) {
  if (!issue || issue->dependencyLineItems.empty()) return Future<void>::ready();
  std::vector<std::string> ids;
  for (const auto& entry : issue->dependencyLineItems) {
    if (entry) ids.push_back(entry->id.value_or(""));
  }
  return ganttUnlinking(container_.read(platform::containerRefProvider), projectId_, std::move(issue), std::move(ids),
                        std::string(), message_);
}

}  // namespace cadix
