/*
 * Keeps the inputs of a new child issue and, on submit, creates the issue and links its files in
 * order. follow() has to supply the parent first: title() reads it directly and submit() refuses
 * to start without it. submit() trims the texts and starts submitFlow(), which keeps its results
 * in created_ and linked_. A later submit continues from those two, and the outcome reaches the
 * dialog through done_ or a notice.
 */
#include "hub/providers/create_task_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <glibmm/ustring.h>

#include "hub/providers/attachment_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/project_notifier.h"
#include "hub/utils/line_item_type_rules.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::LineItemType;

}  // namespace

const platform::NotifierProviderFamily<CreateTaskController, ProjectIssueKey> createTaskControllerProvider(
    "createTaskControllerProvider");

CreateTaskController::CreateTaskController(ProjectIssueKey key)
    : projectId_(std::move(key.projectId)), type_(LineItemType::TASK) {}

// Only the first call sets up the project, the allowed types and the starting type. Later calls
// just replace the parent, so a type the user has chosen meanwhile is not reset.
void CreateTaskController::follow(Issue parent) {
  const bool first = !parent_;
  parent_ = std::move(parent);
  if (!first) return;
  if (const auto* projects = container().read(projectProvider).value()) {
    for (const auto& listed : *projects) {
      if (listed && listed->id == projectId_) project_ = listed;
    }
  }
  // Guarantees a project object even when the list is not loaded or lacks the id, so later steps
  // have an id to work with.
  if (!project_) project_ = std::make_shared<tessarel::Assessment>(projectId_);
  allowed_ = LineItemTypeRules::childrenFor(LineItemType::fromString(parent_->lineItemType));
  const bool task = std::find(allowed_.begin(), allowed_.end(), LineItemType(LineItemType::TASK)) != allowed_.end();
  // The preset TASK is replaced only if other types are allowed and TASK is not among them; an
  // empty list leaves TASK in place.
  if (!task && !allowed_.empty()) type_ = allowed_.front();
}

void CreateTaskController::chooseType(LineItemType type) {
  type_ = type;
  changed();
}

// Needs a parent from follow(). The lowering goes through Glib::ustring because it handles UTF-8
// characters, not single bytes.
std::string CreateTaskController::title() const {
  const std::string label = LineItemTypeRules::childrenLabel(LineItemType::fromString(parent_->lineItemType));
  return "Add " + Glib::ustring(label).lowercase();
}

// Replaces both dates together; passing none for one clears it.
void CreateTaskController::setDates(std::optional<tessarel::DateTime> start, std::optional<tessarel::DateTime> due) {
  start_ = std::move(start);
  due_ = std::move(due);
  changed();
}

std::shared_ptr<tessarel::User> CreateTaskController::signedInUser() {
  const auto* user = container().read(tessarel::signedInUserStateProvider).value();
  return user ? *user : nullptr;
}

// touched_ separates "nothing picked yet" from "deliberately nobody". After unassign() the pick is
// empty but touched, so the result is empty and not the signed-in user.
CreateTaskController::Users CreateTaskController::effectiveAssignees() {
  if (touched_ || !picked_.empty()) return picked_;
  if (auto user = signedInUser()) return {user};
  return {};
}

void CreateTaskController::setAssignees(Users users) {
  picked_ = std::move(users);
  touched_ = true;
  changed();
}

// Compares people by id, not by pointer, since the same person may come as different objects. With
// u1 signed in and roles for u2, u1 and u2, the result is u1, u2.
CreateTaskController::Users CreateTaskController::projectUsers() {
  Users users;
  const auto listed = [&users](const tessarel::User& user) {
    return std::any_of(users.begin(), users.end(), [&user](const auto& held) { return held->id == user.id; });
  };
  if (auto user = signedInUser()) users.push_back(user);
  if (!project_) return users;
  for (const auto& role : project_->userRoles) {
    if (role && role->user && !listed(*role->user)) users.push_back(role->user);
  }
  return users;
}

