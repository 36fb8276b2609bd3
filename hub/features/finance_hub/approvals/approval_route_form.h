#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/cadix_finance_approval.h"
#include "hub/providers/approval_route_draft.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class ApprovalsController;

// The form that creates a project's approval route, or replaces `replacing` by a new one ("approval_route_form"):
// the heading, the name field ("approval_route_name", starting with the old name), one step editor per draft
// ("approval_step_kind_<i>", "…_role_<i>", "…_person_<i>", "…_min_<i>", "…_max_<i>", "…_mode_<i>",
// "approval_step_remove_<i>"), "+ Add a step" ("approval_route_add_step"), "Cancel" ("approval_route_cancel") and
// the save button ("approval_route_save"). What it replaces and what was typed are the project's approvals
// controller's: a refused or failed save keeps everything as typed, a form made again shows it, and a saved one is
// closed by the controller. Main loop only; `container` outlives the form.
class ApprovalRouteForm : public Gtk::Box {
 public:
  ApprovalRouteForm(tessarel::platform::ProviderContainer& container, std::string projectId);
  ~ApprovalRouteForm() override;

 private:
  void build();
  Gtk::Widget* stepEditor(std::size_t index, bool saving);

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  ApprovalsController* controller_ = nullptr;
  Gtk::Entry nameField_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuild_{scope_, [this] { build(); }};
};

}  // namespace cadix
