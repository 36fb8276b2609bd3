#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/cadix_finance_approval.h"
#include "hub/models/cadix_finance_requests.h"
#include "hub/models/cadix_project_membership.h"
#include "hub/providers/approval_route_draft.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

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

// Whose approval work a controller does: an invoice's rail (its decisions and submission), or, without an invoice,
// the project's route list with its rows and its route form.
struct CadixApprovalsKey {
  std::string projectId;
  std::optional<std::string> invoiceId;

  friend bool operator==(const CadixApprovalsKey&, const CadixApprovalsKey&) = default;
};
// "p1/inv-1", "p1/routes".
[[nodiscard]] std::string toString(const CadixApprovalsKey& key);

// The approval writes of a project's views and what their users typed and picked: a route row's rename and delete,
// the route form's create or replace, and the rail's decisions and submissions, with the rail's picked route and note
// and the form's name and steps. Keyed by what it serves (CadixApprovalsKey), so a view made again (the invoice list
// or the currency changed, the project list reloaded) binds the same one, busy and with its drafts. One write runs at
// a time and `busy()` says so (the views' only guard). Each write goes out once (decisions and submissions are POSTs,
// never retried after a time-out), then marks stale what shows it, logs and toasts the outcome; a write that went
// through clears the draft it sent. A rail's outcome is toasted only while its invoice is open in an inspector, a route
// view's while a view binds the controller. The
// work runs in the application's saves scope and holds the controller, so a replace that created its new route still
// deletes the old one when the view goes. Main loop only.
class ApprovalsController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit ApprovalsController(CadixApprovalsKey key);

  [[nodiscard]] bool busy() const { return busy_; }
  // Whether the last write that ended went through; false before any.
  [[nodiscard]] bool lastSucceeded() const { return lastSucceeded_; }

  // The rail's drafts. The route picked for the submission, none until one is; and the note panel open for a
  // rejection or an intercept, with the note typed into it (written by the view on every key).
  enum class NoteFor { reject, intercept };
  [[nodiscard]] const std::optional<std::string>& pickedRoute() const { return pickedRoute_; }
  void pickRoute(std::string routeId);
  [[nodiscard]] const std::optional<NoteFor>& noteFor() const { return noteFor_; }
  // Opens the panel with an empty note.
  void openNote(NoteFor noteFor);
  void closeNote();
  std::string note;

  // The route views' drafts. A row being renamed keeps the name typed into it; a row not in the map is not renamed.
  [[nodiscard]] const std::map<std::string, std::string>& renames() const { return renames_; }
  void startRename(const CadixFinanceApprovalRoute& route);
  void typeRename(const std::string& routeId, std::string name) { renames_[routeId] = std::move(name); }
  void cancelRename(const std::string& routeId);
  // The one route form: open or not, the route it replaces, its name and its steps as typed (written by the view).
  [[nodiscard]] bool formOpen() const { return formOpen_; }
  [[nodiscard]] const std::optional<CadixFinanceApprovalRoute>& replacing() const { return replacing_; }
  // A fresh form (one blank step), named after the route it replaces.
  void openForm(std::optional<CadixFinanceApprovalRoute> replacing);
  void closeForm();
  std::string routeName;
  std::vector<ApprovalStepDraft> steps;
  void addStep();
  void removeStep(std::size_t index);

  // Each does nothing while a write runs, and never fails.
  // A blank name toasts "A route needs a name" and sends nothing; else PUT {"name"}, "Route renamed", and the row's
  // rename ends.
  [[nodiscard]] tessarel::platform::Future<void> renameRoute(std::string routeId, std::string name);
  // Creates the route, then, with `replacing`, deletes that one; "Approval route created" or "… replaced", and the
  // form closes. After the create went through and the delete failed, saving again with the same `replacing` only
  // retries the delete, so the project never gains a second copy of the new route.
  [[nodiscard]] tessarel::platform::Future<void> saveRoute(CadixFinanceApprovalRouteInput input,
                                                           std::optional<std::string> replacing);
  // The form's name and steps, or the toast of firstRouteProblem and nothing sent.
  [[nodiscard]] tessarel::platform::Future<void> saveForm();
  // "approve", "reject" or "query". A "query" with a blank note toasts "An intercept needs to say what is wrong"
  // and sends nothing; a blank note is left out of the others. One that went through closes the note panel.
  [[nodiscard]] tessarel::platform::Future<void> decide(std::string invoiceId, std::string stepId, std::string decision,
                                                        std::string note);
  [[nodiscard]] tessarel::platform::Future<void> submit(std::string invoiceId, std::string routeId);

  // The confirmed delete of a route row: fails with the request's error (the confirm link reports it) and marks
  // the routes stale after success. Not guarded by `busy()`.
  [[nodiscard]] tessarel::platform::Future<void> deleteRoute(std::string routeId);

 private:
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
  // Ends a write: clears busy, records the outcome and tells the views.
  void finish(bool succeeded);

  std::string projectId_;
  bool busy_ = false;
  bool lastSucceeded_ = false;
  // The old route of a replace whose new route was created and whose delete failed.
  std::optional<std::string> deletePending_;
  std::optional<std::string> pickedRoute_;
  std::optional<NoteFor> noteFor_;
  std::map<std::string, std::string> renames_;
  bool formOpen_ = false;
  std::optional<CadixFinanceApprovalRoute> replacing_;
};

extern const tessarel::platform::NotifierProviderFamily<ApprovalsController, CadixApprovalsKey>
    approvalsControllerProvider;

}  // namespace cadix

template <>
struct std::hash<cadix::CadixApprovalsKey> {
  std::size_t operator()(const cadix::CadixApprovalsKey& key) const {
    return std::hash<std::string>()(key.projectId) * 31 + std::hash<std::string>()(key.invoiceId.value_or(""));
  }
};