void CreateTaskController::addFiles(std::vector<tessarel::PlatformFile> files) {
  for (auto& file : files) files_.push_back(std::move(file));
  changed();
}

void CreateTaskController::removeFile(std::size_t index) {
  if (index >= files_.size()) return;
  files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
  // Keeps linked_ equal to the length of the linked prefix. With files a, b, c and linked_ 2,
  // removing a leaves b, c and linked_ 1, so c is still next; removing c leaves linked_ at 2.
  if (index < linked_) --linked_;
  changed();
}

// Refusals return a ready empty result and change no state. The parent check also protects the
// dereference in the save's label below.
Future<std::optional<CreateTaskController::Issue>> CreateTaskController::submit() {
  std::string trimmed(tessarel::trimUnicodeSpace(name_));
  if (trimmed.empty() || submitting_ || !parent_) return Future<std::optional<Issue>>::ready(std::nullopt);
  std::string about(tessarel::trimUnicodeSpace(description_));
  // Set before the flow starts, because submitFlow() clears it at its end.
  submitting_ = true;
  changed();
  Future<std::optional<Issue>> flow = submitFlow(self<CreateTaskController>(), std::move(trimmed),
                                                 about.empty() ? std::nullopt : std::optional(std::move(about)));
  platform::SaveScope::application().run("Create a task under issue " + parent_->id.value_or(""), flow);
  hold(flow);
  return flow;
}

// Never lets an exception out: the work runs in an inner coroutine whose failure is taken as a
// value. The shared self keeps the controller alive across the awaits.
Future<std::optional<CreateTaskController::Issue>> CreateTaskController::submitFlow(
    std::shared_ptr<CreateTaskController> self, std::string name, std::optional<std::string> description) {
  // The lambda captures nothing and takes its inputs as parameters. The closure object is gone
  // after this statement, whereas parameters live in the coroutine's frame.
  Future<void> attempt = [](std::shared_ptr<CreateTaskController> self, std::string name,
                            std::optional<std::string> description) -> Future<void> {
    // Once an issue exists, a retry goes straight to the files; the name, type and dates are not
    // sent again.
    if (!self->created_) {
      const std::string projectId = self->project_ ? self->project_->id.value_or("") : std::string();
      IssueCreateOptions options{.description = std::move(description),
                                 .lineItemType = std::string(self->type_.toJson())};
      // Left unset when nobody touched the assignees, so an explicit empty pick stays
      // distinguishable from no pick.
      if (self->touched_) options.assignedUsers = self->picked_;
      Future<Issue> creating =
          self->container()
              .notifier(issueProvider(projectId))
              .createIssue(name, self->parent_, self->project_, self->due_, self->start_, std::move(options));
      self->created_ = co_await creating;
    }
    const std::string issueId = self->created_->id.value_or("");
    while (self->linked_ < self->files_.size()) {
      Future<void> linking =
          self->container().notifier(attachmentProvider(issueId)).addAttachment(self->files_[self->linked_]);
      co_await linking;
      // Advances only after the link succeeded. If the second of three files fails, linked_ stays
      // 1 and the next submit begins with that second file.
      ++self->linked_;
    }
  }(self, std::move(name), std::move(description));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  self->submitting_ = false;
  std::optional<Issue> result;
  if (!failure) {
    result = self->created_;
    // Reached only when the issue and all its files went through; a partial success stays in
    // created_ alone.
    self->done_ = self->created_;
  } else if (!platform::isCancellation(failure)) {
    const std::string text = "Failed to create task: " + tessarel::describeException(failure).text;
    tessarel::logError(text);
    self->notices_.post({.text = text});
  }
  // Comes last, so the rebuilt dialog sees the cleared flag together with the result or the
  // notice. A cancellation ends here too, with an empty result and no notice.
  self->changed();
  co_return result;
}

}  // namespace cadix
