#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "hub/models/cadix_finance_analysis.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace cadix {

// A project's order pool card's consolidations: the set of group keys whose consolidation runs, any number of
// different keys at once and one request per key. A success toasts "Consolidated <material>" (or "order group")
// with "<n> lines · <total>" in the currency given, then publishes the purchase orders' change (the server raised a
// draft purchase order), which every register, the pool, the ordered set and the money state follow; a failure is
// logged and toasted "Consolidation failed" with the error, and publishes nothing. A consolidation whose answer was
// lost reads the pool again before its key is free, and toasts what the read found (unconfirmedWriteText). Keyed by the
// project's id, so a card made anew finds the keys still running. The posts run in the application's saves scope and
// hold the controller, so the card going cancels none of them. Holds no view. Main loop only.
class OrderPoolConsolidation final : public tessarel::platform::ControllerNotifier {
 public:
  explicit OrderPoolConsolidation(std::string projectId);

  [[nodiscard]] bool running(const std::string& groupKey) const { return running_.contains(groupKey); }
  // "Consolidate", "Consolidating…" while the key runs.
  [[nodiscard]] std::string buttonLabel(const std::string& groupKey) const;

  // Does nothing while the key runs. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> consolidate(std::string groupKey, std::optional<std::string> currency);

 private:
  static tessarel::platform::Future<void> consolidating(std::shared_ptr<OrderPoolConsolidation> self,
                                                        std::string groupKey, std::optional<std::string> currency);

  std::string projectId_;
  std::set<std::string> running_;
};

extern const tessarel::platform::NotifierProviderFamily<OrderPoolConsolidation, std::string>
    orderPoolConsolidationProvider;

// Whether the pool of `key`, read afresh, shows the group consolidated: gone from the pool, or marked consolidated
// already. The read after a consolidation's lost answer.
[[nodiscard]] tessarel::platform::Future<bool> orderPoolGroupConsolidated(
    tessarel::platform::ProviderContainer* container, CadixOrderPoolKey key, std::string groupKey);

// The toast of a consolidated group: "Consolidated <material>" or "Consolidated order group", and "4 lines · $1.00".
struct ConsolidationToastText {
  std::string title;
  std::string subtitle;
};
[[nodiscard]] ConsolidationToastText consolidationToastText(const CadixOrderPoolGroup& group,
                                                            const std::optional<std::string>& currency);

}  // namespace cadix
