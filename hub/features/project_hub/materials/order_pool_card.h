#pragma once

#include <gtkmm/box.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class CadixButton;
class OrderPoolConsolidation;

// The project's order pool ("order_pool_card"): what the server has gathered for ordering, by material across
// projects, with the supplier totals ("pool_supplier_totals", only when there are any) and one tile per group
// ("pool_group_<key>") whose "Consolidate" button ("pool_consolidate_<key>") reads "Consolidating…" and is off while
// its group consolidates; or the pool's loading, failure (logged) or emptiness. Money in the currency given, none
// until the project's money state is there. A consolidation outlives the card; the card only stops listening.
// Main loop only; `container` outlives the card.
class OrderPoolCard : public Gtk::Box {
 public:
  OrderPoolCard(tessarel::platform::ProviderContainer& container, std::string projectId,
                std::optional<std::string> currency);
  ~OrderPoolCard() override;

  void setCurrency(std::optional<std::string> currency);

 private:
  void rebuild();
  void showRunning();

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::optional<std::string> currency_;
  OrderPoolConsolidation* consolidation_ = nullptr;
  // The shown tiles' buttons, by group key, relabelled in place as their consolidations start and end.
  std::map<std::string, CadixButton*> buttons_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace cadix
