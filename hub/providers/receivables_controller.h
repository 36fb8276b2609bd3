#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hub/models/cadix_finance_analysis.h"
#include "hub/models/proposal.h"
#include "hub/models/proposals/quote_intake_item.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider_family.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The writes of the finance centre's receivables, project margin and quote intake sections: a payment's deletion,
// a project's forecast method, and the intake decisions with their undo. Every write is sent once and runs in the
// application's saves scope, so the server's answer is still followed by its published change when the screen has
// gone; only toasts and state changes need the screen, which detach() lets go. The decide and undo requests, what
// they publish and the read after their lost answer are the proposal review sheet's own
// (proposal_review_controller.h). Main loop only; the container outlives every controller.

// DELETE "/go-api/pm/payments/<id>", then the info log and the payment published as removed (and the invoices, one
// of which is owed again), whether or not the row that asked is still shown. Throws what the request throws; nothing
// is published then.
[[nodiscard]] tessarel::platform::Future<void> deleteCompanyPayment(tessarel::platform::ProviderContainer& container,
                                                                    std::string paymentId, std::string projectId);

// One project card's forecast method: the method the user chose that the loaded forecast does not show yet, and the
// save in flight, which is the only guard against a second. Keyed by the project's id, so a card made anew shows
// both; the save holds the controller, and its toast needs a card that binds it then.
class ForecastMethodController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit ForecastMethodController(std::string projectId);

  [[nodiscard]] bool saving() const { return saving_; }
  [[nodiscard]] const std::optional<CadixFinanceForecastMethod>& pending() const { return pending_; }
  // The pending method, else the saved one; `saved` is the loaded forecast's, none while it loads.
  [[nodiscard]] CadixFinanceForecastMethod shown(std::optional<CadixFinanceForecastMethod> saved) const;

  // A segment of the method control, in CadixFinanceForecastMethod order. Ignored while saving and outside 0..4;
  // manual only shows the figure's field; the saved method again sends nothing. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> choose(int index, std::optional<CadixFinanceForecastMethod> saved);
  // "Set manual forecast": the typed figure through Money::parseToCents, or the toast "Enter a dollar amount" and
  // nothing sent. Ignored while saving. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> applyManual(std::string typed);

 private:
  [[nodiscard]] tessarel::platform::Future<void> apply(CadixFinanceForecastMethod method,
                                                       std::optional<std::int64_t> manualCents);
  static tessarel::platform::Future<void> saving(std::shared_ptr<ForecastMethodController> self,
                                                 CadixFinanceForecastMethod method,
                                                 std::optional<std::int64_t> manualCents);

  std::string projectId_;
  bool saving_ = false;
  std::optional<CadixFinanceForecastMethod> pending_;
};

extern const tessarel::platform::NotifierProviderFamily<ForecastMethodController, std::string>
    forecastMethodControllerProvider;

// A decision made in the intake view, undoable for 300 s from `decidedAt` (the Clock's wall time, in ms).
struct QuoteIntakeDecision {
  QuoteIntakeItem item;
  // "SET", "ADJUSTED" or "REJECTED".
  std::string label;
  std::int64_t decidedAtMillis = 0;
};

// The quote intake view's decisions: the busy cards, the decided drafts within their undo window and the undos in
// flight. While any decided draft is kept a Clock timer checks every 20 s and drops those whose window has closed,
// and stops when none is left. The intake view's page-level controller: decided drafts live as long as it does,
// which is as long as an intake view shows it or a write of it runs; an answer that comes when no view binds it
// records and toasts nothing.
class QuoteIntakeController final : public tessarel::platform::ControllerNotifier {
 public:
  // The queue's items without those decided here.
  [[nodiscard]] std::vector<QuoteIntakeItem> pending(const std::vector<QuoteIntakeItem>& queue) const;
  // The decided drafts still within their window, newest decision first.
  [[nodiscard]] std::vector<QuoteIntakeDecision> decided() const;
  [[nodiscard]] bool busy(const std::string& proposalId) const { return busy_.contains(proposalId); }
  [[nodiscard]] bool undoing(const std::string& proposalId) const { return undoing_.contains(proposalId); }
  [[nodiscard]] bool pruning() const { return prune_.isActive(); }

  // Each is ignored while the card is busy, and never fails.
  [[nodiscard]] tessarel::platform::Future<void> approve(QuoteIntakeItem item);
  [[nodiscard]] tessarel::platform::Future<void> reject(QuoteIntakeItem item);
  // "Set this value": nothing for blank text; a money text that is no amount gives the toast "Enter a dollar amount"
  // ("e.g. 486,000") and sends nothing.
  [[nodiscard]] tessarel::platform::Future<void> adjust(QuoteIntakeItem item, std::string typed);
  // Ignored while one runs for the proposal. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> undo(std::string proposalId);
  // Drops the decided card only.
  void dismiss(const std::string& proposalId);

 private:
  [[nodiscard]] tessarel::platform::Future<void> decide(QuoteIntakeItem item, ProposalGesture gesture,
                                                        std::string label, std::string toastTitle,
                                                        std::optional<std::string> adjustedValue);
  static tessarel::platform::Future<void> deciding(std::shared_ptr<QuoteIntakeController> self, QuoteIntakeItem item,
                                                   ProposalGesture gesture, std::string label, std::string toastTitle,
                                                   std::optional<std::string> adjustedValue);
  static tessarel::platform::Future<void> undoing(std::shared_ptr<QuoteIntakeController> self,
                                                  QuoteIntakeDecision decision);
  void record(QuoteIntakeDecision decision);
  void prune();

  std::set<std::string> busy_;
  std::set<std::string> undoing_;
  std::map<std::string, QuoteIntakeDecision> decided_;
  tessarel::platform::Timer prune_;
};

extern const tessarel::platform::NotifierProvider<QuoteIntakeController> quoteIntakeControllerProvider;

}  // namespace cadix
