#pragma once

#include <memory>
#include <string>

#include "hub/models/cadix_toast_event.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace cadix {

struct CadixOrderPoolGroup;

// The one action of a finance section's card: consolidating an order-pool group, issuing a report. Each is a plain
// command on the finance client, sent once per press and never repeated by the state container (a failed press sends
// nothing more; the HTTP client repeats a POST only when it surely did not reach the server). Keyed by its subject (a
// group key, a report id), so a card the section makes anew binds the same action and the running flag keeps being
// the only guard against a second request. The flow runs in the application's saves scope and holds the action, so
// the server's answer is still followed by its invalidations when the card has gone; its toast needs a card that binds
// the action then. Main loop only.
class FinanceCardAction : public tessarel::platform::ControllerNotifier {
 public:
  [[nodiscard]] bool running() const { return running_; }

 protected:
  // Sets the flag and runs perform() in the saves scope; does nothing while one runs. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> start(std::string what);
  // The request and what follows a success, its toast included. Throws what the request throws.
  [[nodiscard]] virtual tessarel::platform::Future<void> perform() = 0;
  // The toast and log text of a failure, from the error's text.
  [[nodiscard]] virtual CadixToastEvent failureToast(const std::string& error) const = 0;
  [[nodiscard]] virtual std::string failureLog(const std::string& error) const = 0;

 private:
  static tessarel::platform::Future<void> flow(std::shared_ptr<FinanceCardAction> self);

  bool running_ = false;
};

// "Prepared <material>" / "1 draft purchase order created across 2 jobs.", or "Consolidation already prepared" /
// "The existing draft purchase orders are ready for review." for a group the server had consolidated before.
[[nodiscard]] CadixToastEvent orderPoolConsolidatedToast(const CadixOrderPoolGroup& group);

// A material group's consolidation: POST {"groupKey"}, then the company pool and, for each project id of the group
// the server returns, its purchase orders and money state are invalidated, then the toast.
class OrderPoolConsolidateAction final : public FinanceCardAction {
 public:
  explicit OrderPoolConsolidateAction(std::string groupKey);

  // "Consolidate", "Consolidating…" while running.
  [[nodiscard]] std::string label() const;
  [[nodiscard]] tessarel::platform::Future<void> consolidate() { return start("Consolidate " + groupKey_); }

 private:
  tessarel::platform::Future<void> perform() override;
  CadixToastEvent failureToast(const std::string& error) const override;
  std::string failureLog(const std::string& error) const override;

  std::string groupKey_;
};

extern const tessarel::platform::NotifierProviderFamily<OrderPoolConsolidateAction, std::string>
    orderPoolConsolidateActionProvider;

// A draft report's issue: POST without a body, then the reports list is invalidated and the toast names the title
// the server returns.
class ReportIssueAction final : public FinanceCardAction {
 public:
  explicit ReportIssueAction(std::string reportId);

  [[nodiscard]] tessarel::platform::Future<void> issue() { return start("Issue report " + reportId_); }

 private:
  tessarel::platform::Future<void> perform() override;
  CadixToastEvent failureToast(const std::string& error) const override;
  std::string failureLog(const std::string& error) const override;

  std::string reportId_;
};

extern const tessarel::platform::NotifierProviderFamily<ReportIssueAction, std::string> reportIssueActionProvider;

}  // namespace cadix
