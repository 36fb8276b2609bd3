#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "hub/models/proposals/cadix_intercept_records.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The limit as the field shows it: the cents in dollars with two decimals and no grouping ("2.50", "1500.00",
// "-20.00").
[[nodiscard]] std::string automationLimitText(std::int64_t limitCents);

// What a project's dial list holds beyond its records: the level each dial was moved to and not yet confirmed, and
// the limit text typed into each dial's field, by job key. It outlives the rows, so a reload of the list keeps what
// was typed. A write's reply that comes after detach() changes nothing and shows nothing. Holds no view. Main loop
// only; the container outlives it.
class AutomationDialsController : public std::enable_shared_from_this<AutomationDialsController> {
 public:
  static std::shared_ptr<AutomationDialsController> create(tessarel::platform::ProviderContainer& container,
                                                           std::string projectId);

  // Runs after a pending level is set or dropped, and when a refused limit's text is put back.
  void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  // The list went.
  void detach();

  // The index (0 "Ask me", 1 "Under a limit", 2 "Run it") of the level sent and not yet confirmed, else the dial's.
  [[nodiscard]] int shownLevel(const CadixAutomationDial& dial) const;
  [[nodiscard]] bool pending(const std::string& jobKey) const { return pendingLevels_.contains(jobKey); }
  // The dial's limit text; on first use the stored limit, never rewritten by a reload.
  [[nodiscard]] const std::string& limitText(const CadixAutomationDial& dial);
  void setLimitText(const std::string& jobKey, std::string text);
  // The project's currency symbol from the module's project list, "$" until it is loaded.
  [[nodiscard]] std::string currencySymbol() const;

  // Sends the level with the stored limit, unless it is the stored level or the dial is pending or locked. A
  // refusal drops the pending level and shows "Dial change rejected". Never fails.
  [[nodiscard]] tessarel::platform::Future<void> changeLevel(const CadixAutomationDial& dial, int index);
  // Sends "Under a limit" with the typed amount in cents, or shows "Enter a dollar amount" and sends nothing. A
  // refusal puts the stored limit back in the field and shows "Limit rejected". Never fails.
  [[nodiscard]] tessarel::platform::Future<void> saveLimit(const CadixAutomationDial& dial);

 private:
  AutomationDialsController(tessarel::platform::ProviderContainer& container, std::string projectId);
  static tessarel::platform::Future<void> sendingLevel(std::shared_ptr<AutomationDialsController> self,
                                                       CadixAutomationDial dial, int index);
  static tessarel::platform::Future<void> sendingLimit(std::shared_ptr<AutomationDialsController> self,
                                                       CadixAutomationDial dial, std::int64_t cents);
  void changed() const;

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::map<std::string, int> pendingLevels_;
  std::map<std::string, std::string> limitTexts_;
  bool shown_ = true;
  std::function<void()> changed_;
};

}  // namespace cadix
