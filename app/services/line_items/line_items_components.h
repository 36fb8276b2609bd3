#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/line_item.h"

// The formats and look-ups that every line-item view shares. A namespace rather than a class, so that the views'
// own builders can join it from their toolkit library while these stay free of any toolkit.
namespace tessarel::LineItemsComponents {

// "#,##0.00": grouped by ",", exactly two decimals, ties away from zero on the exact value, "-" for negatives, no
// symbol. 999.999 reads "1,000.00". Amounts beyond the 64-bit cent range are written ungrouped.
[[nodiscard]] std::string formatCost(double amount);
// formatCost behind the symbol, no space: "$1,000.00", "$-5.00". Views pass the symbol of their nearest currency
// scope (currencySymbol(widget), "$" when there is none).
[[nodiscard]] std::string formatMoney(std::string_view currencySymbol, double amount);

// The fraction (0 for none) as a percentage with one decimal: 0.2 gives "20.0%".
[[nodiscard]] std::string formatRatePercentage(std::optional<double> fraction);
// The quantity without decimals when whole, else with two; then the trimmed unit after a space, or after " x "
// for a unit that starts with a pack size ("3 x 20kg"). The number alone without a unit.
[[nodiscard]] std::string formatQuantityWithUnit(const std::optional<std::string>& unit, double quantity);

// Pre-order through children, then dependencies: the first item with the id, or null. Each item is visited once,
// so a cycle ends.
[[nodiscard]] std::shared_ptr<LineItem> findLineItemByUid(const std::vector<std::shared_ptr<LineItem>>& items,
                                                          std::string_view id);

// The first and last name of the item's last modifier that are not empty, joined by a space; "" without one.
[[nodiscard]] std::string lastModifiedByName(const LineItem& item);

// "Approved by <name> · <date>" of the item's latest approval, shortened when the name or the date is missing;
// none when it was never approved. The date is local time, "May 1, 2024 2:05 PM".
[[nodiscard]] std::optional<std::string> approvalSummary(const LineItem& item);
// "Approved by " and the distinct approvers' names of the items' latest approvals, in order; "Approved" when no
// name is known; none when no item was approved.
[[nodiscard]] std::optional<std::string> groupApprovalSummary(const std::vector<std::shared_ptr<LineItem>>& items);

}  // namespace tessarel::LineItemsComponents
