#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <optional>
#include <string>

#include "hub/models/panel_request.h"
#include "hub/providers/task_panel_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The task inspector: one task of a project, edited in place (name, description, status, priority, assignees,
// dates, upstream links) and deleted, with the tasks that wait for it. The task comes from the project's list, else
// from the single issue; both are watched. What is typed into the name and the description is the task's
// TaskPanelController's, which the body binds, until it is saved: a body built again shows it. Every write is the
// controller's; its toasts and the closing after a delete are shown by the body bound when they come. Named
// "TaskPanelBody"; the controls "task_inspector_name", "task_inspector_description", "task_inspector_status",
// "task_inspector_priority", "task_inspector_assignee_add", "task_inspector_start_date", "task_inspector_end_date" (and
// their "…_clear"), "task_inspector_link", "task_inspector_delete". Main loop only; `container` outlives the body.
class TaskPanelBody : public Gtk::Box {
 public:
  TaskPanelBody(tessarel::platform::ProviderContainer& container, TaskPanel request);
  ~TaskPanelBody() override;

  [[nodiscard]] const TaskPanel& request() const { return request_; }

 private:
  void rebuild();
  void showState(bool loading);
  void syncFields(const tessarel::LineItem& task);
  void buildSections(const PanelTask& task);
  void saveName();
  void saveDescription();
  void openTask(const std::string& taskId);
  [[nodiscard]] std::string descriptionText() const;

  [[nodiscard]] static tessarel::platform::Future<void> pickingPriority(TaskPanelBody* self,
                                                                        tessarel::platform::CancellationToken alive,
                                                                        PanelTask task, Gtk::Widget* anchor);
  [[nodiscard]] static tessarel::platform::Future<void> pickingAssignee(TaskPanelBody* self,
                                                                        tessarel::platform::CancellationToken alive,
                                                                        PanelTask task, Gtk::Widget* anchor);
  [[nodiscard]] static tessarel::platform::Future<void> pickingLink(TaskPanelBody* self,
                                                                    tessarel::platform::CancellationToken alive,
                                                                    PanelTask task, Gtk::Widget* anchor);
  [[nodiscard]] static tessarel::platform::Future<void> editingDates(TaskPanelBody* self,
                                                                     tessarel::platform::CancellationToken alive,
                                                                     PanelTask task);
  [[nodiscard]] static tessarel::platform::Future<void> confirmingDelete(TaskPanelBody* self,
                                                                         tessarel::platform::CancellationToken alive,
                                                                         PanelTask task);

  tessarel::platform::ProviderContainer& container_;
  TaskPanel request_;
  // The task's, in the container; it outlives the body.
  TaskPanelController* controller_ = nullptr;
  // The task the controls stand for.
  PanelTask shown_;
  Gtk::Box state_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Box form_{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Entry name_;
  Gtk::Overlay descriptionOverlay_;
  Gtk::ScrolledWindow descriptionScroll_;
  Gtk::TextView description_;
  Gtk::Label descriptionHint_;
  Gtk::Box sections_{Gtk::ORIENTATION_VERTICAL, 8};
  sigc::connection nameFocusOut_;
  sigc::connection descriptionFocusOut_;
  // What is typed goes to the controller; a fill of the fields is not typing.
  sigc::connection nameTyped_;
  sigc::connection descriptionTyped_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace cadix
