#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hub/models/cadix_toast_event.h"
#include "hub/providers/controller_notices.h"
#include "hub/providers/project_issue_key.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {
class LineItem;
class User;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

// What the task panel decides and sends, without a window. Toolkit-free; main loop only.
namespace cadix {

using PanelTask = std::shared_ptr<tessarel::LineItem>;
using PanelTasks = std::vector<PanelTask>;

// The task of `taskId`: the first with that id in the project's list (also a list kept while it reloads or after a
// failed reload), else the single issue's value. Without one, `loading` says whether either source still loads.
struct TaskLookup {
  PanelTask task;
  bool loading = false;
};
[[nodiscard]] TaskLookup findPanelTask(tessarel::platform::ProviderContainer& container, const std::string& projectId,
                                       const std::string& taskId);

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
[[nodiscard]] PanelTasks taskLinkCandidates(const tessarel::LineItem& task, const PanelTasks& projectTasks);
// The tasks that list `task` among their own upstream links, by name in code-unit order.
[[nodiscard]] PanelTasks downstreamTasks(const tessarel::LineItem& task, const PanelTasks& projectTasks);

// The in-place edits and the delete of one task's panel (the key: its project and the task). Every write goes
// through the project's issue list as one edit of it (`setFields`, `setStatus`: behind the task's earlier writes,
// shown at once and put back on a failure, the record held never changed); the status segments are off
// while a status write runs. What is typed into the name and the description lives here until it is saved, so an
// panel built again shows it; a save that ends with the text still as sent drops it, so the field shows the
// stored value (after a failure too). Failures are logged; their toasts and, after a delete, the closing of the
// panels are left for the panel shown when they come. Held while a write runs; writes that started run on
// after every panel of the task went. Main loop only.
class TaskPanelController final : public tessarel::platform::ControllerNotifier {
 public:
  using Users = std::vector<std::shared_ptr<tessarel::User>>;

  explicit TaskPanelController(ProjectIssueKey key);

  // A confirmed delete runs.
  [[nodiscard]] bool busy() const { return busy_; }
  // A status write runs.
  [[nodiscard]] bool settingStatus() const { return settingStatus_; }

  // What is typed and not yet saved; none: the field shows the stored text. The views are not shown again for it.
  [[nodiscard]] const std::optional<std::string>& nameDraft() const { return nameDraft_; }
  [[nodiscard]] const std::optional<std::string>& descriptionDraft() const { return descriptionDraft_; }
  void typeName(std::string text) { nameDraft_ = std::move(text); }
  void typeDescription(std::string text) { descriptionDraft_ = std::move(text); }

  // The toasts to show, once.
  [[nodiscard]] std::vector<CadixToastEvent> takeToasts() { return toasts_.take(); }
  // The task was deleted, once: every panel closes.
  [[nodiscard]] bool takeDeleted() { return std::exchange(deleted_, false); }

  // Each completes once its write has ended (at once when nothing is sent); none fails.
  // The trimmed name; blanks send nothing and drop the draft. Nothing while the same text's save is due.
  [[nodiscard]] tessarel::platform::Future<void> saveName(PanelTask task, std::string text);
  // The trimmed description; blanks remove a stored one. Nothing while the same text's save is due.
  [[nodiscard]] tessarel::platform::Future<void> saveDescription(PanelTask task, std::string text);
  // The status at `segment` of kTaskStatusSegments; logs the change. Nothing while a status write runs.
  [[nodiscard]] tessarel::platform::Future<void> setStatus(PanelTask task, int segment);
  // "LOW", "MEDIUM" or "HIGH"; none clears.
  [[nodiscard]] tessarel::platform::Future<void> setPriority(PanelTask task, std::optional<std::string> priority);
  [[nodiscard]] tessarel::platform::Future<void> setAssignees(PanelTask task, Users users);
  // The halves of the date editor's payload; an empty remove is left out, both empty send nothing.
  [[nodiscard]] tessarel::platform::Future<void> saveDates(PanelTask task, tessarel::Json set, tessarel::Json remove);
  [[nodiscard]] tessarel::platform::Future<void> clearStart(PanelTask task);
  [[nodiscard]] tessarel::platform::Future<void> clearEnd(PanelTask task);
  // Links the project task of `otherId`; an id no longer in the list sends nothing.
  [[nodiscard]] tessarel::platform::Future<void> addDependency(PanelTask task, std::string otherId);
  [[nodiscard]] tessarel::platform::Future<void> removeDependency(PanelTask task, std::string upstreamId);
  // After the user confirmed: busy while the DELETE runs; on success every panel closes.
  [[nodiscard]] tessarel::platform::Future<void> deleteTask(PanelTask task);

  // What a failed write's toast reads, and the other toasts' titles.
  static constexpr const char* kUpdateFailed = "Update failed";
  static constexpr const char* kUpdateFailedDetail = "The change was not saved.";
  static constexpr const char* kStatusFailed = "Status not saved";
  static constexpr const char* kDeleted = "Task deleted";
  static constexpr const char* kDeleteFailed = "Delete failed";

 private:
  // Which text field a save is of.
  enum class Field { none, name, description };

  [[nodiscard]] tessarel::platform::Future<void> write(PanelTask task, tessarel::Json set,
                                                       std::optional<tessarel::Json> remove, Field field = Field::none,
                                                       std::string sent = {});
  static tessarel::platform::Future<void> writing(std::shared_ptr<TaskPanelController> self, PanelTask task,
                                                  tessarel::Json set, std::optional<tessarel::Json> remove, Field field,
                                                  std::string sent);
  static tessarel::platform::Future<void> changingStatus(std::shared_ptr<TaskPanelController> self, PanelTask task,
                                                         tessarel::ProcessingStatus status);
  static tessarel::platform::Future<void> deleting(std::shared_ptr<TaskPanelController> self, PanelTask task);
  void toast(std::string title, std::string subtitle = {});

  ProjectIssueKey key_;
  std::optional<std::string> nameDraft_;
  std::optional<std::string> descriptionDraft_;
  // What a save of the field sent while its answer is due: leaving a field after submitting it sends nothing more.
  std::optional<std::string> nameSent_;
  std::optional<std::string> descriptionSent_;
  bool busy_ = false;
  bool settingStatus_ = false;
  bool deleted_ = false;
  ControllerNotices<CadixToastEvent> toasts_;
};

// The panel controller of one task of one project; auto-disposed once no panel binds it and no write of it
// runs.
extern const tessarel::platform::NotifierProviderFamily<TaskPanelController, ProjectIssueKey>
    taskPanelControllerProvider;

}  // namespace cadix
