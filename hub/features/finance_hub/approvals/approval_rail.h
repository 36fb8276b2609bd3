#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>

#include "hub/models/cadix_finance_approval.h"
#include "hub/providers/approvals_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// Where one invoice stands on its ladder, for the status it is given: the route choices and "Submit for approval"
// while it is on no route, else the route's applicable steps, the decision gestures with the reason the viewer may
// not decide, and the trail. Its picked route, open note panel and typed note are the invoice's approvals
// controller's, so they outlive new statuses and the body itself. Main loop only; `container` outlives the body.
class ApprovalRailBody : public Gtk::Box {
 public:
  ApprovalRailBody(tessarel::platform::ProviderContainer& container, std::string projectId, std::string invoiceId,
                   std::string currency, CadixFinanceApprovalStatus status);
  ~ApprovalRailBody() override;

  void setStatus(CadixFinanceApprovalStatus status);

 private:
  void build();
  void buildSubmit();
  void buildRoute(const CadixFinanceApprovalRoute& route);
  void buildDecision(const CadixFinanceApprovalStep& current,
                     const std::vector<const CadixFinanceApprovalStep*>& applicable);
  void buildTrail();
  void openNote(ApprovalsController::NoteFor noteFor);
  void decide(std::string decision);

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::string invoiceId_;
  std::string currency_;
  CadixFinanceApprovalStatus status_;
  ApprovalsController* controller_ = nullptr;
  bool focusNote_ = false;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuild_{scope_, [this] { build(); }};
};

// The "APPROVAL" block of a project invoice ("approval_rail"): a small spinner while its status loads, the failure
// in the error colour, else the body for the status, kept across reloads. Main loop only; `container` outlives the
// rail.
class ApprovalRail : public Gtk::Box {
 public:
  ApprovalRail(tessarel::platform::ProviderContainer& container, std::string projectId, std::string invoiceId,
               std::string currency);
  ~ApprovalRail() override;

 private:
  void build();

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::string invoiceId_;
  std::string currency_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
  std::unique_ptr<ApprovalRailBody> body_;
};

}  // namespace cadix
