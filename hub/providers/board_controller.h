#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/async/future.h"

namespace tessarel {
class LineItem;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

struct BoardColumn;

// What the board of one project writes: a card dropped on a column, and a task added to one. A drop goes through the
// project's issue state (updateIssue, so behind the issue's earlier writes and in the application's save scope); the
// column's first status goes into the issue object at once and the board regroups when the list is replaced by the
// answer. A failed move puts the old status back, logs "Failed to move task <id> to <status>: <error>" and, while
// this controller lives, shows "Failed to move task: <error>" through the error toast. Main loop only; `container`
// outlives this.
class BoardController {
 public:
  using Issue = std::shared_ptr<tessarel::LineItem>;
  using ErrorToast = std::function<void(const std::string&)>;

  BoardController(tessarel::platform::ProviderContainer& container, std::string projectId);

  void setErrorToast(ErrorToast toast) { *toast_ = std::move(toast); }
  [[nodiscard]] const std::string& projectId() const { return projectId_; }

  // Nothing when the column lists the issue's status (its own column, say); completes once the write has ended,
  // never fails.
  [[nodiscard]] tessarel::platform::Future<void> moveIssue(Issue issue, const BoardColumn& column);
  // The module's "Add a task" sheet for the project, with no parent or day and the column's first status.
  void addTask(const BoardColumn& column);

 private:
  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::shared_ptr<ErrorToast> toast_ = std::make_shared<ErrorToast>();
};

}  // namespace cadix
