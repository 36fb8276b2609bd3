#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/controller_notices.h"
#include "hub/providers/issue_list_view_state.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "platform/state/ref.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {
class LineItem;
}  // namespace tessarel

namespace cadix {

using BatchIssues = std::vector<std::shared_ptr<tessarel::LineItem>>;

// How many requests of one batch are in flight at most.
inline constexpr std::size_t kIssueBatchInFlight = 8;

// One DELETE per issue on the project-independent path, at most kIssueBatchInFlight at once, each behind the issue's
// earlier writes (IssueWriteQueue). A success stamps the issue's deletedAt with one UTC instant taken for the whole
// batch. Completes once every request has ended; fails with the first failure in the issues' order, the others
// keeping their effects.
[[nodiscard]] tessarel::platform::Future<void> batchDeleteTasks(tessarel::platform::Ref ref, BatchIssues issues);
// The project whose list holds an issue.
using BatchProjectIdFor = std::function<std::string(const tessarel::LineItem&)>;
// One status edit of each issue through its project's owner (IssueNotifier::setStatus, sent as the selection bar's
// "batchUpdatePMIssueStatus"), at most kIssueBatchInFlight at once: each shows at once, and a failed one is put back
// alone.
[[nodiscard]] tessarel::platform::Future<void> batchUpdateTaskStatus(tessarel::platform::Ref ref, BatchIssues issues,
                                                                     tessarel::ProcessingStatus status,
                                                                     BatchProjectIdFor projectIdFor);

// The List tab's tree as the user left it (its IssueListViewState: the filter, the selection, what is expanded and the
// side pane) and the selection bar's two bulk actions, for the views of one list (its key) to bind. One batch at a
// time: while one runs, another does nothing. After either outcome the project lists of the touched issues are fetched
// again (before the outcome is given; the held lists stay on show meanwhile), so the list shows what the backend
// holds. Then selection mode ends and the outcome ("Deleted
// <n> tasks", "Updated <n> tasks", "Failed to delete tasks: <error>", "Failed to update tasks: <error>") is left for
// the list shown then, as is a failed drop's text. Failures are logged here ("Batch delete failed: ", "Batch status
// update failed: "). Held while a batch or a drop runs; the requests run on when every view went. Main loop only.
class IssueBatchController final : public tessarel::platform::ControllerNotifier {
 public:
  using ProjectIdFor = BatchProjectIdFor;

  explicit IssueBatchController(std::string listKey);

  [[nodiscard]] const IssueListViewState& state() const { return state_; }
  // Changes the state, then every bound view shows it.
  void update(const std::function<void(IssueListViewState&)>& change);

  [[nodiscard]] bool running() const { return running_; }
  // The outcomes to show, once.
  [[nodiscard]] std::vector<ControllerNotice> takeNotices() { return notices_.take(); }

  // Nothing, and nothing sent, when nothing is selected or a batch runs.
  [[nodiscard]] tessarel::platform::Future<void> deleteSelected(const ProjectIdFor& projectIdFor);
  [[nodiscard]] tessarel::platform::Future<void> setSelectedStatus(tessarel::ProcessingStatus status,
                                                                   const ProjectIdFor& projectIdFor);
  // A drop's move (moveIssueBeside, moveIssueUnder): the text of its failure is shown.
  void followMove(tessarel::platform::Future<std::optional<std::string>> move);

 private:
  enum class Kind { remove, status };
  [[nodiscard]] tessarel::platform::Future<void> start(Kind kind, std::string status, const ProjectIdFor& projectIdFor);
  static tessarel::platform::Future<void> batching(std::shared_ptr<IssueBatchController> self, BatchIssues items,
                                                   Kind kind, std::string status, ProjectIdFor projectIdFor);
  static tessarel::platform::Future<void> moving(std::shared_ptr<IssueBatchController> self,
                                                 tessarel::platform::Future<std::optional<std::string>> move);

  IssueListViewState state_{SortOrder::updatedAtNewest};
  bool running_ = false;
  ControllerNotices<> notices_;
};

// The tree state and batches of one issue list, by the list's key; auto-disposed once no view binds it and no batch
// runs.
extern const tessarel::platform::NotifierProviderFamily<IssueBatchController, std::string> issueBatchControllerProvider;

}  // namespace cadix
