#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {
class LineItem;
class User;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

// What the task inspector decides and sends, without a window. Toolkit-free; main loop only.
namespace cadix {

using InspectedTask = std::shared_ptr<tessarel::LineItem>;
using InspectedTasks = std::vector<InspectedTask>;

// The task of `taskId`: the first with that id in the project's list (also a list kept while it reloads or after a
// failed reload), else the single issue's value. Without one, `loading` says whether either source still loads.
struct TaskLookup {
  InspectedTask task;
  bool loading = false;
};
[[nodiscard]] TaskLookup findInspectedTask(tessarel::platform::ProviderContainer& container,
                                           const std::string& projectId, const std::string& taskId);

// The status segments: "Backlog", "In progress", "Today", "Done".
inline constexpr std::array<tessarel::ProcessingStatus, 4> kTaskStatusSegments{
    tessarel::ProcessingStatus::backlog, tessarel::ProcessingStatus::inProgress,
    tessarel::ProcessingStatus::todayActive, tessarel::ProcessingStatus::succeeded};
// The segment a status shows as selected; -1 for none (cancelled, rejected, errored, archived, processing).
[[nodiscard]] int taskStatusSegmentIndex(std::optional<tessarel::ProcessingStatus> status);

inline constexpr std::size_t kTaskLinkMenuLimit = 40;
// The tasks `task` may be linked to wait for: neither itself, nor one already linked, nor one that waits on it
// directly or through others (a link to it would close a cycle), by name in code-unit order, at most
// kTaskLinkMenuLimit.
[[nodiscard]] InspectedTasks taskLinkCandidates(const tessarel::LineItem& task, const InspectedTasks& projectTasks);
// The tasks that list `task` among their own upstream links, by name in code-unit order.
[[nodiscard]] InspectedTasks downstreamTasks(const tessarel::LineItem& task, const InspectedTasks& projectTasks);

// The in-place edits and the delete of the inspector of one project's tasks. Every write goes through the project's
// issue list (`updateIssue`, behind the task's earlier writes) and leaves the task as it is until the answer, the
// status excepted, which changes at once and goes back on failure. Failures are logged; their toasts, the closing of
// the inspectors after a delete and `onChange` happen only while this controller lives, so work that ends after its
// view went shows nothing. Writes that started run on after it goes. `container` outlives this.
class TaskInspectorController {
 public:
  using Users = std::vector<std::shared_ptr<tessarel::User>>;

  TaskInspectorController(tessarel::platform::ProviderContainer& container, std::string projectId);
  ~TaskInspectorController();
  TaskInspectorController(const TaskInspectorController&) = delete;
  TaskInspectorController& operator=(const TaskInspectorController&) = delete;

  // Called after the task's status changed in place, after a failed write (so that fields show the stored value) and
  // when `busy` changes.
  void setOnChange(std::function<void()> onChange);
  // A confirmed delete runs.
  [[nodiscard]] bool busy() const;

  // Each completes once its write has ended (at once when nothing is sent); none fails.
  // The trimmed name; blanks send nothing.
  [[nodiscard]] tessarel::platform::Future<void> saveName(InspectedTask task, std::string text);
  // The trimmed description; blanks remove a stored one.
  [[nodiscard]] tessarel::platform::Future<void> saveDescription(InspectedTask task, std::string text);
  // The status at `segment` of kTaskStatusSegments; logs the change.
  [[nodiscard]] tessarel::platform::Future<void> setStatus(InspectedTask task, int segment);
  // "LOW", "MEDIUM" or "HIGH"; none clears.
  [[nodiscard]] tessarel::platform::Future<void> setPriority(InspectedTask task, std::optional<std::string> priority);
  [[nodiscard]] tessarel::platform::Future<void> setAssignees(InspectedTask task, Users users);
  // The halves of the date editor's payload; an empty remove is left out, both empty send nothing.
  [[nodiscard]] tessarel::platform::Future<void> saveDates(InspectedTask task, tessarel::Json set,
                                                           tessarel::Json remove);
  [[nodiscard]] tessarel::platform::Future<void> clearStart(InspectedTask task);
  [[nodiscard]] tessarel::platform::Future<void> clearEnd(InspectedTask task);
  // Links the project task of `otherId`; an id no longer in the list sends nothing.
  [[nodiscard]] tessarel::platform::Future<void> addDependency(InspectedTask task, std::string otherId);
  [[nodiscard]] tessarel::platform::Future<void> removeDependency(InspectedTask task, std::string upstreamId);
  // After the user confirmed: busy while the DELETE runs; on success every inspector closes.
  [[nodiscard]] tessarel::platform::Future<void> deleteTask(InspectedTask task);

  // What a failed write's toast reads, and the other toasts' titles.
  static constexpr const char* kUpdateFailed = "Update failed";
  static constexpr const char* kUpdateFailedDetail = "The change was not saved.";
  static constexpr const char* kStatusFailed = "Status not saved";
  static constexpr const char* kDeleted = "Task deleted";
  static constexpr const char* kDeleteFailed = "Delete failed";

  // What the coroutines reach while the controller lives.
  struct Live {
    std::function<void()> onChange;
    bool busy = false;
  };

 private:
  [[nodiscard]] tessarel::platform::Future<void> write(InspectedTask task, tessarel::Json set,
                                                       std::optional<tessarel::Json> remove);

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::shared_ptr<Live> live_ = std::make_shared<Live>();
};

}  // namespace cadix
