/*
 * Turns the edits made on one issue into JSON "set" and "remove" payloads and sends them through
 * one path, write and its coroutine writing. Most edits first look at the issue held by the detail
 * provider, and several send nothing when the choice matches it. Description edits wait for the
 * issue's queue before they build their body; assignee and dependency edits update the detail
 * again after a successful write. Text sections keep drafts here, and savingSection closes a draft
 * when its save allows it. The coroutines take a shared pointer to the controller, so it stays
 * alive across each wait.
 */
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
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;
using Issue = IssueDetailController::Issue;
using Section = IssueDetailController::Section;

const platform::NotifierProviderFamily<IssueDetailController, ProjectIssueKey> issueDetailControllerProvider(
    "issueDetailControllerProvider");

namespace {

// Returns a copy of the shared pointer, so the record outlives a later change of the provider's
// state. The result is null both when the state has no value and when its value is a null issue.
Issue heldIssue(platform::ProviderContainer& container, const std::string& issueId) {
  const platform::AsyncValue<Issue>& state = container.read(issueDetailProvider(issueId));
  const Issue* held = state.value();
  return held ? *held : nullptr;
}

// Drops the result: writing has already logged and posted a failure, so callers that only wait for
// the end need no bool.
Future<void> detailWriteEnded(Future<bool> writing) { (void)co_await writing; }

// The wire form of a single link: the id "a1" becomes [{"id":"a1"}], used for adding and removing
// alike.
Json idList(const std::string& id) { return Json::array({Json{{"id", id}}}); }

// What a section shows as stored.
std::string storedSectionText(const tessarel::LineItem& issue, Section section) {
  switch (section) {
    case Section::name:
      return issue.name.value_or("");
    case Section::goal:
      // The goal has no field of its own; it lives in the metadata block inside the description.
      return IssueMetadata::parse(issue.description).sprintGoal.value_or("");
    case Section::description:
      break;
  }
  // The metadata block is cut off, so the editor never shows it; descriptionWithVisibleText puts
  // it back on saving.
  return IssueMetadata::stripMeta(issue.description);
}

}  // namespace

// Takes the description apart into metadata and visible text, changes one metadata field and joins
// the two again. The text is stripped first because embed adds the block itself.
std::string descriptionWithSprintGoal(const std::optional<std::string>& description, const std::string& goal) {
  IssueMetadata metadata = IssueMetadata::parse(description);
  const std::string trimmed(tessarel::trimText(goal));
  // A goal of blanks trims to nothing and clears the field instead of storing an empty string; "
  // Ship it " is stored as "Ship it".
  metadata.sprintGoal = trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
  return metadata.embed(IssueMetadata::stripMeta(description));
}

std::string descriptionWithVisibleText(const std::optional<std::string>& description, const std::string& visibleText) {
  return IssueMetadata::parse(description).embed(std::string(tessarel::trimText(visibleText)));
}

// With project issues A, B, C, D and an open issue B that depends on D, the result is A, C.
std::vector<Issue> dependencyCandidates(const std::vector<Issue>& projectIssues, const tessarel::LineItem& issue) {
  std::set<std::string> excluded;
  if (issue.id) excluded.insert(*issue.id);
  for (const Issue& dependency : issue.dependencyLineItems) {
    if (dependency && dependency->id) excluded.insert(*dependency->id);
  }
  std::vector<Issue> candidates;
  for (const Issue& entry : projectIssues) {
    // An entry without an id is looked up as "", so it normally stays on offer; addDependency
    // sends nothing for it.
    if (entry && !excluded.contains(entry->id.value_or(""))) candidates.push_back(entry);
  }
  return candidates;
}

IssueDetailController::IssueDetailController(ProjectIssueKey key)
    : issueId_(std::move(key.issueId)), projectId_(std::move(key.projectId)) {}

Issue IssueDetailController::issue() { return heldIssue(container(), issueId_); }

