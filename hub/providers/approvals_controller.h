#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hub/models/cadix_finance_requests.h"
#include "hub/models/cadix_project_membership.h"
#include "platform/async/future.h"
#include "platform/state/provider_family.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// Who is looking at a project's approval rail: the signed-in user's id (none when nobody is) and membership of the
// listed project of this id (nobody's while the list has no such project). Follows the project list and the
// sign-in.
struct CadixApprovalViewer {
  std::optional<std::string> userId;
  CadixProjectMembership membership;

  friend bool operator==(const CadixApprovalViewer&, const CadixApprovalViewer&) = default;
};
extern const tessarel::platform::ProviderFamily<CadixApprovalViewer, std::string> cadixApprovalViewerProvider;

// The writes of one approval view of a project: a route row's rename and delete, the route form's create or
// replace, and the rail's decisions and submissions. One view owns one controller; one write runs at a time and
// `busy()` says so (the rail's and form's only guard). Each write goes out once (decisions and submissions are
// POSTs, never retried after a time-out), then marks stale what shows it, logs and toasts the outcome. The work
// runs in the application's saves scope, so a replace that created its new route still deletes the old one when
// the view goes; a view that went (detach) is no longer called back and gets no toast. Main loop only; the
// container outlives the controller.
class ApprovalsController : public std::enable_shared_from_this<ApprovalsController> {
 public:
  static std::shared_ptr<ApprovalsController> create(tessarel::platform::ProviderContainer& container,
                                                     std::string projectId);

  // Runs when a write starts and when it ends. One view at a time.
  void onChanged(const void* owner, std::function<void()> changed);
  void detach(const void* owner);

  [[nodiscard]] bool busy() const { return busy_; }
  // Whether the last write that ended went through; false before any.
  [[nodiscard]] bool lastSucceeded() const { return lastSucceeded_; }

  // Each does nothing while a write runs, and never fails.
  // A blank name toasts "A route needs a name" and sends nothing; else PUT {"name"}, "Route renamed".
  [[nodiscard]] tessarel::platform::Future<void> renameRoute(std::string routeId, std::string name);
  // Creates the route, then, with `replacing`, deletes that one; "Approval route created" or "… replaced". After
  // the create went through and the delete failed, saving again with the same `replacing` only retries the delete,
  // so the project never gains a second copy of the new route.
  [[nodiscard]] tessarel::platform::Future<void> saveRoute(CadixFinanceApprovalRouteInput input,
                                                           std::optional<std::string> replacing);
  // "approve", "reject" or "query". A "query" with a blank note toasts "An intercept needs to say what is wrong"
  // and sends nothing; a blank note is left out of the others.
  [[nodiscard]] tessarel::platform::Future<void> decide(std::string invoiceId, std::string stepId, std::string decision,
                                                        std::string note);
  [[nodiscard]] tessarel::platform::Future<void> submit(std::string invoiceId, std::string routeId);

  // The confirmed delete of a route row: fails with the request's error (the confirm link reports it) and marks
  // the routes stale after success. Not guarded by `busy()`.
  [[nodiscard]] tessarel::platform::Future<void> deleteRoute(std::string routeId);

 private:
  ApprovalsController(tessarel::platform::ProviderContainer& container, std::string projectId);
  tessarel::platform::Future<void> start(std::string what, tessarel::platform::Future<void> work);
  static tessarel::platform::Future<void> renaming(std::shared_ptr<ApprovalsController> self, std::string routeId,
                                                   std::string name);
  static tessarel::platform::Future<void> deleting(std::shared_ptr<ApprovalsController> self, std::string routeId);
  static tessarel::platform::Future<void> saving(std::shared_ptr<ApprovalsController> self,
                                                 CadixFinanceApprovalRouteInput input,
                                                 std::optional<std::string> replacing);
  static tessarel::platform::Future<void> deciding(std::shared_ptr<ApprovalsController> self, std::string invoiceId,
                                                   std::string stepId, std::string decision, std::string note);
  static tessarel::platform::Future<void> submitting(std::shared_ptr<ApprovalsController> self, std::string invoiceId,
                                                     std::string routeId);
  // Ends a write: clears busy, records the outcome and tells the view; whether a view was still there.
  bool finish(bool succeeded);
  void refreshInvoice(const std::string& invoiceId);
  void changed() const;

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  bool busy_ = false;
  bool lastSucceeded_ = false;
  // The old route of a replace whose new route was created and whose delete failed.
  std::optional<std::string> deletePending_;
  const void* owner_ = nullptr;
  std::function<void()> changed_;
};

}  // namespace cadix
