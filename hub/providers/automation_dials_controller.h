#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "hub/models/proposals/cadix_intercept_records.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace cadix {

// The limit as the field shows it: the cents in dollars with two decimals and no grouping ("2.50", "1500.00",
// "-20.00").
[[nodiscard]] std::string automationLimitText(std::int64_t limitCents);

// What a project's dial list holds beyond its records: the level each dial was moved to and not yet confirmed, and
// the limit text typed into each dial's field, by job key. Keyed by the project's id, so a reload of the list, or a
// list made again, keeps what was typed and what is pending. Each write holds the controller until its reply; a
// refusal is toasted while a list binds it. Holds no view. Main loop only.
class AutomationDialsController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit AutomationDialsController(std::string projectId);

  // The index (0 "Ask me", 1 "Under a limit", 2 "Run it") of the level sent and not yet confirmed, else the dial's.
  [[nodiscard]] int shownLevel(const CadixAutomationDial& dial) const;
  [[nodiscard]] bool pending(const std::string& jobKey) const { return pendingLevels_.contains(jobKey); }
  // The dial's limit text; on first use the stored limit, never rewritten by a reload.
  [[nodiscard]] const std::string& limitText(const CadixAutomationDial& dial);
  void setLimitText(const std::string& jobKey, std::string text);
  // The project's currency symbol from the module's project list, "$" until it is loaded.
  [[nodiscard]] std::string currencySymbol();

  // Sends the level with the stored limit, unless it is the stored level or the dial is pending or locked. A
  // refusal drops the pending level and shows "Dial change rejected". Never fails.
  [[nodiscard]] tessarel::platform::Future<void> changeLevel(const CadixAutomationDial& dial, int index);
  // Sends "Under a limit" with the typed amount in cents, or shows "Enter a dollar amount" and sends nothing. A
  // refusal puts the stored limit back in the field and shows "Limit rejected". Never fails.
  [[nodiscard]] tessarel::platform::Future<void> saveLimit(const CadixAutomationDial& dial);

 private:
  static tessarel::platform::Future<void> sendingLevel(std::shared_ptr<AutomationDialsController> self,
                                                       CadixAutomationDial dial, int index);
  static tessarel::platform::Future<void> sendingLimit(std::shared_ptr<AutomationDialsController> self,
                                                       CadixAutomationDial dial, std::int64_t cents);

  std::string projectId_;
  std::map<std::string, int> pendingLevels_;
  std::map<std::string, std::string> limitTexts_;
};

extern const tessarel::platform::NotifierProviderFamily<AutomationDialsController, std::string>
    automationDialsControllerProvider;

}  // namespace cadix
