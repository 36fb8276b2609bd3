#pragma once

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>
#include <string>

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

class IssueDetailController;
class MarkdownEditor;

// `SprintOverviewTab`: one sprint read and edited in place, in one scrolling column named "sprint_overview": the name
// ("sprint_name", its editor "sprint_name_entry" with "sprint_name_cancel" and "sprint_name_save"), the inline facts
// ("sprint_status", "sprint_type_pill", "sprint_assignee_chip", the date chip, "sprint_timer_chip" for TASK and BUG,
// the progress chip for agile containers), the goal ("sprint_goal", "sprint_goal_editor", "sprint_goal_cancel",
// "sprint_goal_save"), the progress ("sprint_progress_bar") and the description ("sprint_description",
// "sprint_description_editor", "sprint_description_cancel", "sprint_description_save"). Every write goes through
// IssueDetailController, one at a time for the issue, each built from the newest record; the section's "Save" is off
// while one of this tab's writes runs. A failed save is logged and shown as the module's error toast, the section
// staying in edit mode with its text. Text being edited is never overwritten by a new record. Main loop only;
// `container` outlives this.
class SprintOverviewTab : public Gtk::ScrolledWindow {
 public:
  SprintOverviewTab(tessarel::platform::ProviderContainer& container, std::shared_ptr<tessarel::LineItem> issue,
                    std::string projectId);
  ~SprintOverviewTab() override;

  // The issue as the detail state now holds it.
  void update(std::shared_ptr<tessarel::LineItem> issue);

 private:
  enum class Section { name, goal, description };

  void showName();
  void showFacts();
  void showGoal();
  void showProgress();
  void showDescription();
  void showTextSection(Section section);
  void startEditing(Section section);
  void finishEditing(Section section);
  void save(Section section);
  void setWriting(int delta);
  void pickStatus(Gtk::Widget& anchor);
  void pickAssignees(Gtk::Widget& anchor);

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<tessarel::LineItem> issue_;
  std::string projectId_;
  std::unique_ptr<IssueDetailController> controller_;
  std::string nameText_;
  std::string goalText_;
  std::string descriptionText_;
  bool editingName_ = false;
  bool editingGoal_ = false;
  bool editingDescription_ = false;
  int writing_ = 0;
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
