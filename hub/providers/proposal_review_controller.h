#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hub/models/panel_request.h"
#include "hub/models/proposal.h"
#include "hub/models/proposals/cadix_intercept_records.h"
#include "hub/providers/panel_key.h"
#include "hub/providers/unconfirmed_write.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "platform/state/provider_subscription.h"
#include "shared/src/utils/date_time.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct ProposalDecisionInput;

// What a decision or an undo on a proposal changed, published (the change hub): the proposal, the project's plan
// (its issues, through which its dates, budget lines and money follow) and the project; after an intercept, and after
// every undo, also the standing overrides (the one it made). The proposal's feeds, cascade preview and counts follow.
void publishProposalDecision(tessarel::platform::ProviderContainer& container, const std::string& projectId,
                             const std::string& proposalId, ProposalGesture gesture);
void publishProposalUndo(tessarel::platform::ProviderContainer& container, const std::string& projectId,
                         const std::string& proposalId);
// Where the read after a decision's (or, `decided` false, an undo's) lost answer looks: the project's proposals,
// read afresh, showing the proposal decided (open again). Made before the write is sent.
[[nodiscard]] WriteLanding proposalDecisionLanding(tessarel::platform::ProviderContainer& container,
                                                   std::string projectId, std::string proposalId, bool decided);

// The state and the requests of the proposal review sheet: which proposal it shows and in what state, the two
// forms and their typed texts, the gesture or undo in flight, the call made here and the error under the blocks.
// Keyed by the sheet's request, so a sheet body made again (a resize, a change of the panels) binds the same one,
// with its decision in flight and its texts. From follow() on it watches the project's proposals and the project
// list (none without a project), and tells its views again when the proposal lapses or the undo window closes
// (timers on the Clock). Decisions and undos run in the application's saves scope and hold the controller: a sheet
// closed meanwhile still gets the invalidations but no toast. Holds no view. Main loop only.
class ProposalReviewController final : public tessarel::platform::ControllerNotifier {
 public:
  enum class Status { noProject, loading, failed, gone, open, decided };

  explicit ProposalReviewController(const PanelKey& key);

  [[nodiscard]] const InterceptSheet& request() const { return request_; }
  // Starts watching what the sheet shows, so that every change of it reaches the bound views. Called by the sheet
  // once it is bound; later calls do nothing.
  void follow();

  [[nodiscard]] Status status();
  // The proposal list's error, for `failed`.
  [[nodiscard]] std::string loadError();
  // The request's proposal in the list, or null; valid until the next change.
  [[nodiscard]] const Proposal* proposal();
  // The project's symbol, "$" while the list is not there.
  [[nodiscard]] std::string currencySymbol();

  // The texts of the two forms, kept while they close and open again.
  std::string adjustedText;
  std::string premiseText;
  std::string structuredPremiseText;
  std::string releaseConditionText;

  [[nodiscard]] bool adjustOpen() const { return adjustOpen_; }
  [[nodiscard]] bool interceptOpen() const { return interceptOpen_; }
  // Opening one form closes the other; the adjust form starts with the proposed value, the intercept form's
  // structured premise with "SUBJECT_TYPE:uid", each only while its field is empty.
  void toggleAdjust();
  void toggleIntercept();
  // An index of proposalScopeChoices(), 1 ("PROJECT") at first.
  [[nodiscard]] int scopeIndex() const { return scopeIndex_; }
  void chooseScope(int index);
  [[nodiscard]] OverrideDuration lifetime() const { return lifetime_; }
  void chooseLifetime(OverrideDuration lifetime);

  [[nodiscard]] const std::optional<ProposalGesture>& gestureInFlight() const { return gestureInFlight_; }
  [[nodiscard]] bool idle() const { return !gestureInFlight_; }
  [[nodiscard]] bool adjustIsMoney();
  // The call made here, else the one the proposal records; none while it is open.
  [[nodiscard]] std::optional<ProposalGesture> decidedGesture();
  [[nodiscard]] bool withinUndoWindow();
  [[nodiscard]] bool undoInFlight() const { return undoInFlight_; }
  // Not a rejection, the window open, no undo running.
  [[nodiscard]] bool undoPossible();
  [[nodiscard]] const std::optional<std::string>& error() const { return error_; }

  // Approve or reject: sends the bare gesture. Refused while a gesture is in flight. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> commit(ProposalGesture gesture);
  // Sends the adjusted value, or sets the error and sends nothing. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> commitAdjust();
  // Sends the premise as an override, or sets the error and sends nothing. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> commitIntercept();
  // Reverses the decision; refused while one runs. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> undo();
  // The close icon and "Close": always.
  void close();
  // "Cancel": not while a gesture is in flight.
  void cancel();

 private:
  [[nodiscard]] tessarel::platform::Future<void> send(ProposalGesture gesture, ProposalDecisionInput input);
  static tessarel::platform::Future<void> deciding(std::shared_ptr<ProposalReviewController> self,
                                                   ProposalGesture gesture, ProposalDecisionInput input);
  static tessarel::platform::Future<void> undoing(std::shared_ptr<ProposalReviewController> self);
  void refuse(std::string error);
  // Arms the timers again, then tells the views.
  void update();
  void arm();

  InterceptSheet request_;
  bool following_ = false;
  bool adjustOpen_ = false;
  bool interceptOpen_ = false;
  bool undoInFlight_ = false;
  int scopeIndex_ = 1;
  OverrideDuration lifetime_ = OverrideDuration::untilReleased;
  std::optional<ProposalGesture> gestureInFlight_;
  std::optional<ProposalGesture> decidedHere_;
  std::optional<tessarel::DateTime> decidedAt_;
  std::optional<std::string> error_;
  tessarel::platform::ProviderSubscription proposals_;
  tessarel::platform::ProviderSubscription projects_;
  tessarel::platform::Timer lapse_;
  tessarel::platform::Timer undoCloses_;
};

extern const tessarel::platform::NotifierProviderFamily<ProposalReviewController, PanelKey>
    proposalReviewControllerProvider;

}  // namespace cadix
