/*
 * Decides on each bind whether the grid stands in the list's body, and keeps one grid from bind to
 * bind so that its state outlives a mere change of rows. When the grid may not show it is hidden,
 * not destroyed, and comes back with fresh rows on a later bind.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_table_mode.h"

namespace tessarel {

LineItemTableMode::~LineItemTableMode() {
  if (table_ && table_->get_parent() == &body_) body_.remove(*table_);
}

bool LineItemTableMode::bind(LineItemTableModeInputs inputs) {
  const LineItemTableOptions& options = inputs.options;
  const bool available = inputs.rows && inputs.state && !inputs.roots.empty() && options.saves && !options.readOnly;
  if (!available || !inputs.tableMode) {
    if (table_) table_->hide();
    return false;
  }
  // With only showMarkup set and no unit system this gives "1000|0|"; a row wrapper appearing
  // turns it into "1000|1|", which makes a new grid.
  const std::string signature = std::to_string(options.showMarkup) + std::to_string(options.showCostBeforeMargin) +
                                std::to_string(options.showTotals) + std::to_string(options.embedded) + "|" +
                                std::to_string(options.rowWrapper != nullptr) + "|" + options.unitSystem.value_or("");
  if (!table_ || signature != signature_) {
    if (table_ && table_->get_parent() == &body_) body_.remove(*table_);
    table_ = std::make_unique<LineItemTable>(inputs.options);
    // Shown by bind alone: a page's show_all would bring back a hidden grid, stale, beside the cards.
    table_->set_no_show_all(true);
    body_.pack_start(*table_, Gtk::PACK_EXPAND_WIDGET);
    signature_ = signature;
  }
  // `rows` and `state` are known to be non-null here from the check above.
  std::vector<LineItemTableRowData> rows = lineItemTableRowsOf(*inputs.state, *inputs.rows);
  if (inputs.reviewActionFor) {
    for (LineItemTableRowData& row : rows) row.reviewAction = inputs.reviewActionFor(row.row);
  }
  table_->setRows(std::move(inputs.roots), std::move(rows));
  table_->show();
  return true;
}

}  // namespace tessarel
