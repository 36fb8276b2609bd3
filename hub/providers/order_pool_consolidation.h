#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "hub/models/cadix_finance_analysis.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// A project's order pool card's consolidations: the set of group keys whose consolidation runs, any number of
// different keys at once and one request per key. A success toasts "Consolidated <material>" (or "order group")
// with "<n> lines · <total>" in the currency given, then reloads the project's pool and its ordered set (the server
// raised a purchase order); a failure is logged and toasted "Consolidation failed" with the error, and reloads
// nothing. The posts run in the application's saves scope, so the card going cancels none of them; it calls
// detach() and is not called back. Holds no view. Main loop only; the container outlives it.
class OrderPoolConsolidation : public std::enable_shared_from_this<OrderPoolConsolidation> {
 public:
  static std::shared_ptr<OrderPoolConsolidation> create(tessarel::platform::ProviderContainer& container,
                                                        std::string projectId);

  // Runs when a key joins or leaves the running set.
  void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  void detach() { changed_ = nullptr; }

  [[nodiscard]] bool running(const std::string& groupKey) const { return running_.contains(groupKey); }
  // "Consolidate", "Consolidating…" while the key runs.
  [[nodiscard]] std::string buttonLabel(const std::string& groupKey) const;

  // Does nothing while the key runs. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> consolidate(std::string groupKey, std::optional<std::string> currency);

 private:
  OrderPoolConsolidation(tessarel::platform::ProviderContainer& container, std::string projectId);
  static tessarel::platform::Future<void> consolidating(std::shared_ptr<OrderPoolConsolidation> self,
                                                        std::string groupKey, std::optional<std::string> currency);
  void changed() const;

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::set<std::string> running_;
  std::function<void()> changed_;
};

// The toast of a consolidated group: "Consolidated <material>" or "Consolidated order group", and "4 lines · $1.00".
struct ConsolidationToastText {
  std::string title;
  std::string subtitle;
};
[[nodiscard]] ConsolidationToastText consolidationToastText(const CadixOrderPoolGroup& group,
                                                            const std::optional<std::string>& currency);

}  // namespace cadix
