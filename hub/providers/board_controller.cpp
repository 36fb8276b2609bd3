/*
 * Turns a drop on a column into a status write on the project's issue state, and opens the capture
 * sheet for a new task. moveIssue filters the drop, then starts a coroutine that shares ownership
 * of the controller until the write ends. A failure does not reach the caller: it is logged and
 * posted as a notice, which the board collects through takeNotices.
 */
#include "hub/providers/board_controller.h"

#include <exception>
#include <utility>

#include "hub/models/panel_request.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/utils/board_columns.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"

namespace cadix {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;

const platform::NotifierProviderFamily<BoardController, std::string> boardControllerProvider("boardControllerProvider");

BoardController::BoardController(std::string projectId) : projectId_(std::move(projectId)) {}

Future<void> BoardController::moving(std::shared_ptr<BoardController> self, Issue issue,
                                     tessarel::ProcessingStatus target) {
  const std::string wire(target.toJson());
  Future<void> writing =
      self->container().notifier(issueProvider(self->projectId_)).setStatus(issue->id.value_or(""), target);
  // Turns the write's exception into a value, so the await below yields null on success instead of
  // throwing.
  Future<std::exception_ptr> outcome = platform::failureOf(std::move(writing));
  const std::exception_ptr failure = co_await outcome;
  if (!failure) co_return;
  const std::string error = tessarel::describeException(failure).text;
  tessarel::logError("Failed to move task " + issue->id.value_or("") + " to " + wire + ": " + error);
  // Posted before changed(), so a listener that reacts at once finds the notice.
  self->notices_.post({.severity = tessarel::UserNotificationSeverity::error, .text = "Failed to move task: " + error});
  self->changed();
}

Future<void> BoardController::moveIssue(Issue issue, const BoardColumn& column) {
  // The null test must come first, since accepts is given the dereferenced issue.
  if (!issue || !column.accepts(*issue)) return Future<void>::ready();
  Future<void> work = moving(self<BoardController>(), std::move(issue), column.target());
  hold(work);
  return work;
}

void BoardController::addTask(const BoardColumn& column) {
  container()
      .notifier(panelControllerProvider)
      .open(std::make_shared<CaptureSheet>(projectId_, std::string(), std::string(),
                                           std::string(column.target().toJson())));
}

}  // namespace cadix
