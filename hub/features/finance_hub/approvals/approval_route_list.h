#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "hub/models/cadix_finance_approval.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class ApprovalRouteForm;
class ApprovalsController;

// One route of the list ("approval_route_<id>"): its name with "Rename" ("approval_route_rename_<id>"),
// "Replace…" ("approval_route_replace_<id>") and the confirmed "Delete", or while renaming the name field
// ("approval_route_name_<id>") with "Cancel" and "Save name" ("approval_route_save_name_<id>"); below, one line per
// step or the warning that the route has none. Its editing state and typed name are the project's approvals
// controller's, so they outlive new route records and the row itself. Main loop only; `container` outlives the row.
class ApprovalRouteRow : public Gtk::Box {
 public:
  ApprovalRouteRow(tessarel::platform::ProviderContainer& container, std::string projectId,
                   CadixFinanceApprovalRoute route, std::function<void(const CadixFinanceApprovalRoute&)> replace);
  ~ApprovalRouteRow() override;

  // The same route as the server now has it.
  void setRoute(CadixFinanceApprovalRoute route);

 private:
  void build();

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  CadixFinanceApprovalRoute route_;
  std::function<void(const CadixFinanceApprovalRoute&)> replace_;
  ApprovalsController* controller_ = nullptr;
  Gtk::Entry nameField_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuild_{scope_, [this] { build(); }};
};

// A project's approval routes in server order, then "+ Add an approval route" ("approval_route_open_form") or the
// one open route form. Follows the project's routes and its approvals controller, which holds whether the form is
// open and what it replaces. Named "ApprovalRouteList". Main loop only; `container` outlives the list.
class ApprovalRouteList : public Gtk::Box {
 public:
  ApprovalRouteList(tessarel::platform::ProviderContainer& container, std::string projectId);
  ~ApprovalRouteList() override;

 private:
  void build();
  void buildFooter();
  void dropForm();

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  ApprovalsController* controller_ = nullptr;
  Gtk::Box routes_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Box footer_{Gtk::ORIENTATION_VERTICAL, 0};
  std::map<std::string, std::unique_ptr<ApprovalRouteRow>> rows_;
  std::unique_ptr<ApprovalRouteForm> form_;
  // The replaced route the shown form was made for: a form opened again for another route is made anew.
  std::optional<std::string> formFor_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuild_{scope_, [this] { build(); }};
  tessarel::platform::CoalescedLater refooter_{scope_, [this] { buildFooter(); }};
};

}  // namespace cadix
