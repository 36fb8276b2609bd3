#pragma once

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>
#include <string>

#include "hub/providers/issue_detail_controller.h"
#include "platform/async/cancellation_scope.h"

namespace Gtk {
class Button;
}

namespace tessarel {
class LineItem;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

class MarkdownEditor;

// `SprintOverviewTab`: one sprint read and edited in place, in one scrolling column named "sprint_overview": the name
// ("sprint_name", its editor "sprint_name_entry" with "sprint_name_cancel" and "sprint_name_save"), the inline facts
// ("sprint_status", "sprint_type_pill", "sprint_assignee_chip", the date chip, "sprint_timer_chip" for TASK and BUG,
// the progress chip for agile containers), the goal ("sprint_goal", "sprint_goal_editor", "sprint_goal_cancel",
// "sprint_goal_save"), the progress ("sprint_progress_bar") and the description ("sprint_description",
// "sprint_description_editor", "sprint_description_cancel", "sprint_description_save"). Every write goes through
// the issue's IssueDetailController, which the tab binds, one at a time for the issue, each built from the newest
// record; the section's "Save" is off while a section's save runs. The open sections and their text are the
// controller's, so a tab built again shows them. A failed save is logged and shown as the module's error toast, the
// section staying in edit mode with its text. Text being edited is never overwritten by a new record. Main loop only;
// `container` outlives this.
class SprintOverviewTab : public Gtk::ScrolledWindow {
 public:
  SprintOverviewTab(tessarel::platform::ProviderContainer& container, std::shared_ptr<tessarel::LineItem> issue,
                    std::string projectId);
  ~SprintOverviewTab() override;

  // The issue as the detail state now holds it.
  void update(std::shared_ptr<tessarel::LineItem> issue);

 private:
  using Section = IssueDetailController::Section;

  void showName();
  void showFacts();
  void showGoal();
  void showProgress();
  void showDescription();
  void showTextSection(Section section);
  // The sections that opened or closed in the controller again, and every open one's "Save".
  void follow();
  void showSaves();
  void save(Section section);
  void pickStatus(Gtk::Widget& anchor);
  void pickAssignees(Gtk::Widget& anchor);

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<tessarel::LineItem> issue_;
  std::string projectId_;
  // The issue's, in the container; it outlives the tab.
  IssueDetailController* controller_ = nullptr;
  // The open sections' "Save", null while a section reads.
  Gtk::Button* nameSave_ = nullptr;
  Gtk::Button* goalSave_ = nullptr;
  Gtk::Button* descriptionSave_ = nullptr;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 20};
  Gtk::Box name_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box facts_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box goal_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box progress_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box description_{Gtk::ORIENTATION_VERTICAL, 8};
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
