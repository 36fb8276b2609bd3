#pragma once

#include <gtkmm/box.h>

#include <cstdint>
#include <optional>

#include "hub/models/cadix_finance_records.h"
#include "platform/state/async_value.h"

namespace cadix {

// The project's cost position against its contract sum, below a divider: a spinner while the money state loads,
// "Cost state unavailable: " and the error when it failed, else the strip of a header chip and four tiles. Holds no
// state: the host rebuilds it with a new value. Named "project_cost_section"; its parts "cost_section_loading",
// "cost_section_error", "cost_strip_chip" and the tiles "cost_tile_0" to "cost_tile_3". Main loop only.
class ProjectCostSection : public Gtk::Box {
 public:
  ProjectCostSection(const tessarel::platform::AsyncValue<CadixFinanceMoneyState>& moneyState,
                     std::optional<std::int64_t> contractSumCents);

 private:
  [[nodiscard]] Gtk::Widget* strip(const CadixFinanceMoneyState& state, std::optional<std::int64_t> contractSumCents);
};

}  // namespace cadix
