#pragma once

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
#include "shared/src/models/line_item_type.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
class LineItem;
}  // namespace tessarel

namespace cadix {

// The state and the create of the quick add row under an issue's sub-tasks (the key: the project and the parent): the
// child type among those the parent's type allows (TASK when allowed, else the first), the title typed, the optional
// start and due dates and the creating flag, so a row built again shows them. The create runs in the application's
// saves scope, so a row that goes meanwhile cancels nothing; its failure is left for the row shown when it ends. Held
// while a create runs. Main loop only.
class QuickAddSubtaskController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit QuickAddSubtaskController(ProjectIssueKey key);

  // The parent as the row shows it; its type gives the choices (the type chosen stays while the parent's type does).
  void follow(std::shared_ptr<tessarel::LineItem> parent);
  // The failures to show, once.
  [[nodiscard]] std::vector<ControllerNotice> takeNotices() { return notices_.take(); }
  // A create went through, once: the row gives its field the focus.
  [[nodiscard]] bool takeCreated() { return std::exchange(created_, false); }
  // From a create until the next title is typed: a row built again meanwhile gives its field the focus too.
  [[nodiscard]] bool readyForNext() const { return readyForNext_; }

  // Empty for a parent that holds no children (a milestone, an unknown type): the row is not shown.
  [[nodiscard]] const std::vector<tessarel::LineItemType>& allowedTypes() const { return allowed_; }
  [[nodiscard]] tessarel::LineItemType type() const { return type_; }
  [[nodiscard]] bool submitting() const { return submitting_; }
  [[nodiscard]] const std::optional<tessarel::DateTime>& startDate() const { return start_; }
  [[nodiscard]] const std::optional<tessarel::DateTime>& dueDate() const { return due_; }
  // What is typed into the title; the row is not shown again for it.
  [[nodiscard]] const std::string& title() const { return title_; }
  void typeTitle(std::string text) {
    title_ = std::move(text);
    if (!title_.empty()) readyForNext_ = false;
  }
  // "Add a story…", "Add a feature…", "Add a bug…", "Add an epic…", else "Add a task…".
  [[nodiscard]] std::string hint() const;

  void chooseType(tessarel::LineItemType type);
  // The date the picker opens on: for the start the start, else the due, else `today`; for the due the reverse.
  [[nodiscard]] tessarel::DateTime pickerDate(bool start, const tessarel::DateTime& today) const;
  // A start after the due moves the due to it; a due before the start moves the start to it.
  void picked(bool start, tessarel::DateTime date);
  void clear(bool start);

  // Creates the trimmed title under the parent with the type's wire name and the dates, appends it to the parent's
  // children and fetches the parent's detail again; then clears the title and the dates and gives true. A blank title
  // or a create under way gives false at once; a failure gives false with "Failed to create subtask: " and the error,
  // keeping the title and the dates. Never fails.
  [[nodiscard]] tessarel::platform::Future<bool> submit();

 private:
  static tessarel::platform::Future<bool> creating(std::shared_ptr<QuickAddSubtaskController> self, std::string title);

  std::string projectId_;
  std::shared_ptr<tessarel::LineItem> parent_;
  std::optional<std::string> parentType_;
  std::vector<tessarel::LineItemType> allowed_;
  tessarel::LineItemType type_;
  std::string title_;
  std::optional<tessarel::DateTime> start_;
  std::optional<tessarel::DateTime> due_;
  bool submitting_ = false;
  bool created_ = false;
  bool readyForNext_ = false;
  ControllerNotices<> notices_;
};

// The quick add row's controller of one parent issue of one project; auto-disposed once no row binds it and no create
// runs.
extern const tessarel::platform::NotifierProviderFamily<QuickAddSubtaskController, ProjectIssueKey>
    quickAddSubtaskControllerProvider;

}  // namespace cadix
