/*
 * Computes what the contractor quote comparison grid shows, without touching any widget.
 * comparisonColumns picks the quotes, comparisonPriceIndex files their lines by quote and item,
 * and the lookup, lowest price and subtotal functions read from that index or one quote's part of
 * it. The scope tree is walked twice in the same manner, by addRows for the rows and by subtotal
 * for the sums; both use a LineItemPath to stop where an item leads back to itself. Missing prices
 * stay none throughout instead of turning into zero.
 */
#include "app/screens/assessments/quotes/quote_comparison_rules.h"

#include "app/screens/assessments/quotes/quote_request_rules.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_walk.h"
#include "shared/src/models/money.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// Gives the trimmed text, or none when nothing is left: "  Paint " becomes "Paint", while "   "
// and a missing text both become none.
std::optional<std::string> trimmedNonBlank(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string trimmed(trimText(*text));
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

// A child that leads back to one of its ancestors is shown as a plain row rather than opened again.
void addRows(const std::vector<std::shared_ptr<LineItem>>& items, int depth, LineItemPath& path,
             std::vector<ComparisonRow>& rows) {
  for (const auto& item : items) {
    if (!item) continue;
    // The path holds the ancestors of the current item. For A with child B whose child is A again,
    // the rows are A at depth 0 and B at depth 1 as groups, then A at depth 2 as a leaf, where the
    // walk ends.
    const bool group = !item->childLineItems.empty() && !path.contains(*item);
    rows.push_back({.item = item, .depth = depth, .group = group});
    if (!group) continue;
    // Has to live across the recursive call, which relies on the path to recognise this item;
    // without it a cycle would recurse without end.
    const LineItemPath::Step step(path, *item);
    addRows(item->childLineItems, depth + 1, path, rows);
  }
}

// An item that leads back to one of its ancestors counts its own quoted line, as a leaf does.
std::optional<double> subtotal(const LineItem& item, const QuoteLineMap& lines, LineItemPath& path) {
  if (item.childLineItems.empty() || path.contains(item)) {
    // Lines are looked up for leaves only. A quoted line tied to the group itself is not added, so
    // a group's sum comes from its children alone.
    const auto found = lines.find(item.id.value_or(""));
    if (found == lines.end()) return std::nullopt;
    return quoteLineTotal(found->second);
  }
  const LineItemPath::Step step(path, item);
  // Starts as none, not 0, to tell an unpriced group from one priced at zero: children of 100,
  // none and 50 give 150, and children that are all none give none.
  std::optional<double> sum;
  for (const auto& child : item.childLineItems) {
    if (!child) continue;
    if (const std::optional<double> part = subtotal(*child, lines, path)) sum = sum.value_or(0) + *part;
  }
  return sum;
}

}  // namespace

std::vector<ContractorQuote> comparisonColumns(const QuoteRequest& request) {
  std::vector<ContractorQuote> columns;
  for (const ContractorQuote& quote : request.contractorQuotes) {
    if (quote.status == ContractorQuoteStatus::submitted || quote.status == ContractorQuoteStatus::applied) {
      columns.push_back(quote);
    }
  }
  return columns;
}

QuotePriceIndex comparisonPriceIndex(const std::vector<ContractorQuote>& columns) {
  QuotePriceIndex index;
  for (const ContractorQuote& quote : columns) {
    // Creates the entry even for a quote without lines, so such a column is present in the index
    // with an empty map.
    QuoteLineMap& lines = index[quote.id.value_or("")];
    for (const QuoteLine& line : quote.quoteLines) lines.insert_or_assign(line.sourceLineItemId, line);
  }
  return index;
}

// Uses find, as a lookup must not add entries. The pointer refers into the index and is valid only
// while the index lives and that line stays in it.
const QuoteLine* comparisonLine(const QuotePriceIndex& index, const std::string& quoteId, const std::string& itemId) {
  const auto quote = index.find(quoteId);
  if (quote == index.end()) return nullptr;
  const auto line = quote->second.find(itemId);
  return line == quote->second.end() ? nullptr : &line->second;
}

std::vector<ComparisonRow> comparisonRows(const std::vector<std::shared_ptr<LineItem>>& scope) {
  std::vector<ComparisonRow> rows;
  LineItemPath path;
  addRows(scope, 0, path, rows);
  return rows;
}

std::optional<std::int64_t> quoteCents(double amount) {
  // Through the shown text, so that two totals compare equal exactly when they read the same.
  return Money::parseToCents(formatFixed(amount, 2));
}

// Columns without a line or a total for the item are passed over and do not count as zero. Totals
// of 99.996 and 100 both read 100.00, so both are 10000 cents and share the lowest mark; a third
// at 99.99 would win with 9999.
std::optional<std::int64_t> comparisonLowest(const QuotePriceIndex& index, const std::vector<ContractorQuote>& columns,
                                             const std::string& itemId) {
  std::optional<std::int64_t> lowest;
  for (const ContractorQuote& quote : columns) {
    const QuoteLine* line = comparisonLine(index, quote.id.value_or(""), itemId);
    if (!line) continue;
    const std::optional<double> total = quoteLineTotal(*line);
    const std::optional<std::int64_t> cents = total ? quoteCents(*total) : std::nullopt;
    // Tests whether cents is present, not whether it is nonzero, so a total of 0 takes part and
    // can be the lowest.
    if (cents && (!lowest || *cents < *lowest)) lowest = cents;
  }
  return lowest;
}

// Expects the lines of one quote, not the whole index, and starts each call with a fresh path.
std::optional<double> comparisonSubtotal(const LineItem& item, const QuoteLineMap& lines) {
  LineItemPath path;
  return subtotal(item, lines, path);
}

std::optional<std::string> comparisonUnitText(const QuoteLine& line, const std::string& symbol) {
  // The quantity is dropped along with a missing unit price, as it would mean nothing alone.
  if (!line.unitPrice) return std::nullopt;
  std::string text = "@" + quoteMoney(symbol, *line.unitPrice);
  if (line.quantity) text += " × " + quoteQuantity(*line.quantity);
  return text;
}

std::optional<std::string> comparisonScopeText(const LineItem& item) {
  if (!item.quantity) return std::nullopt;
  std::string text = "Scope: " + quoteQuantity(*item.quantity);
  if (item.unit && !item.unit->empty()) text += " " + *item.unit;
  return text;
}

bool isAdHocQuoteLine(const QuoteLine& line) { return line.isAdHoc || line.sourceLineItemId.empty(); }

ComparisonFooterCell comparisonFooterCell(const ContractorQuote& quote, const std::string& symbol) {
  ComparisonFooterCell cell;
  for (const QuoteLine& line : quote.quoteLines) {
    if (!isAdHocQuoteLine(line)) continue;
    const std::optional<std::string> name = trimmedNonBlank(line.name);
    const std::optional<double> total = quoteLineTotal(line);
    cell.lines.push_back(
        {.name = name ? *line.name : "Additional item", .amount = total ? quoteMoney(symbol, *total) : "—"});
  }
  cell.inclusions = trimmedNonBlank(quote.inclusions);
  cell.exclusions = trimmedNonBlank(quote.exclusions);
  return cell;
}

// Asks comparisonFooterCell itself, so the answer cannot drift from what the footer holds. The
// empty symbol does no harm: it alters only the amount text, never whether a cell is empty.
bool comparisonHasFooter(const std::vector<ContractorQuote>& columns) {
  for (const ContractorQuote& quote : columns) {
    if (!comparisonFooterCell(quote, "").empty()) return true;
  }
  return false;
}

}  // namespace tessarel
