#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "hub/models/finance/ap_inbox_match.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace cadix {

// A payables inbox card's actions on its invoice: file it to a project, post or reject it, re-run its OCR capture.
// Keyed by the invoice's id, so the card the inbox makes again (the list fetched again, a new project list, currency
// or theme) binds the same one and finds an action still running. One runs at a time. Each sends its one request
// through the finance client (the backend decides whether a post is allowed), then publishes the invoice's change (so
// every finance holder that shows it follows), toasts the outcome and logs it; a failure toasts "Action failed"
// (filing: "Invoice filing failed") and publishes nothing. A post or reject whose answer was lost reads the inbox
// again before the card is free, and toasts what it found (unconfirmedWriteText); the filing toast, which speaks of the
// card, is left out once no card binds the controller. The work runs in the application's saves scope and holds the
// controller. Holds no view. Main loop only.
class ApMatchController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit ApMatchController(std::string invoiceId);

  // "assign", "post", "reject" or "recapture"; none when idle.
  [[nodiscard]] const std::optional<std::string>& actionInFlight() const { return action_; }

  // Each acts on `invoice` (the card's record of this id, for its number and project), does nothing while an action
  // runs, and never fails.
  [[nodiscard]] tessarel::platform::Future<void> assignProject(ApInboxMatch invoice, std::string projectId);
  [[nodiscard]] tessarel::platform::Future<void> post(ApInboxMatch invoice);
  [[nodiscard]] tessarel::platform::Future<void> reject(ApInboxMatch invoice);
  [[nodiscard]] tessarel::platform::Future<void> recapture(ApInboxMatch invoice);

 private:
  enum class Call { assign, post, reject, recapture };

  static const char* actionName(Call call);
  tessarel::platform::Future<void> start(Call call, ApInboxMatch invoice, std::string projectId);
  static tessarel::platform::Future<void> running(std::shared_ptr<ApMatchController> self, Call call,
                                                  ApInboxMatch invoice, std::string projectId);

  std::string invoiceId_;
  std::optional<std::string> action_;
};

extern const tessarel::platform::NotifierProviderFamily<ApMatchController, std::string> apMatchControllerProvider;

// The toast text of a failed card action: for "recapture", 503 "OCR is not configured on this server.", 400 "This
// draft has no PDF attachment to re-read." and 404 "The invoice must be filed on a project first."; otherwise a
// server error's message, else the error's text form.
[[nodiscard]] std::string apMatchFailureText(const std::string& action, const std::exception_ptr& error);

}  // namespace cadix
