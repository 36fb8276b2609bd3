/*
 * Turns the timeline's edits into writes on the project's issues. An edit is checked first and may
 * end there with a ready future; otherwise a private coroutine sends it through ganttWriting and
 * waits for the failure text. On failure the coroutine logs and posts a message; on success it
 * changes the shared issue object in place and invalidates the project's issue provider. Each
 * coroutine has a shared pointer to the controller, which therefore outlives the wait.
 */
#include "hub/providers/gantt_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "hub/providers/issue_notifier.h"
#include "hub/utils/gantt_edits.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"

namespace cadix {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;

const platform::NotifierProviderFamily<GanttController, std::string> ganttControllerProvider("ganttControllerProvider");

namespace {

// Never returns an empty string, which unlinking relies on: there an empty name means that all
// dependencies go.
std::string ganttNameOf(const tessarel::LineItem* issue) {
  return issue && issue->name && !issue->name->empty() ? *issue->name : "task";
}

// A date or a link moves the task's dependants on the server: the chart's own list reads them (the projection and
// the other views follow the change the write published).
void ganttReloadProject(platform::ProviderContainer& container, const std::string& projectId) {
  container.invalidate(issueProvider(projectId));
}

// Ids "a" and "b" become [{"id":"a"},{"id":"b"}]. Starting from Json::array() makes an empty input
// [] and not null.
Json ganttIdList(const std::vector<std::string>& ids) {
  Json list = Json::array();
  for (const std::string& id : ids) list.push_back(Json{{"id", id}});
  return list;
}

// The write's failure text; none on success.
Future<std::optional<std::string>> ganttWriting(platform::Ref ref, std::string projectId, GanttController::Issue issue,
                                                Json set, std::optional<Json> remove) {
  Future<void> writing = ref.container().notifier(issueProvider(projectId)).updateIssue(issue, set, remove);
  // failureOf turns the write's failure into a value, so the callers clean up and report after a
  // plain co_await, without a try block.
  Future<std::exception_ptr> outcome = platform::failureOf(std::move(writing));
  const std::exception_ptr failure = co_await outcome;
  if (failure) co_return tessarel::describeException(failure).text;
  co_return std::nullopt;
}

}  // namespace

GanttController::GanttController(std::string projectId) : projectId_(std::move(projectId)) {}

void GanttController::say(std::string text, bool onErrorColour) {
  messages_.post({.text = std::move(text), .onErrorColour = onErrorColour});
  changed();
}

Future<void> GanttController::held(Future<void> work) {
  hold(work);
  return work;
}

// The plan is taken by value, since the coroutine can still be waiting when the reference given to
// saveDates is no longer valid.
Future<void> GanttController::savingDates(std::shared_ptr<GanttController> self, Issue issue, GanttDatePlan plan) {
  Future<std::optional<std::string>> writing =
      ganttWriting(self->ref(), self->projectId_, issue, plan.setFields(), std::nullopt);
  const std::optional<std::string> error = co_await writing;
  // Cleared ahead of the failure check, so that a failed save also lets the next one start.
  // Listeners hear of it through say on failure and through changed on success.
  self->savingId_.reset();
  if (error) {
    tessarel::logError("Failed to update task dates: " + *error);
    self->say("Failed to update dates: " + *error, true);
    co_return;
  }
  // Only an end that the plan moves is copied: a plan with newEnd alone leaves timeStart as it is.
  // Both come before changed(), so that listeners find the new dates when they are told.
  if (plan.newStart) issue->timeStart = plan.newStart;
  if (plan.newEnd) issue->timeEnd = plan.newEnd;
  self->changed();
  ganttReloadProject(self->container(), self->projectId_);
}

Future<void> GanttController::linking(std::shared_ptr<GanttController> self, Issue source, Issue target) {
  const std::string sourceId = source->id.value_or("");
  Future<std::optional<std::string>> writing = ganttWriting(
      self->ref(), self->projectId_, target, Json{{"dependencyLineItems", ganttIdList({sourceId})}}, std::nullopt);
  const std::optional<std::string> error = co_await writing;
  if (error) {
    tessarel::logError("Failed to link tasks: " + *error);
    self->say("Failed to link: " + *error);
    co_return;
  }
  // The answer may list the new dependency already.
  if (std::ranges::none_of(target->dependencyLineItems,
                           [&](const auto& entry) { return entry && entry->id.value_or("") == sourceId; })) {
    target->dependencyLineItems.push_back(source);
  }
  ganttReloadProject(self->container(), self->projectId_);
  self->say("Linked " + ganttNameOf(source.get()) + " to " + ganttNameOf(target.get()));
}

Future<void> GanttController::unlinking(std::shared_ptr<GanttController> self, Issue issue,
                                        std::vector<std::string> predecessorIds, std::string removedName) {
  // unlink passes a name that is never empty and unlinkAll an empty one, so the name alone picks
  // the wording of the messages.
  const bool all = removedName.empty();
  Future<std::optional<std::string>> writing = ganttWriting(self->ref(), self->projectId_, issue, Json::object(),
                                                            Json{{"dependencyLineItems", ganttIdList(predecessorIds)}});
  const std::optional<std::string> error = co_await writing;
  if (error) {
    tessarel::logError((all ? "Failed to remove dependencies: " : "Failed to remove dependency: ") + *error);
    self->say((all ? "Failed to remove: " : "Failed to unlink: ") + *error);
    co_return;
  }
  // Null entries are dropped as well. An entry without an id compares as "", the same text
  // unlinkAll lists for it, so it is removed too.
  std::erase_if(issue->dependencyLineItems, [&](const auto& entry) {
    return !entry || std::ranges::find(predecessorIds, entry->id.value_or("")) != predecessorIds.end();
  });
  ganttReloadProject(self->container(), self->projectId_);
  // Counts the ids sent, not the entries erased: two dependencies and a null entry give "Removed 2
  // links".
  const std::size_t count = predecessorIds.size();
  self->say(all ? "Removed " + std::to_string(count) + (count == 1 ? " link" : " links")
                : "Unlinked from " + removedName);
}

Future<void> GanttController::saveDates(Issue issue, const GanttDatePlan& plan) {
  // One save of dates blocks another for any issue of the project, while links and unlinks do not
  // look at savingId_.
  if (!issue || savingId_ || (!plan.newStart && !plan.newEnd)) return Future<void>::ready();
  // Set before the coroutine is started, because savingDates clears it at its end; set afterwards,
  // a write that ended at once would leave it behind and block every later save. An issue without
  // an id stores "", which still counts as a save in progress.
  savingId_ = issue->id.value_or("");
  changed();
  return held(savingDates(self<GanttController>(), std::move(issue), plan));
}

Future<void> GanttController::link(std::vector<Issue> issues, std::string sourceId, Issue target) {
  if (!target) return Future<void>::ready();
  // Refusals are settled here, before any request is made; only none goes on to the write.
  switch (ganttLinkRefusal(issues, sourceId, *target)) {
    case GanttLinkRefusal::alreadyLinked:
      say("Already linked");
      return Future<void>::ready();
    case GanttLinkRefusal::wouldCycle:
      say("Would create a cycle");
      return Future<void>::ready();
    case GanttLinkRefusal::sameIssue:
      return Future<void>::ready();
    case GanttLinkRefusal::none:
      break;
  }
  const auto source = std::ranges::find_if(issues, [&](const Issue& each) { return each && each->id == sourceId; });
  return held(linking(self<GanttController>(), *source, std::move(target)));
}

Future<void> GanttController::unlink(Issue issue, std::string predecessorId) {
  if (!issue) return Future<void>::ready();
  const auto entry = std::ranges::find_if(
      issue->dependencyLineItems, [&](const auto& each) { return each && each->id.value_or("") == predecessorId; });
  if (entry == issue->dependencyLineItems.end()) return Future<void>::ready();
  // Copied now because the success message needs it after the entry has been erased, and because
  // issue is moved away in the next statement.
  const std::string name = ganttNameOf(entry->get());
  return held(unlinking(self<GanttController>(), std::move(issue), {std::move(predecessorId)}, name));
}

Future<void> GanttController::unlinkAll(Issue issue) {
  if (!issue || issue->dependencyLineItems.empty()) return Future<void>::ready();
  // Gathered before issue is moved into the coroutine. Null entries have no id to send and are
  // skipped.
  std::vector<std::string> ids;
  for (const auto& entry : issue->dependencyLineItems) {
    if (entry) ids.push_back(entry->id.value_or(""));
  }
  return held(unlinking(self<GanttController>(), std::move(issue), std::move(ids), std::string()));
}

}  // namespace cadix