std::optional<tessarel::LineItemType> IssueDetailController::parentType() {
  const Issue shown = issue();
  if (!shown || !shown->parentLineItem) return std::nullopt;
  // The type nested in the issue wins. The project's list is searched by the parent's id only when
  // the nested parent came without one.
  if (shown->parentLineItem->lineItemType)
    return tessarel::LineItemType::fromString(shown->parentLineItem->lineItemType);
  const auto* issues = container().read(issueProvider(projectId_)).value();
  if (!issues) return std::nullopt;
  for (const Issue& entry : *issues) {
    if (entry && entry->id == shown->parentLineItem->id) return tessarel::LineItemType::fromString(entry->lineItemType);
  }
  return std::nullopt;
}

std::vector<Issue> IssueDetailController::dependencyCandidates() {
  const Issue shown = issue();
  const auto* issues = container().read(issueProvider(projectId_)).value();
  if (!shown || !issues) return {};
  // The namespace is needed: inside the class the plain name finds the member, which takes no
  // arguments and hides the free function.
  return cadix::dependencyCandidates(*issues, *shown);
}

void IssueDetailController::startEditing(Section section) {
  Draft& draft = draftOf(section);
  // Opening an open section again must not overwrite what was typed there.
  if (draft.open) return;
  const Issue shown = issue();
  // The stored text is copied once, so a later change of the issue does not reach a draft that is
  // already open.
  draft = Draft{.open = true, .text = shown ? storedSectionText(*shown, section) : std::string()};
  changed();
}

// Text for a closed section is stored too, but save skips closed sections and startEditing
// replaces it.
void IssueDetailController::type(Section section, std::string text) { draftOf(section).text = std::move(text); }

// Does not stop a save that is running: the write goes on, and savingSection then finds the draft
// closed and leaves it alone.
void IssueDetailController::cancelEditing(Section section) {
  draftOf(section) = Draft{};
  changed();
}

Future<void> IssueDetailController::savingSection(std::shared_ptr<IssueDetailController> self, Section section,
                                                  std::string text) {
  // The text is copied into the save, not moved, because it is compared with the draft after the
  // wait.
  Future<bool> saving = section == Section::name   ? self->saveName(text)
                        : section == Section::goal ? self->saveSprintGoal(text)
                                                   : self->saveVisibleDescription(text);
  // True also covers saves that sent nothing, such as a blank name, so those sections close as
  // well.
  const bool closes = co_await saving;
  self->saving_ = false;
  Draft& draft = self->draftOf(section);
  // What was typed while the save ran is not saved yet: the section stays open with it.
  if (closes && draft.open && draft.text == text) draft = Draft{};
  self->changed();
}

// One flag covers all three sections, so while the name is being saved a save of the goal returns
// at once without sending.
Future<void> IssueDetailController::save(Section section) {
  const Draft& draft = draftOf(section);
  if (!draft.open || saving_) return Future<void>::ready();
  std::string text = draft.text;
  // Set before the coroutine is called, since savingSection clears the flag itself. If a save that
  // sends nothing ended within that call, setting it afterwards would leave it on.
  saving_ = true;
  changed();
  return held(savingSection(self<IssueDetailController>(), section, std::move(text)));
}

// True when the write went through; a failure is logged and left for the view shown then.
Future<bool> IssueDetailController::writing(std::shared_ptr<IssueDetailController> self, Json set,
                                            std::optional<Json> remove, std::string failurePrefix, Json alsoShown) {
  // An edit of the project's tasks, as from every other control of the task, sent on the issue's own path but for
  // the status, which every control sends alike; the detail's own write only for an issue opened without its project.
  const IssueEditPath path = set.contains("status") ? IssueEditPath::project : IssueEditPath::issue;
  // The extra fields to show and the path go only to the project's notifier; updateField takes
  // neither of them.
  Future<void> updating =
      !self->projectId_.empty()
          ? self->container()
                .notifier(issueProvider(self->projectId_))
                .setFields(self->issueId_, set, remove, alsoShown, path)
          : self->container().notifier(issueDetailProvider(self->issueId_)).updateField(set, remove);
  // Turns an exception into a value, so a failed write ends as false and the callers' futures do
  // not throw.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(updating));
  if (!failure) co_return true;
  const std::string message = failurePrefix + tessarel::describeException(failure).text;
  tessarel::logError(message);
  self->notices_.post({.text = message});
  // Tells the views that a notice waits for takeNotices.
  self->changed();
  co_return false;
}

