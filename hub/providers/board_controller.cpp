#include "hub/providers/board_controller.h"

#include <exception>
#include <optional>
#include <utility>

#include "hub/models/panel_request.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/utils/board_columns.h"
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

Future<void> movingToColumn(platform::Ref ref, std::string projectId, BoardController::Issue issue,
                            tessarel::ProcessingStatus target, std::optional<tessarel::ProcessingStatus> previous,
                            std::weak_ptr<BoardController::ErrorToast> toast) {
  const std::string wire(target.toJson());
  Future<void> writing = ref.container().notifier(issueProvider(projectId)).updateIssue(issue, Json{{"status", wire}});
  Future<std::exception_ptr> outcome = platform::failureOf(std::move(writing));
  const std::exception_ptr failure = co_await outcome;
  if (!failure) co_return;
  issue->status = previous;
  const std::string error = tessarel::describeException(failure).text;
  tessarel::logError("Failed to move task " + issue->id.value_or("") + " to " + wire + ": " + error);
  if (auto shown = toast.lock(); shown && *shown) (*shown)("Failed to move task: " + error);
}

}  // namespace

BoardController::BoardController(platform::ProviderContainer& container, std::string projectId)
    : container_(container), projectId_(std::move(projectId)) {}

Future<void> BoardController::moveIssue(Issue issue, const BoardColumn& column) {
  if (!issue || !column.accepts(*issue)) return Future<void>::ready();
  const std::optional<tessarel::ProcessingStatus> previous = issue->status;
  issue->status = column.target();
  return movingToColumn(container_.read(platform::containerRefProvider), projectId_, std::move(issue), column.target(),
                        previous, toast_);
}

void BoardController::addTask(const BoardColumn& column) {
  container_.notifier(panelControllerProvider)
      .open(std::make_shared<CaptureSheet>(projectId_, std::string(), std::string(),
                                           std::string(column.target().toJson())));
}

}  // namespace cadix
