#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/line_item_type.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
class Assessment;
class LineItem;
class User;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

// The state and the submit of the create-task dialog: one child issue under `parent` in `project`, then each chosen
// file uploaded and linked to it, one after another. The type starts as TASK when the parent's type allows it, else
// the first allowed type, else TASK (a parent without allowed children still creates a TASK). The submit runs in the
// application's saves scope: a dialog closed meanwhile cancels nothing; after detach() a failure is reported by the
// module's toast instead. A failed upload keeps the created issue: the next submit creates nothing new and uploads
// only the files not yet linked. Holds no view. Main loop only; the container outlives it.
class CreateTaskController : public std::enable_shared_from_this<CreateTaskController> {
 public:
  using Issue = std::shared_ptr<tessarel::LineItem>;
  using Users = std::vector<std::shared_ptr<tessarel::User>>;
  using ErrorToast = std::function<void(const std::string&)>;

  static std::shared_ptr<CreateTaskController> create(tessarel::platform::ProviderContainer& container,
                                                      std::shared_ptr<tessarel::Assessment> project, Issue parent);

  // Runs after each change of the state below.
  void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  void setErrorToast(ErrorToast toast) { toast_ = std::move(toast); }
  void detach();

  [[nodiscard]] const std::vector<tessarel::LineItemType>& allowedTypes() const { return allowed_; }
  [[nodiscard]] tessarel::LineItemType type() const { return type_; }
  void chooseType(tessarel::LineItemType type);
  // "Add " and the parent type's children label in lower case: "Add sub-tasks", "Add investigation tasks", "Add
  // items".
  [[nodiscard]] std::string title() const;

  [[nodiscard]] const std::optional<tessarel::DateTime>& startDate() const { return start_; }
  [[nodiscard]] const std::optional<tessarel::DateTime>& dueDate() const { return due_; }
  void setDates(std::optional<tessarel::DateTime> start, std::optional<tessarel::DateTime> due);

  // The people shown: the picked ones once touched or picked, else the signed-in user alone (nobody signed out).
  [[nodiscard]] Users effectiveAssignees() const;
  [[nodiscard]] const Users& pickedAssignees() const { return picked_; }
  [[nodiscard]] bool assigneesTouched() const { return touched_; }
  void setAssignees(Users users);
  // An empty pick: the request then carries no "assignedUser".
  void unassign() { setAssignees({}); }
  // The signed-in user first, then each user of the project's roles in order, without repeats.
  [[nodiscard]] Users projectUsers() const;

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
  [[nodiscard]] tessarel::platform::Future<std::optional<Issue>> submit(std::string name, std::string description);

 private:
  CreateTaskController(tessarel::platform::ProviderContainer& container, std::shared_ptr<tessarel::Assessment> project,
                       Issue parent);
  static tessarel::platform::Future<std::optional<Issue>> submitFlow(std::shared_ptr<CreateTaskController> self,
                                                                     std::string name,
                                                                     std::optional<std::string> description);
  [[nodiscard]] std::shared_ptr<tessarel::User> signedInUser() const;
  void changed() const;

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<tessarel::Assessment> project_;
  Issue parent_;
  std::vector<tessarel::LineItemType> allowed_;
  tessarel::LineItemType type_;
  std::optional<tessarel::DateTime> start_;
  std::optional<tessarel::DateTime> due_;
  Users picked_;
  bool touched_ = false;
  std::vector<tessarel::PlatformFile> files_;
  // Files [0, linked_) of files_ are on the created issue.
  std::size_t linked_ = 0;
  Issue created_;
  bool submitting_ = false;
  bool shown_ = true;
  std::function<void()> changed_;
  ErrorToast toast_;
};

}  // namespace cadix
