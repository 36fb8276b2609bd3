#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hub/providers/controller_notices.h"
#include "hub/providers/project_issue_key.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/line_item_type.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
class Assessment;
class LineItem;
class User;
}  // namespace tessarel

namespace cadix {

// The state and the submit of the create-task dialog: one child issue under the parent (the key: the project and the
// parent's id), then each chosen file uploaded and linked to it, one after another. The type starts as TASK when the
// parent's type allows it, else the first allowed type, else TASK (a parent without allowed children still creates a
// TASK). What is typed and picked is kept here, so a dialog built again shows it. The submit runs in the application's
// saves scope: a dialog closed meanwhile cancels nothing; its failure is left for the dialog shown when it ends. A
// failed upload keeps the created issue: the next submit creates nothing new and uploads only the files not yet
// linked. Held while a submit runs. Main loop only.
class CreateTaskController final : public tessarel::platform::ControllerNotifier {
 public:
  using Issue = std::shared_ptr<tessarel::LineItem>;
  using Users = std::vector<std::shared_ptr<tessarel::User>>;

  explicit CreateTaskController(ProjectIssueKey key);

  // The parent as the dialog was opened on, and its project as the module's list holds it (a bare one of the key's id
  // when the list does not); the first gives the choices and the first type.
  void follow(Issue parent);
  // The failures to show, once.
  [[nodiscard]] std::vector<ControllerNotice> takeNotices() { return notices_.take(); }
  // The issue a submit made with everything linked, once: the dialog closes with it.
  [[nodiscard]] std::optional<Issue> takeDone() { return std::exchange(done_, std::nullopt); }

  [[nodiscard]] const std::vector<tessarel::LineItemType>& allowedTypes() const { return allowed_; }
  [[nodiscard]] tessarel::LineItemType type() const { return type_; }
  void chooseType(tessarel::LineItemType type);
  // "Add " and the parent type's children label in lower case: "Add sub-tasks", "Add investigation tasks", "Add
  // items".
  [[nodiscard]] std::string title() const;

  // What is typed into the name and the description; the dialog is not shown again for them.
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const std::string& description() const { return description_; }
  void typeName(std::string text) { name_ = std::move(text); }
  void typeDescription(std::string text) { description_ = std::move(text); }

  [[nodiscard]] const std::optional<tessarel::DateTime>& startDate() const { return start_; }
  [[nodiscard]] const std::optional<tessarel::DateTime>& dueDate() const { return due_; }
  void setDates(std::optional<tessarel::DateTime> start, std::optional<tessarel::DateTime> due);

  // The people shown: the picked ones once touched or picked, else the signed-in user alone (nobody signed out).
  [[nodiscard]] Users effectiveAssignees();
  [[nodiscard]] const Users& pickedAssignees() const { return picked_; }
  [[nodiscard]] bool assigneesTouched() const { return touched_; }
  void setAssignees(Users users);
  // An empty pick: the request then carries no "assignedUser".
  void unassign() { setAssignees({}); }
  // The signed-in user first, then each user of the project's roles in order, without repeats.
  [[nodiscard]] Users projectUsers();

  [[nodiscard]] const std::vector<tessarel::PlatformFile>& files() const { return files_; }
  // The same file may come twice; it is then linked twice.
  void addFiles(std::vector<tessarel::PlatformFile> files);
  void removeFile(std::size_t index);

  [[nodiscard]] bool submitting() const { return submitting_; }
  // The issue created by an earlier submit whose uploads failed; none before.
  [[nodiscard]] const Issue& created() const { return created_; }

  // Creates the issue (once) with the trimmed name, the trimmed description (none when blank), the dates, the type's
  // wire name and the picked people when touched (else the signed-in user), then links the remaining files. The
  // issue once everything is linked; none for a blank name, a submit under way, or a failure ("Failed to create task:
  // " and the error, every input kept). Never fails.
  [[nodiscard]] tessarel::platform::Future<std::optional<Issue>> submit();

 private:
  static tessarel::platform::Future<std::optional<Issue>> submitFlow(std::shared_ptr<CreateTaskController> self,
                                                                     std::string name,
                                                                     std::optional<std::string> description);
  [[nodiscard]] std::shared_ptr<tessarel::User> signedInUser();

  std::string projectId_;
  std::shared_ptr<tessarel::Assessment> project_;
  Issue parent_;
  std::vector<tessarel::LineItemType> allowed_;
  tessarel::LineItemType type_;
  std::string name_;
  std::string description_;
  std::optional<tessarel::DateTime> start_;
  std::optional<tessarel::DateTime> due_;
  Users picked_;
  bool touched_ = false;
  std::vector<tessarel::PlatformFile> files_;
  // Files [0, linked_) of files_ are on the created issue.
  std::size_t linked_ = 0;
  Issue created_;
  bool submitting_ = false;
  std::optional<Issue> done_;
  ControllerNotices<> notices_;
};

// The create-task dialog's controller of one parent issue of one project; auto-disposed once no dialog binds it and no
// submit runs.
extern const tessarel::platform::NotifierProviderFamily<CreateTaskController, ProjectIssueKey>
    createTaskControllerProvider;

}  // namespace cadix
