#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {
class LineItem;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

class IssueDescriptionAutosave;
class MarkdownEditor;

// `TaskDetailBody`: the issue's description and its child list, under the name and fields of the detail body.
// Reading, the description without its metadata block as markdown ("task_detail_description_text") or "Add
// description…" ("task_detail_description_empty"); a tap on it ("task_detail_description") opens the editor
// ("Add a description...", 4 to 10 lines, focused) with "Cancel" and "Save" ("task_detail_description_cancel" /
// "_save"). Every change goes to the issue's IssueDescriptionAutosave; "Cancel" drops what has not gone out, "Save"
// writes now and closes once written (a failure keeps the editor open and says why); leaving the page writes what
// waits. While the editor is open a new issue does not touch its text. Then the child list's heading
// (LineItemTypeRules.childrenLabel, "task_detail_children_label"), "done / total" ("task_detail_children_count")
// and SubIssuesBox, then the quick add row for the parent's child types. Main loop only; `container` outlives this.
class TaskDetailBody : public Gtk::Box {
 public:
  TaskDetailBody(tessarel::platform::ProviderContainer& container, std::shared_ptr<tessarel::LineItem> issue,
                 std::string projectId);
  ~TaskDetailBody() override;

  // The issue as the detail state now holds it.
  void update(std::shared_ptr<tessarel::LineItem> issue);
  [[nodiscard]] bool editing() const { return editor_ != nullptr; }

 private:
  void showDescription();
  void startEditing();
  void cancelEditing();
  void save();
  void showChildren();
  void showQuickAdd();
  [[nodiscard]] static tessarel::platform::Future<void> addingSubtask(
      TaskDetailBody* self, tessarel::platform::CancellationToken alive,
      tessarel::platform::Future<std::optional<std::shared_ptr<tessarel::LineItem>>> dialog);
  [[nodiscard]] static tessarel::platform::Future<void> saving(TaskDetailBody* self,
                                                               tessarel::platform::CancellationToken alive,
                                                               tessarel::platform::Future<void> written);

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<tessarel::LineItem> issue_;
  std::string projectId_;
  std::unique_ptr<IssueDescriptionAutosave> autosave_;
  std::string latest_;
  Gtk::Box description_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box children_{Gtk::ORIENTATION_VERTICAL, 8};
  // Outside the child list, which each new issue rebuilds: the row keeps its field, focus and type across a create.
  Gtk::Box quickAdd_{Gtk::ORIENTATION_VERTICAL, 0};
  std::string quickAddType_;
  MarkdownEditor* editor_ = nullptr;
  bool saving_ = false;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
