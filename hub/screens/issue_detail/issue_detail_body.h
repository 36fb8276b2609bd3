#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>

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

class IssueDetailController;
class TaskDetailBody;
class CustomFieldSection;

// `IssueDetailBody`: one issue read and edited. From 960 wide the main column beside a 320 wide sidebar
// ("issue_detail_sidebar": DETAILS with status, type, priority, assignee, reporter, start and due; TIME TRACKING for
// TASK and BUG, PROGRESS for containers; the dates); narrower the inline meta ("issue_detail_inline_meta"), the
// reporter and the date footer in the main column. The main column holds the crumbs ("issue_crumb_" + id), the name
// ("issue_name", its editor "issue_name_entry" with "issue_name_cancel" and "issue_name_save"), the task body and
// the dependencies. Every pick goes through the issue's IssueDetailController, which the body binds; a failure shows as
// the module's error toast. The name being edited and its text are the controller's, so a body built again shows them;
// its "Save" is off while a save runs. While the name is edited a new issue leaves it alone. Main loop only;
// `container` outlives this.
class IssueDetailBody : public Gtk::Box {
 public:
  IssueDetailBody(tessarel::platform::ProviderContainer& container, std::shared_ptr<tessarel::LineItem> issue,
                  std::string issueId, std::string projectId);
  ~IssueDetailBody() override;

  // The issue as the detail state now holds it.
  void update(std::shared_ptr<tessarel::LineItem> issue);
  [[nodiscard]] bool wide() const { return wide_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void rebuild();
  void showLayout();
  void showName();
  Gtk::Widget* buildCrumbs();
  Gtk::Widget* buildInlineMeta();
  Gtk::Widget* buildSidebar();
  Gtk::Widget* buildDateFooter();
  Gtk::Widget* buildTypePill();
  Gtk::Widget* buildDateCell(bool due);

  void pickStatus(Gtk::Widget& anchor);
  void pickType(Gtk::Widget& anchor);
  void pickPriority(Gtk::Widget& anchor);
  void pickAssignees(Gtk::Widget& anchor);
  void openDates(Gtk::Widget& anchor);
  void addDependency();

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<tessarel::LineItem> issue_;
  std::string issueId_;
  std::string projectId_;
  // The issue's, in the container; it outlives the body.
  IssueDetailController* controller_ = nullptr;
  bool wide_ = true;
  // The name editor's "Save", null while the name reads.
  Gtk::Button* nameSave_ = nullptr;
  Gtk::ScrolledWindow mainScroller_;
  Gtk::Box main_{Gtk::ORIENTATION_VERTICAL, 20};
  Gtk::Box crumbs_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box name_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box compactMeta_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Box dependencies_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box compactFooter_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box sidebarLine_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::ScrolledWindow sidebarScroller_;
  Gtk::Box sidebar_{Gtk::ORIENTATION_VERTICAL, 0};
  TaskDetailBody* taskBody_ = nullptr;
  // The custom fields, one section moved between the sidebar (wide) and the main column (compact), so that what is
  // typed in it survives a change of layout.
  Gtk::Box sideFieldsSlot_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box compactFieldsSlot_{Gtk::ORIENTATION_VERTICAL, 0};
  std::unique_ptr<CustomFieldSection> fields_;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
