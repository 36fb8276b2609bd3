#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/controller_notices.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {
class LineItem;
}  // namespace tessarel

namespace cadix {

struct BoardColumn;

// What the board of one project writes: a card dropped on a column, and a task added to one. A drop goes through the
// project's issue state (setStatus, behind the issue's earlier writes): the column's first status is shown at once,
// so the board regroups, and the answer replaces it. A failed move has the old status put back, logs "Failed to move
// task <id> to <status>: <error>" and leaves "Failed to move task: <error>" for the board shown then. Held while a move
// runs. Main loop only.
class BoardController final : public tessarel::platform::ControllerNotifier {
 public:
  using Issue = std::shared_ptr<tessarel::LineItem>;

  explicit BoardController(std::string projectId);

  [[nodiscard]] const std::string& projectId() const { return projectId_; }
  // The failures to show, once.
  [[nodiscard]] std::vector<ControllerNotice> takeNotices() { return notices_.take(); }

  // Nothing when the column lists the issue's status (its own column, say); completes once the write has ended,
  // never fails.
  [[nodiscard]] tessarel::platform::Future<void> moveIssue(Issue issue, const BoardColumn& column);
  // The module's "Add a task" sheet for the project, with no parent or day and the column's first status.
  void addTask(const BoardColumn& column);

 private:
  static tessarel::platform::Future<void> moving(std::shared_ptr<BoardController> self, Issue issue,
                                                 tessarel::ProcessingStatus target);

  std::string projectId_;
  ControllerNotices<> notices_;
};

// The board controller of one project; auto-disposed once no board binds it and no move of it runs.
extern const tessarel::platform::NotifierProviderFamily<BoardController, std::string> boardControllerProvider;

}  // namespace cadix
