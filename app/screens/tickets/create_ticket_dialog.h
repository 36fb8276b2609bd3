#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/tickets/create_ticket_rules.h"
#include "app/services/providers/create_ticket_controller.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class WrapBox;

// The "New bug report" dialog ("create_ticket_dialog"): title ("create_ticket_name_field", focused; Enter creates),
// description, severity chips, steps to reproduce, expected and actual behaviour, an optional linked assessment and
// files. "Create" ("create_ticket_confirm") sends nothing for a blank title and says under the field that a title is
// required ("create_ticket_name_error"); while it runs the buttons, chips and pickers are
// disabled (the text fields stay editable) and it spins. A ticket created closes the dialog with true; a failure
// logs and toasts "Failed to create ticket: " + the error and keeps every input, except a file that failed after
// the ticket was created, which closes it with "Failed to add attachment: " + the file's name and the error. The
// draft and the create are the controller's (createTicketControllerProvider): a dialog built again while a create
// runs shows it busy with what was typed. Main loop only; `container` outlives it.
class CreateTicketDialog : public Gtk::Box {
 public:
  CreateTicketDialog(platform::ProviderContainer& container, std::function<void(std::optional<bool>)> complete,
                     ToastPlace place);
  ~CreateTicketDialog() override;

  void submit();

 private:
  void rebuildSeverity();
  void rebuildSteps();
  void rebuildAssessmentRow();
  void rebuildAssessmentOptions();
  void rebuildFiles();
  void addStep();
  void pickAttachments();
  // Shows the controller's state: busy, the draft's chips, its outcome.
  void show(CreateTicketController& controller);
  [[nodiscard]] BugReportInput input() const;
  [[nodiscard]] bool submitting() const { return controller_->submitting(); }

  platform::ProviderContainer& container_;
  CreateTicketController* controller_ = nullptr;
  std::function<void(std::optional<bool>)> complete_;
  ToastPlace place_;
  Gtk::Entry title_;
  Gtk::Label titleError_;
  Gtk::TextView description_;
  Gtk::TextView expected_;
  Gtk::TextView actual_;
  Gtk::Entry newStep_;
  Gtk::Button* addStepButton_ = nullptr;
  Gtk::Box severityRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box stepsBox_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box assessmentRow_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Entry assessmentField_;
  Gtk::Box assessmentOptions_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Button* attachButton_ = nullptr;
  Gtk::Box filesBox_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Button* cancelButton_ = nullptr;
  Gtk::Button* createButton_ = nullptr;
  // What the last show() drew, so that a notification redraws only what changed.
  std::optional<bool> shownSubmitting_;
  bool completed_ = false;
  bool syncingAssessment_ = false;
  platform::CancellationScope scope_;
};

// Shows the dialog over `context`'s overlay; completes when it closes (true after a ticket was created).
platform::Future<std::optional<bool>> showCreateTicketDialog(Gtk::Widget& context,
                                                             platform::ProviderContainer& container);

}  // namespace tessarel
