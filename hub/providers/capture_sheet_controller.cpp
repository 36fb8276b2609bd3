/*
 * Drives the sheet that adds a task, from parsed text or manual fields to the created issue.
 * commit checks the input step by step, and each refusal leaves its text in error_ and starts
 * nothing. Once all checks pass it raises busy_ and starts creating, which runs the work in an
 * inner coroutine so that a failure comes back as a value. Whatever the outcome, creating lowers
 * busy_ again and notifies. It holds a shared pointer to the controller for as long as it runs.
 */
#include "hub/providers/capture_sheet_controller.h"

#include <exception>
#include <utility>

#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/project_notifier.h"
#include "hub/providers/unconfirmed_write.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

// A days count beyond a century is no duration anyone means, and would carry the start out of the calendar.
constexpr std::int64_t kLongestDays = 36'500;

// Text that is no whole number counts as one day, and so does a count past the limit in either
// direction. 0 or -3 is returned as it is, so that commit refuses it instead of quietly changing
// it.
int manualDuration(const std::string& text) {
  const std::optional<std::int64_t> days = tessarel::parseDecimalInt(tessarel::trimUnicodeSpace(text));
  if (!days || *days > kLongestDays || *days < -kLongestDays) return 1;
  return static_cast<int>(*days);
}

}  // namespace

const platform::NotifierProviderFamily<CaptureSheetController, PanelKey> captureSheetControllerProvider(
    "captureSheetControllerProvider");

CaptureSheetController::CaptureSheetController(const PanelKey& key) : request_(key.as<CaptureSheet>()) {
  if (!request_.projectId.empty()) chosenProject_ = request_.projectId;
  // A request with a day (the day rail's add rows) starts in manual mode on that day.
  if (!request_.day.empty()) {
    // manual_ is set only after the day has parsed, so a day that cannot be read leaves the mode
    // and the day as they were.
    try {
      manualDay_ = tessarel::localDate(tessarel::DateTime::parse(request_.day));
      manual_ = true;
    } catch (const tessarel::DateFormatError&) {
    }
  }
}

void CaptureSheetController::chooseProject(std::string projectId) {
  chosenProject_ = std::move(projectId);
  changed();
}

void CaptureSheetController::pickManualDay(tessarel::CivilDate day) {
  manualDay_ = day;
  changed();
}

void CaptureSheetController::flipMode() {
  manual_ = !manual_;
  changed();
}

std::string CaptureSheetController::commitLabel() const {
  if (busy_) return "Adding…";
  return request_.status.empty() ? "Add to day rail" : "Add to the column";
}

// Leaves busy_ alone, so a caller that refuses after the work has begun must lower it first.
void CaptureSheetController::refuse(std::string error) {
  error_ = std::move(error);
  changed();
}

Future<void> CaptureSheetController::commit() {
  // A second commit during a running one gets a future that is ready at once; it does not wait for
  // the first.
  if (busy_) return Future<void>::ready();
  error_.reset();
  if (!chosenProject_) {
    refuse("Pick the project this task lands in.");
    return Future<void>::ready();
  }
  const auto& projects = container().read(projectProvider);
  std::shared_ptr<tessarel::Assessment> project;
  // A list whose latest load failed is not used, even if it still holds a value; the sheet then
  // asks for another try.
  if (projects.value() && !projects.hasError()) {
    for (const auto& listed : *projects.value())
      if (listed && listed->id == *chosenProject_) project = listed;
  }
  if (!project) {
    refuse("Project not loaded yet — try again.");
    return Future<void>::ready();
  }
  std::string title;
  std::optional<tessarel::CivilDate> day;
  int durationDays = 1;
  if (manual_) {
    title = std::string(tessarel::trimUnicodeSpace(manualTitle));
    day = manualDay_;
    durationDays = manualDuration(manualDays);
    if (title.empty()) {
      refuse("A task needs a title.");
      return Future<void>::ready();
    }
  } else {
    CaptureParsed draft = parsed();
    title = std::move(draft.title);
    day = draft.day;
    durationDays = draft.durationDays;
    if (title.empty()) {
      refuse("Nothing to add — say what the task is.");
      return Future<void>::ready();
    }
  }
  // Fewer days would put the task's start after its end.
  if (durationDays < 1) {
    refuse("A task lasts at least one day.");
    return Future<void>::ready();
  }
  // Raised before creating is called, because creating lowers it at its end; the other way round,
  // a flow that ended early could leave the sheet busy.
  busy_ = true;
  changed();
  Future<void> flow = creating(self<CaptureSheetController>(), std::move(project), std::move(title), day, durationDays);
  // The save scope, hold and the caller all get the same future, so the task is created once
  // however many of them follow it.
  platform::SaveScope::application().run("Add a task to " + *chosenProject_, flow);
  hold(flow);
  return flow;
}

