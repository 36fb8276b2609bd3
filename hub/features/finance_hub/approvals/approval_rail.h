#pragma once

#include <gtkmm/box.h>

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

class ApprovalsController;

// Where one invoice stands on its ladder, for the status it is given: the route choices and "Submit for approval"
// while it is on no route, else the route's applicable steps, the decision gestures with the reason the viewer may
// not decide, and the trail. Its picked route, open note panel and typed note outlive new statuses. Main loop only;
// `container` outlives the body.
class ApprovalRailBody : public Gtk::Box {
 public:
  ApprovalRailBody(tessarel::platform::ProviderContainer& container, std::string projectId, std::string invoiceId,
                   std::string currency, CadixFinanceApprovalStatus status);
  ~ApprovalRailBody() override;

  void setStatus(CadixFinanceApprovalStatus status);

 private:
  enum class NoteFor { reject, intercept };

  void build();
  void buildSubmit();
  void buildRoute(const CadixFinanceApprovalRoute& route);
  void buildDecision(const CadixFinanceApprovalStep& current,
                     const std::vector<const CadixFinanceApprovalStep*>& applicable);
  void buildTrail();
  void openNote(NoteFor noteFor);
  void decide(std::string decision);

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::string invoiceId_;
  std::string currency_;
  CadixFinanceApprovalStatus status_;
  std::shared_ptr<ApprovalsController> controller_;
  std::optional<std::string> selectedRouteId_;
  std::optional<NoteFor> noteFor_;
  std::string note_;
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
