#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/ref.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {
class LineItem;
namespace platform {
class ProviderContainer;
}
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
// The same for PUT {"set": {"status": …}}; a success sets the issue's status.
[[nodiscard]] tessarel::platform::Future<void> batchUpdateTaskStatus(tessarel::platform::Ref ref, BatchIssues issues,
                                                                     tessarel::ProcessingStatus status);

// What a batch ended in: the toast text, and whether it failed.
struct IssueBatchOutcome {
  std::string message;
  bool failed = false;
};

// The selection bar's two bulk actions. One batch at a time: while one runs, another does nothing. After either
// outcome the project lists of the touched issues are fetched again (before the outcome is given; the held lists stay
// on show meanwhile), so the list shows what the backend holds. Failures are logged here ("Batch delete failed: ",
// "Batch status update failed: "). The requests run on when the owner goes; only the outcome is then not delivered to
// anybody. Main loop only; `container` outlives this.
class IssueBatchController {
 public:
  // The project whose list holds an issue.
  using ProjectIdFor = std::function<std::string(const tessarel::LineItem&)>;

  IssueBatchController(tessarel::platform::ProviderContainer& container, ProjectIdFor projectIdFor);
  IssueBatchController(const IssueBatchController&) = delete;
  IssueBatchController& operator=(const IssueBatchController&) = delete;

  [[nodiscard]] bool running() const { return *running_; }

  // None, and nothing sent, when `items` is empty or a batch runs; else "Deleted <n> tasks" or "Failed to delete
  // tasks: <error>".
  [[nodiscard]] tessarel::platform::Future<std::optional<IssueBatchOutcome>> deleteIssues(BatchIssues items);
  // The same with "Updated <n> tasks" or "Failed to update tasks: <error>".
  [[nodiscard]] tessarel::platform::Future<std::optional<IssueBatchOutcome>> setStatus(
      BatchIssues items, tessarel::ProcessingStatus status);

 private:
  tessarel::platform::ProviderContainer& container_;
  ProjectIdFor projectIdFor_;
  std::shared_ptr<bool> running_ = std::make_shared<bool>(false);
};

}  // namespace cadix
