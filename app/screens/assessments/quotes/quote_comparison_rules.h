#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/quote_request.h"

namespace tessarel {

class LineItem;

// What the side-by-side grid of contractor quotes shows, computed from the request on every build and checked
// without a window. Amounts are rounded only when printed; the lowest mark compares the computed totals exactly.

inline constexpr int kComparisonScopeWidth = 300;
inline constexpr int kComparisonCellWidth = 180;

// The columns: the quotes submitted or applied, in the request's order.
[[nodiscard]] std::vector<ContractorQuote> comparisonColumns(const QuoteRequest& request);

// Quote id, then scope item id, to the quote's line for it; a later line for the same item replaces an earlier one.
using QuoteLineMap = std::map<std::string, QuoteLine>;
using QuotePriceIndex = std::map<std::string, QuoteLineMap>;
[[nodiscard]] QuotePriceIndex comparisonPriceIndex(const std::vector<ContractorQuote>& columns);

// The line of `quoteId` for `itemId`, or null.
[[nodiscard]] const QuoteLine* comparisonLine(const QuotePriceIndex& index, const std::string& quoteId,
                                              const std::string& itemId);

// One row of the grid: a group (an item with children) or a leaf, depth first, parents before their children.
struct ComparisonRow {
  std::shared_ptr<LineItem> item;
  int depth = 0;
  bool group = false;
};
// An item that leads back to one above it is shown once more, as a leaf.
[[nodiscard]] std::vector<ComparisonRow> comparisonRows(const std::vector<std::shared_ptr<LineItem>>& scope);

// An amount in the whole cents it is shown with ("$435.00" is 43500 for 435.0 and for 4.35 × 100 alike); none for
// one that is no number.
[[nodiscard]] std::optional<std::int64_t> quoteCents(double amount);

// The smallest line total any column gives `itemId`, in the cents it is shown with, or none when nobody priced it.
// Totals that read the same are the same: every one of them is the lowest.
[[nodiscard]] std::optional<std::int64_t> comparisonLowest(const QuotePriceIndex& index,
                                                           const std::vector<ContractorQuote>& columns,
                                                           const std::string& itemId);

// A group's subtotal for one quote: the sum of its priced leaves, none when no leaf is priced.
[[nodiscard]] std::optional<double> comparisonSubtotal(const LineItem& item, const QuoteLineMap& lines);

// "@$20.00 × 10", "@$35.00"; none without a unit price.
[[nodiscard]] std::optional<std::string> comparisonUnitText(const QuoteLine& line, const std::string& symbol);
// "Scope: 12 m2", "Scope: 2.50"; none without a quantity.
[[nodiscard]] std::optional<std::string> comparisonScopeText(const LineItem& item);

// Priced outside the scope: marked ad hoc or tied to no scope item.
[[nodiscard]] bool isAdHocQuoteLine(const QuoteLine& line);

// One contractor's footer: their ad-hoc lines, then the trimmed inclusions and exclusions when not blank.
struct ComparisonFooterLine {
  std::string name;    // "Additional item" for a blank name
  std::string amount;  // "—" without a total price or unit price
  bool operator==(const ComparisonFooterLine&) const = default;
};
struct ComparisonFooterCell {
  std::vector<ComparisonFooterLine> lines;
  std::optional<std::string> inclusions;
  std::optional<std::string> exclusions;
  [[nodiscard]] bool empty() const { return lines.empty() && !inclusions && !exclusions; }
};
[[nodiscard]] ComparisonFooterCell comparisonFooterCell(const ContractorQuote& quote, const std::string& symbol);
// Some column has something for the footer.
[[nodiscard]] bool comparisonHasFooter(const std::vector<ContractorQuote>& columns);

// Where the i-th tree guide of a row stands, and where a row's text starts at `depth`.
[[nodiscard]] constexpr int comparisonGuideX(int index) { return 22 * index + 22; }
[[nodiscard]] constexpr int comparisonTextIndent(int depth) { return 16 + 22 * depth; }

}  // namespace tessarel
