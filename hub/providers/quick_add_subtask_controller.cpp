/*
 * Backs a small form that adds a child issue under a parent. The parent comes in through follow(),
 * which also settles the child types on offer; the type, title and dates then build up a draft,
 * and submit() sends that draft to the project's issue notifier through creating(). Until follow()
 * has run there is no parent and no permitted type, so submit() gives false. The submitting flag
 * spans the whole create and blocks both a second one and a change of type.
 */
#include "hub/providers/quick_add_subtask_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/project_notifier.h"
#include "hub/utils/line_item_type_rules.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::LineItemType;

// Equal instants are not before one another, so picking the date the other side already has moves
// nothing.
bool quickAddIsBefore(const tessarel::DateTime& a, const tessarel::DateTime& b) {
  return a.microsecondsSinceEpoch() < b.microsecondsSinceEpoch();
}

}  // namespace

const platform::NotifierProviderFamily<QuickAddSubtaskController, ProjectIssueKey> quickAddSubtaskControllerProvider(
    "quickAddSubtaskControllerProvider");

QuickAddSubtaskController::QuickAddSubtaskController(ProjectIssueKey key)
    : projectId_(std::move(key.projectId)), type_(LineItemType::TASK) {}

void QuickAddSubtaskController::follow(std::shared_ptr<tessarel::LineItem> parent) {
  parent_ = std::move(parent);
  // The parent object is replaced even when its type is unchanged, so the next create uses the
  // latest one while the chosen type survives. A missing type is compared as an empty string.
  if (parentType_ && *parentType_ == parent_->lineItemType.value_or("")) return;
  parentType_ = parent_->lineItemType.value_or("");
  allowed_ = LineItemTypeRules::childrenFor(LineItemType::fromString(parent_->lineItemType));
  const bool task = std::find(allowed_.begin(), allowed_.end(), LineItemType(LineItemType::TASK)) != allowed_.end();
  // With {STORY, BUG} allowed the choice becomes STORY. An empty list must not reach front(), so
  // it falls back to TASK, which is not sent because submit() refuses an empty list.
  type_ = !task && !allowed_.empty() ? allowed_.front() : LineItemType(LineItemType::TASK);
}

std::string QuickAddSubtaskController::hint() const {
  switch (type_) {
    case LineItemType::STORY:
      return "Add a story\u2026";
    case LineItemType::FEATURE:
      return "Add a feature\u2026";
    case LineItemType::BUG:
      return "Add a bug\u2026";
    case LineItemType::EPIC:
      return "Add an epic\u2026";
    default:
      return "Add a task\u2026";
  }
}

void QuickAddSubtaskController::chooseType(LineItemType type) {
  // creating() reads the type from the controller, so it must not change under a running create.
  if (submitting_) return;
  type_ = type;
  changed();
}

tessarel::DateTime QuickAddSubtaskController::pickerDate(bool start, const tessarel::DateTime& today) const {
  const std::optional<tessarel::DateTime>& own = start ? start_ : due_;
  const std::optional<tessarel::DateTime>& other = start ? due_ : start_;
  return own ? *own : other ? *other : today;
}

// Keeps the start no later than the due whenever both are set: with a due on the 5th, picking a
// start on the 10th makes both the 10th.
void QuickAddSubtaskController::picked(bool start, tessarel::DateTime date) {
  if (start) {
    start_ = date;
    if (due_ && quickAddIsBefore(*due_, date)) due_ = date;
  } else {
    due_ = date;
    if (start_ && quickAddIsBefore(date, *start_)) start_ = date;
  }
  changed();
}

void QuickAddSubtaskController::clear(bool start) {
  (start ? start_ : due_).reset();
  changed();
}

Future<bool> QuickAddSubtaskController::submit() {
  std::string name(tessarel::trimUnicodeSpace(title_));
  if (name.empty() || submitting_ || allowed_.empty() || !parent_) return Future<bool>::ready(false);
  // Raised before the views are told and the create starts, so a submit made in response is
  // already refused.
  submitting_ = true;
  changed();
  Future<bool> flow = creating(self<QuickAddSubtaskController>(), std::move(name));
  platform::SaveScope::application().run("Quick add under issue " + parent_->id.value_or(""), flow);
  hold(flow);
  return flow;
}

Future<bool> QuickAddSubtaskController::creating(std::shared_ptr<QuickAddSubtaskController> self, std::string title) {
  std::shared_ptr<tessarel::Assessment> project;
  // Takes the project list as it stands, without waiting for it to load.
  const auto& projects = self->container().read(projectProvider);
  if (projects.value()) {
    for (const auto& listed : *projects.value()) {
      if (listed && listed->id == self->projectId_) project = listed;
    }
  }
  // With no list loaded, or this project not in it, a project built from the id alone is passed
  // on.
  if (!project) project = std::make_shared<tessarel::Assessment>(self->projectId_);
  // The lambda captures nothing: its closure is gone after this statement while the coroutine may
  // still be suspended, so all it needs comes in as parameters, which live in the coroutine's
  // frame.
  Future<bool> attempt = [](std::shared_ptr<QuickAddSubtaskController> self, std::string title,
                            std::shared_ptr<tessarel::Assessment> project) -> Future<bool> {
    Future<IssueNotifier::Issue> adding =
        self->container()
            .notifier(issueProvider(self->projectId_))
            .createIssue(title, self->parent_, project, self->due_, self->start_,
                         IssueCreateOptions{.lineItemType = std::string(self->type_.toJson())});
    IssueNotifier::Issue created = co_await adding;
    self->parent_->childLineItems.push_back(std::move(created));
    // The draft is cleared only past the awaited create, so a failure keeps the title and dates
    // for another try.
    self->title_.clear();
    self->start_.reset();
    self->due_.reset();
    self->created_ = true;
    self->readyForNext_ = true;
    // The create publishes the parent's change, and its detail follows: a failure of that read is not the create's.
    co_return true;
  }(self, std::move(title), std::move(project));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  bool created = !failure;
  // A cancelled create also arrives as a failure here; it gives false but is neither logged nor
  // shown.
  if (failure && !platform::isCancellation(failure)) {
    const std::string text = "Failed to create subtask: " + tessarel::describeException(failure).text;
    tessarel::logError(text);
    self->notices_.post({.text = text});
  }
  // Reached after success, failure and cancellation alike; otherwise submit() and chooseType()
  // would stay blocked.
  self->submitting_ = false;
  self->changed();
  co_return created;
}

}  // namespace cadix