Future<void> CaptureSheetController::creating(std::shared_ptr<CaptureSheetController> self,
                                              std::shared_ptr<tessarel::Assessment> project, std::string title,
                                              std::optional<tessarel::CivilDate> day, int durationDays) {
  // The lambda captures nothing and takes everything as parameters. Parameters are kept in the
  // coroutine's frame, while captures would vanish with the temporary lambda at the end of this
  // statement, before the work had finished.
  Future<void> attempt = [](std::shared_ptr<CaptureSheetController> self, std::shared_ptr<tessarel::Assessment> project,
                            std::string title, std::optional<tessarel::CivilDate> day,
                            int durationDays) -> Future<void> {
    std::optional<tessarel::DateTime> end;
    std::optional<tessarel::DateTime> start;
    if (day) {
      end = tessarel::localMidnight(*day);
      // The chosen day is the last one and counts itself: 10 March with 3 days starts on 8 March,
      // and 1 day starts and ends on the same date. Without a day the issue gets neither date.
      start = tessarel::localMidnight(tessarel::addDays(*day, -(durationDays - 1)));
    }
    const std::string projectId = project->id.value_or("");
    IssueNotifier::Issue parent;
    if (!self->request_.parentId.empty()) {
      const auto& issues = self->container().read(issueProvider(projectId));
      if (issues.value() && !issues.hasError()) {
        for (const auto& issue : *issues.value())
          if (issue && issue->id == self->request_.parentId) parent = issue;
      }
      // A requested parent that cannot be found stops the creation, since going on would add the
      // task without its parent. This is a plain return and not a failure, so the code after the
      // attempt takes its success branch and leaves error_ standing.
      if (!parent) {
        self->busy_ = false;
        self->refuse("The stage this task belongs under is not loaded yet — try again.");
        co_return;
      }
    }
    const tessarel::ProcessingStatus status = self->request_.status.empty()
                                                  ? tessarel::ProcessingStatus(tessarel::ProcessingStatus::backlog)
                                                  : tessarel::ProcessingStatus::fromString(self->request_.status);
    Future<IssueNotifier::Issue> adding =
        self->container()
            .notifier(issueProvider(projectId))
            .createIssue(title, parent, project, end, start, IssueCreateOptions{.status = status});
    co_await adding;
    // A sheet closed meanwhile (and any other sheet opened since) is left alone.
    if (!panelIsOpen(self->container(), self->request_)) co_return;
    self->container().notifier(panelControllerProvider).closeSheet();
    showCadixToast(self->container(), self->request_.status.empty() ? "Added to the day rail" : "Task added", title);
  }(self, std::move(project), std::move(title), std::move(day), durationDays);
  // failureOf hands back the exception instead of throwing it, so busy_ is lowered on both
  // branches.
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) {
    self->busy_ = false;
    self->changed();
    co_return;
  }
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError("Capture commit failed: " + text);
  // Lowered before refuse, whose notification then shows the error and a usable button together.
  self->busy_ = false;
  // A failure that unconfirmedText has words for is shown in those words, since "could not add"
  // would claim more than is known; other failures get the plain text.
  self->refuse(unconfirmedText(failure).value_or("Could not add the task — " + text));
}

}  // namespace cadix
