#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hub/utils/resequence_conflicts.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The schedule section's proposals and the one request it sends: the rejected and applied keys, the keys being
// applied and the queue index, which live as long as the section (a reopened section offers rejected proposals
// again), and the move of a proposal's second task. The move goes through the project's IssueNotifier (one PUT,
// behind the earlier writes) and runs in the application's saves scope: it ends on the server whatever
// becomes of the section, and a section that went (detach()) is shown nothing. Holds no view. Main loop only; the
// container outlives it.
class ScheduleController : public std::enable_shared_from_this<ScheduleController> {
 public:
  static std::shared_ptr<ScheduleController> create(tessarel::platform::ProviderContainer& container,
                                                    std::string projectId);

  [[nodiscard]] const std::string& projectId() const { return projectId_; }
  // Runs after every change of the sets or the index.
  void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  // The section went: a move under way finishes without showing anything.
  void detach();

  // The proposals of the project's task list not rejected or applied; none while the list loads or has failed.
  [[nodiscard]] std::vector<ResequenceConflict> proposals() const;
  // The queue index clamped to the proposals there are: 0 .. count - 1, 0 for none.
  [[nodiscard]] std::size_t shownIndex(std::size_t count) const;
  // The index as the arrows set it; clamped only when shown.
  [[nodiscard]] std::size_t queueIndex() const { return queueIndex_; }
  void showIndex(std::size_t index);
  [[nodiscard]] bool applying(const std::string& key) const { return applying_.contains(key); }

  void dismiss(const ResequenceConflict& conflict);
  // Moves the second task `shiftDays` calendar days on at the same local times, only the ends it has; a second
  // press while the move runs sends nothing, and a shift of zero or less is dropped unsent. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> apply(ResequenceConflict conflict);

  // The capture sheet with the project only; the inspector on the task that moves (adjust) or on the one that keeps
  // its dates (intercept).
  void addTask();
  void adjust(const ResequenceConflict& conflict);
  void intercept(const ResequenceConflict& conflict);
  // Fetches the programme calculation again.
  void retryProjection();

 private:
  ScheduleController(tessarel::platform::ProviderContainer& container, std::string projectId);
  static tessarel::platform::Future<void> moving(std::shared_ptr<ScheduleController> self, ResequenceConflict conflict,
                                                 std::string key, int shiftDays);
  void inspect(const std::string& taskId);
  void changed() const;

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::set<std::string> dismissed_;
  std::set<std::string> applying_;
  std::size_t queueIndex_ = 0;
  bool shown_ = true;
  std::function<void()> changed_;
};

}  // namespace cadix
