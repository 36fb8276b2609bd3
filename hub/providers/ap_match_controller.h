#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hub/models/finance/ap_inbox_match.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// A payables inbox card's actions on its invoice: file it to a project, post or reject it, re-run its OCR capture.
// One runs at a time. Each sends its one request through the finance client (the backend decides whether a post is
// allowed), then marks stale every finance holder that shows the invoice, toasts the outcome and logs it; a failure
// toasts "Action failed" (filing: "Invoice filing failed") and invalidates nothing. The work runs in the
// application's saves scope, so a card that goes mid-request (the list fetched again) still leaves the finance views
// refreshed; the card calls detach() and is not called back, and the filing toast, which speaks of the card, is
// then left out. Holds no view. Main loop only; the container outlives it.
class ApMatchController : public std::enable_shared_from_this<ApMatchController> {
 public:
  static std::shared_ptr<ApMatchController> create(tessarel::platform::ProviderContainer& container,
                                                   ApInboxMatch invoice);

  // Runs when an action starts or ends. One view at a time.
  void onChanged(const void* owner, std::function<void()> changed);
  void detach(const void* owner);

  // "assign", "post", "reject" or "recapture"; none when idle.
  [[nodiscard]] const std::optional<std::string>& actionInFlight() const { return action_; }
  [[nodiscard]] const ApInboxMatch& invoice() const { return invoice_; }

  // Each does nothing while an action runs, and never fails.
  [[nodiscard]] tessarel::platform::Future<void> assignProject(std::string projectId);
  [[nodiscard]] tessarel::platform::Future<void> post();
  [[nodiscard]] tessarel::platform::Future<void> reject();
  [[nodiscard]] tessarel::platform::Future<void> recapture();

 private:
  enum class Call { assign, post, reject, recapture };

  ApMatchController(tessarel::platform::ProviderContainer& container, ApInboxMatch invoice);
  static const char* actionName(Call call);
  tessarel::platform::Future<void> start(Call call, std::string projectId);
  static tessarel::platform::Future<void> running(std::shared_ptr<ApMatchController> self, Call call,
                                                  std::string projectId);
  void invalidateAfterMutation(const std::string& filedTo);
  void changed() const;

  tessarel::platform::ProviderContainer& container_;
  ApInboxMatch invoice_;
  std::optional<std::string> action_;
  const void* owner_ = nullptr;
  std::function<void()> changed_;
};

// The toast text of a failed card action: for "recapture", 503 "OCR is not configured on this server.", 400 "This
// draft has no PDF attachment to re-read." and 404 "The invoice must be filed on a project first."; otherwise a
// server error's message, else the error's text form.
[[nodiscard]] std::string apMatchFailureText(const std::string& action, const std::exception_ptr& error);

}  // namespace cadix
