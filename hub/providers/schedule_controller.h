#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hub/models/cadix_toast_event.h"
#include "hub/providers/controller_notices.h"
#include "hub/utils/resequence_conflicts.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace cadix {

// The schedule section's proposals and the one request it sends: the rejected and applied keys, the keys being
// applied and the queue index, which live as long as a section of the project binds this (a section opened again
// later offers rejected proposals again), and the move of a proposal's second task. The move goes through the
// project's IssueNotifier (one PUT, behind the earlier writes) and runs in the application's saves scope: it
// ends on the server whatever becomes of the section; its toast is left for the section shown when it ends. Held while
// a move runs. Main loop only.
class ScheduleController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit ScheduleController(std::string projectId);

  [[nodiscard]] const std::string& projectId() const { return projectId_; }
  // The toasts to show, once.
  [[nodiscard]] std::vector<CadixToastEvent> takeToasts() { return toasts_.take(); }

  // The proposals of the project's task list not rejected or applied; none while the list loads or has failed.
  [[nodiscard]] std::vector<ResequenceConflict> proposals();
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
  static tessarel::platform::Future<void> moving(std::shared_ptr<ScheduleController> self, ResequenceConflict conflict,
                                                 std::string key, int shiftDays);
  void inspect(const std::string& taskId);

  std::string projectId_;
  std::set<std::string> dismissed_;
  std::set<std::string> applying_;
  std::size_t queueIndex_ = 0;
  ControllerNotices<CadixToastEvent> toasts_;
};

// The schedule controller of one project; auto-disposed once no section binds it and no move of it runs.
extern const tessarel::platform::NotifierProviderFamily<ScheduleController, std::string> scheduleControllerProvider;

}  // namespace cadix