// The entry for edits that are not yet inside a coroutine of this controller: it supplies the
// shared pointer and holds the controller until the write ended.
Future<bool> IssueDetailController::write(Json set, std::optional<Json> remove, std::string failurePrefix,
                                          Json alsoShown) {
  return held(writing(self<IssueDetailController>(), std::move(set), std::move(remove), std::move(failurePrefix),
                      std::move(alsoShown)));
}

Future<void> IssueDetailController::assigning(std::shared_ptr<IssueDetailController> self, Future<bool> writing) {
  const bool written = co_await writing;
  if (!written) co_return;
  // refresh puts a failed fetch into the detail state, so waiting for it does not make this future
  // fail.
  Future<void> refreshing = self->container().notifier(issueDetailProvider(self->issueId_)).refresh();
  co_await refreshing;
}

// The answer already carries the list when the backend nests it; the change goes in when it does not.
Future<void> IssueDetailController::linking(std::shared_ptr<IssueDetailController> self, Future<bool> writing,
                                            Issue dependency, std::optional<std::string> removedId) {
  const bool written = co_await writing;
  // The controller may have been unmounted during the wait, so this is checked before its
  // container is used again.
  if (!written || !self->mounted()) co_return;
  platform::ProviderContainer& container = self->container();
  if (const Issue held = heldIssue(container, self->issueId_)) {
    // A new record: the one held may be shown by the project's lists too.
    auto shown = std::make_shared<tessarel::LineItem>(*held);
    auto& list = shown->dependencyLineItems;
    // A removed id selects the removal. The dependency is null in that case and must not be
    // dereferenced in this branch.
    if (removedId) {
      std::erase_if(list, [&removedId](const Issue& entry) { return entry && entry->id == removedId; });
    } else if (std::ranges::none_of(
                   list, [&dependency](const Issue& entry) { return entry && entry->id == dependency->id; })) {
      // Reached only when no entry has this id: adding b to [a, b] leaves the list as it is,
      // adding c gives [a, b, c].
      list.push_back(dependency);
    }
    // False because no change record is announced here; with true the detail would skip the next
    // change of this issue that does arrive.
    container.notifier(issueDetailProvider(self->issueId_)).follow(shown, false);
  }
  // The detail reads the nested list again; the project's lists follow the change the write published.
  container.invalidate(issueDetailProvider(self->issueId_));
}

// Behind the issue's earlier writes, so the body carries what they stored.
Future<bool> IssueDetailController::writingDescriptionPart(std::shared_ptr<IssueDetailController> self,
                                                           DescriptionPart part, std::string text) {
  // An empty job takes its turn in the issue's queue, so its end marks the end of the writes
  // queued before it.
  Future<void> settled =
      self->container().read(issueWriteQueueProvider)->run(self->issueId_, [] { return Future<void>::ready(); });
  co_await settled;
  if (!self->mounted()) co_return false;
  // Read after the wait, not before. If a description save was still running when the goal was
  // saved, the new body is built on the text that save stored.
  const Issue shown = self->issue();
  // Without an issue there is no description to build on; true lets the section close.
  if (!shown) co_return true;
  std::string description = part == DescriptionPart::sprintGoal ? descriptionWithSprintGoal(shown->description, text)
                                                                : descriptionWithVisibleText(shown->description, text);
  // Calls writing directly, as the calling method already holds the controller for this whole
  // coroutine.
  Future<bool> written = writing(self, Json{{"description", std::move(description)}}, std::nullopt,
                                 "Failed to update task: ", Json::object());
  co_return co_await written;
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
  // The stored type is compared as fromString reads it, not as raw text, so both sides are in the
  // same wire form.
  if (!shown || tessarel::LineItemType::fromString(shown->lineItemType).toJson() == wire) return Future<void>::ready();
  return detailWriteEnded(write(Json{{"lineItemType", wire}}, std::nullopt, "Failed to update task: "));
}

