#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "hub/models/cadix_toast_event.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct CadixOrderPoolGroup;

// The one action of a finance section's card: consolidating an order-pool group, issuing a report. Each is a plain
// command on the finance client, sent once per press and never repeated by the state container (a failed press sends
// nothing more; the HTTP client repeats a POST only when it surely did not reach the server). The busy flag is the
// only guard against a second request while one runs. The flow runs in the application's saves scope, so the
// server's answer is still followed by its invalidations when the card has gone; only the toast and the card's
// callback need the card, which detach() lets go. Main loop only; the container outlives the action.
class FinanceCardAction : public std::enable_shared_from_this<FinanceCardAction> {
 public:
  virtual ~FinanceCardAction() = default;

  // Runs when the action starts or ends. One card at a time: a card rebuilt over the same subject takes over the
  // action (and with it a running request), and the card it replaced lets go only of its own hook.
  void onChanged(const void* owner, std::function<void()> changed);
  void detach(const void* owner);

  [[nodiscard]] bool running() const { return running_; }

 protected:
  explicit FinanceCardAction(tessarel::platform::ProviderContainer& container) : container_(container) {}

  // Sets the flag and runs perform() in the saves scope; does nothing while one runs. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> start(std::string what);
  // The request and what follows a success. Throws what the request throws.
  [[nodiscard]] virtual tessarel::platform::Future<void> perform() = 0;
  // The toast and log text of a failure, from the error's text.
  [[nodiscard]] virtual CadixToastEvent failureToast(const std::string& error) const = 0;
  [[nodiscard]] virtual std::string failureLog(const std::string& error) const = 0;
  // Shows the module toast only while a card is attached.
  void toastIfShown(CadixToastEvent toast) const;

  tessarel::platform::ProviderContainer& container_;

 private:
  static tessarel::platform::Future<void> flow(std::shared_ptr<FinanceCardAction> self);
  void changed() const;

  bool running_ = false;
  const void* owner_ = nullptr;
  std::function<void()> changed_;
};

// "Prepared <material>" / "1 draft purchase order created across 2 jobs.", or "Consolidation already prepared" /
// "The existing draft purchase orders are ready for review." for a group the server had consolidated before.
[[nodiscard]] CadixToastEvent orderPoolConsolidatedToast(const CadixOrderPoolGroup& group);

// A material group's consolidation: POST {"groupKey"}, then the company pool and, for each project id of the group
// the server returns, its purchase orders and money state are invalidated, then the toast.
class OrderPoolConsolidateAction : public FinanceCardAction {
 public:
  static std::shared_ptr<OrderPoolConsolidateAction> create(tessarel::platform::ProviderContainer& container,
                                                            std::string groupKey);

  // "Consolidate", "Consolidating…" while running.
  [[nodiscard]] std::string label() const;
  [[nodiscard]] tessarel::platform::Future<void> consolidate() { return start("Consolidate " + groupKey_); }

 private:
  OrderPoolConsolidateAction(tessarel::platform::ProviderContainer& container, std::string groupKey);
  tessarel::platform::Future<void> perform() override;
  CadixToastEvent failureToast(const std::string& error) const override;
  std::string failureLog(const std::string& error) const override;

  std::string groupKey_;
};

// A draft report's issue: POST without a body, then the reports list is invalidated and the toast names the title
// the server returns.
class ReportIssueAction : public FinanceCardAction {
 public:
  static std::shared_ptr<ReportIssueAction> create(tessarel::platform::ProviderContainer& container,
                                                   std::string reportId);

  [[nodiscard]] tessarel::platform::Future<void> issue() { return start("Issue report " + reportId_); }

 private:
  ReportIssueAction(tessarel::platform::ProviderContainer& container, std::string reportId);
  tessarel::platform::Future<void> perform() override;
  CadixToastEvent failureToast(const std::string& error) const override;
  std::string failureLog(const std::string& error) const override;

  std::string reportId_;
};

// The actions of a section's cards by subject id (a group key, a report id), made on first use and told to call
// `changed` when one starts or ends. A subject no longer listed lets its action go, and so does the set when it goes:
// an answer still to come then shows nothing. A is one of the actions above. Main loop only.
template <class A>
class FinanceCardActionSet {
 public:
  FinanceCardActionSet(tessarel::platform::ProviderContainer& container, std::function<void()> changed)
      : container_(container), changed_(std::move(changed)) {}
  FinanceCardActionSet(const FinanceCardActionSet&) = delete;
  FinanceCardActionSet& operator=(const FinanceCardActionSet&) = delete;
  ~FinanceCardActionSet() {
    for (const auto& [id, action] : actions_) action->detach(this);
  }

  [[nodiscard]] std::shared_ptr<A> operator[](const std::string& id) {
    std::shared_ptr<A>& action = actions_[id];
    if (!action) {
      action = A::create(container_, id);
      action->onChanged(this, changed_);
    }
    return action;
  }

  void keepOnly(const std::set<std::string>& listed) {
    std::erase_if(actions_, [this, &listed](const auto& entry) {
      if (listed.contains(entry.first)) return false;
      entry.second->detach(this);
      return true;
    });
  }

 private:
  tessarel::platform::ProviderContainer& container_;
  std::function<void()> changed_;
  std::map<std::string, std::shared_ptr<A>> actions_;
};

}  // namespace cadix