Future<void> IssueDetailController::setPriority(std::optional<std::string> priority) {
  const Issue shown = issue();
  if (!shown) return Future<void>::ready();
  // An empty string means the same as no priority, so the checks below handle one form.
  if (priority && priority->empty()) priority.reset();
  const std::optional<std::string> old = shown->priority;
  // A stored "" counts as no priority, so choosing none for it sends nothing.
  if (priority == old || (!priority && (!old || old->empty()))) return Future<void>::ready();
  if (priority) return detailWriteEnded(write(Json{{"priority", *priority}}, std::nullopt, "Failed to update task: "));
  // The old value is present here, since a missing or empty one has returned above. Clearing
  // "high" sends "remove" {"priority":"high"}.
  return detailWriteEnded(write(Json::object(), Json{{"priority", *old}}, "Failed to update task: "));
}

Future<void> IssueDetailController::setAssignees(Users users) {
  const Issue shown = issue();
  if (!shown) return Future<void>::ready();
  AssigneeDiff diff = computeAssigneeDiff(shown->assignedUser, users);
  if (diff.isEmpty()) return Future<void>::ready();
  // When people are only removed, the diff may have no "set" part, and an empty object goes out in
  // its place.
  Future<bool> written = write(diff.set.value_or(Json::object()), std::move(diff.remove),
                               "Failed to update task: ", std::move(diff.shown));
  return held(assigning(self<IssueDetailController>(), std::move(written)));
}

Future<void> IssueDetailController::saveDates(Json set, Json remove) {
  if (set.empty() && remove.empty()) return Future<void>::ready();
  std::optional<Json> removed;
  // An empty "remove" is passed on as none, not as an empty object.
  if (!remove.empty()) removed = std::move(remove);
  return detailWriteEnded(write(std::move(set), std::move(removed), "Failed to update task: "));
}

Future<bool> IssueDetailController::saveName(std::string text) {
  const std::string name(tessarel::trimText(text));
  // A blank name is not sent: the editor closes and the stored name stays.
  if (name.empty()) return Future<bool>::ready(true);
  return write(Json{{"name", name}}, std::nullopt, "Failed to update task: ");
}

Future<bool> IssueDetailController::saveSprintGoal(std::string goal) {
  return held(writingDescriptionPart(self<IssueDetailController>(), DescriptionPart::sprintGoal, std::move(goal)));
}

Future<bool> IssueDetailController::saveVisibleDescription(std::string text) {
  return held(writingDescriptionPart(self<IssueDetailController>(), DescriptionPart::visibleText, std::move(text)));
}

Future<void> IssueDetailController::addDependency(Issue dependency) {
  if (!dependency || !dependency->id) return Future<void>::ready();
  // The body must be built before the dependency is moved into linking below, because it reads the
  // id.
  Future<bool> written =
      write(Json{{"dependencyLineItems", idList(*dependency->id)}}, std::nullopt, "Failed to add dependency: ");
  return held(linking(self<IssueDetailController>(), std::move(written), std::move(dependency), std::nullopt));
}

// Sends the removal without checking that the issue lists this id; linking then erases whatever
// entry matches, if there is one.
Future<void> IssueDetailController::removeDependency(std::string dependencyId) {
  Future<bool> written =
      write(Json::object(), Json{{"dependencyLineItems", idList(dependencyId)}}, "Failed to remove dependency: ");
  return held(linking(self<IssueDetailController>(), std::move(written), nullptr, std::move(dependencyId)));
}

}  // namespace cadix
