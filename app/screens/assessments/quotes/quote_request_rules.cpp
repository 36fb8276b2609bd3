/*
 * Turns quote request models into display texts, yes/no answers and row lists, with no widgets and
 * no state kept between calls. quoteLineTotal() settles what a line costs for leaf rows, group
 * sums and additional lines alike, and quoteMoney() formats the amounts. quoteSubmission() first
 * indexes the contractor's lines by scope item, then SubmissionBuilder walks the scope tree and
 * looks each leaf up in that index. The results own their strings, so they may outlive the models
 * they came from.
 */
#include "app/screens/assessments/quotes/quote_request_rules.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_walk.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Only the count 1 takes the singular, so 0 gives "0 days". It suits only words whose plural just
// adds an "s".
std::string plural(std::int64_t count, const std::string& word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// Without a unit price the text is a dash, even if a quantity is known. With "$", 12.5 and 3 it is
// "$12.50 × 3"; without the quantity, "$12.50".
std::string priceText(const std::string& symbol, const std::optional<double>& unitPrice,
                      const std::optional<double>& quantity) {
  if (!unitPrice) return "—";
  std::string text = quoteMoney(symbol, *unitPrice);
  if (quantity) text += " × " + quoteQuantity(*quantity);
  return text;
}

// Trimming only decides whether the text is blank; what comes back still has its outer spaces, and
// a caller that wants them gone trims again.
std::optional<std::string> nonBlank(const std::optional<std::string>& text) {
  if (!text || trimText(*text).empty()) return std::nullopt;
  return text;
}

// Lays the quote lines over the scope tree. It holds references to the index, the symbol and the
// output, so it must not outlive them. `path` holds the groups being walked above the current
// item, which is what stops a group that leads back to itself from recursing for ever.
struct SubmissionBuilder {
  const std::map<std::string, const QuoteLine*>& lines;
  const std::string& symbol;
  std::vector<QuoteSubmissionRow>& rows;
  LineItemPath path;

  // Adds up the leaves below an item. Leaves of 100 and 50 beside an unpriced one give 150, so a
  // group with nothing priced totals 0 where a leaf would show a dash. For an item that has
  // children its own quote line is left out, unless the item is already on the path and so counts
  // as a leaf.
  double leafSum(const LineItem& item) {
    if (item.childLineItems.empty() || path.contains(item)) {
      const auto found = lines.find(item.id.value_or(""));
      if (found == lines.end()) return 0;
      return quoteLineTotal(*found->second).value_or(0);
    }
    const LineItemPath::Step step(path, item);
    double sum = 0;
    for (const auto& child : item.childLineItems) {
      if (child) sum += leafSum(*child);
    }
    return sum;
  }

  void add(const std::vector<std::shared_ptr<LineItem>>& items, int depth) {
    for (const auto& item : items) {
      if (!item) continue;
      const bool named = item->name && !item->name->empty();
      // A group already on the path falls through to the leaf case. If A holds B and B holds A
      // again, the rows are group A at depth 0, group B at depth 1 and leaf A at depth 2.
      if (!item->childLineItems.empty() && !path.contains(*item)) {
        rows.push_back({.kind = QuoteSubmissionRow::Kind::group,
                        .depth = depth,
                        .label = named ? *item->name : "Unnamed group",
                        .total = quoteMoney(symbol, leafSum(*item))});
        // Entered only after the group's row is made: leafSum() above treats an item on the path
        // as a leaf, so an earlier step would give the group its own line's total instead of the
        // sum of its children. The step needs a name, so that it lasts through the recursion.
        const LineItemPath::Step step(path, *item);
        add(item->childLineItems, depth + 1);
        continue;
      }
      // The dashes stay when the contractor sent no line for the item, so an unpriced item still
      // gets its row.
      QuoteSubmissionRow row{.kind = QuoteSubmissionRow::Kind::leaf,
                             .depth = depth,
                             .label = named ? *item->name : "Unnamed item",
                             .price = "—",
                             .total = "—"};
      const auto found = lines.find(item->id.value_or(""));
      if (found != lines.end()) {
        const QuoteLine& line = *found->second;
        if (line.notes && !line.notes->empty()) row.note = line.notes;
        row.price = priceText(symbol, line.unitPrice, line.quantity ? line.quantity : item->quantity);
        if (const std::optional<double> total = quoteLineTotal(line)) row.total = quoteMoney(symbol, *total);
      }
      rows.push_back(std::move(row));
    }
  }
};

}  // namespace

std::string quoteRequestPageTitle(const std::optional<std::string>& summaryTitle, const QuoteRequest* request) {
  if (summaryTitle) return *summaryTitle;
  if (request) return request->title;
  return "Quote Request";
}

std::string quoteRequestLineItemCount(std::size_t count) {
  return plural(static_cast<std::int64_t>(count), "line item");
}

std::string quoteRequestStartText(const CalendarDate& date) {
  // The range check guards the array index: month 2 reads entry 1, "Feb", while 0 or 13 gives "?"
  // instead of reading outside the table.
  const std::string month = date.month >= 1 && date.month <= 12 ? kMonths[date.month - 1] : "?";
  return "Able to start: " + std::to_string(date.day) + " " + month + " " + std::to_string(date.year);
}

std::string quoteRequestWorkPeriodText(std::int64_t days) { return "Work period: " + plural(days, "day"); }

bool quoteRequestReloadKeepsShown(const std::optional<platform::AsyncValue<QuoteRequest>>& shown,
                                  const platform::AsyncValue<QuoteRequest>& next) {
  // Only a loading state can keep the page. Finished data or an error without a loading mark
  // answers false, even when the request in it is equal.
  if (!shown || !next.isLoading()) return false;
  const QuoteRequest* before = shown->value();
  const QuoteRequest* after = next.value();
  // The wire form holds every field the pages show.
  return before && after && before->toJson() == after->toJson();
}

bool quoteRequestHasSubmission(const QuoteRequest& request) {
  return std::any_of(request.contractorQuotes.begin(), request.contractorQuotes.end(), [](const ContractorQuote& q) {
    return q.status == ContractorQuoteStatus::submitted || q.status == ContractorQuoteStatus::applied;
  });
}

std::optional<double> quoteLineTotal(const QuoteLine& line) {
  // Tests whether a value is present, not its size, so a total price of 0 still wins. With total
  // 90, unit price 10 and quantity 10 the result is 90; without the total 100; without the
  // quantity too, 10; with no price at all, empty.
  if (line.totalPrice) return line.totalPrice;
  if (line.unitPrice && line.quantity) return *line.unitPrice * *line.quantity;
  return line.unitPrice;
}

std::string quoteMoney(const std::string& symbol, double amount) { return symbol + formatFixed(amount, 2); }

std::string quoteQuantity(double quantity) {
  // Whole numbers drop their decimals only below 1e15. 2 gives "2" and 2.5 gives "2.50"; infinity
  // and NaN fail the test and take the second form.
  if (std::floor(quantity) == quantity && std::abs(quantity) < 1e15) return formatFixed(quantity, 0);
  return formatFixed(quantity, 2);
}

QuoteApplyQuestion quoteApplyQuestion(const QuoteRequest& request, const ContractorQuote& quote) {
  const std::string& name = quote.contractorName;
  if (quote.status == ContractorQuoteStatus::applied) {
    return {"Reapply quote?",
            "This will re-write the parent assessment's line item prices with " + name + "'s submitted prices.",
            "Reapply"};
  }
  // Reached only when `quote` itself isn't applied. The id comparison leaves the quote out even
  // when the caller passes a copy of it.
  const auto other = std::find_if(
      request.contractorQuotes.begin(), request.contractorQuotes.end(), [&quote](const ContractorQuote& candidate) {
        return candidate.id != quote.id && candidate.status == ContractorQuoteStatus::applied;
      });
  std::string message =
      "This will update the parent assessment's line item prices with " + name + "'s submitted prices. ";
  message += other == request.contractorQuotes.end() ? "This cannot be undone."
                                                     : other->contractorName + " will no longer be marked as applied.";
  return {"Apply quote?", message, "Apply"};
}

std::string quoteRequestCloseMessage(const std::string& title) {
  return "Closing \"" + title +
         "\" stops new submissions but keeps existing quotes visible. You can still apply a winning quote.";
}

std::string quoteRequestDeleteMessage(const std::string& title) {
  return "This permanently hides \"" + title + "\" and revokes all contractor invite links. This cannot be undone.";
}

std::string quoteContractorRemoveMessage(const std::string& name) {
  return "This removes " + name + " from this quote request and disables their invite link. This cannot be undone.";
}

std::string quoteInviteSubject(const std::string& subject, const std::string& requestTitle) {
  return subject.empty() ? "Quote request: " + requestTitle : subject;
}

// `lines` points into `quote.quoteLines`, which holds because the quote isn't changed during the
// call and no pointer ends up in the result.
QuoteSubmission quoteSubmission(const std::vector<std::shared_ptr<LineItem>>& scope, const ContractorQuote& quote,
                                const std::string& symbol) {
  QuoteSubmission made;
  std::map<std::string, const QuoteLine*> lines;
  for (const QuoteLine& line : quote.quoteLines) {
    // When two lines name the same item, the later one replaces the earlier. Lines without a
    // source id are never indexed, so no scope item can match them.
    if (!line.sourceLineItemId.empty()) lines[line.sourceLineItemId] = &line;
    // A line without a source id counts as additional even when it isn't marked ad hoc; otherwise
    // it would appear in no row.
    if (line.isAdHoc || line.sourceLineItemId.empty()) {
      const bool named = line.name && !trimText(*line.name).empty();
      made.additional.push_back({.kind = QuoteSubmissionRow::Kind::additional,
                                 .label = named ? *line.name : "Additional item",
                                 .note = nonBlank(line.description),
                                 .price = priceText(symbol, line.unitPrice, line.quantity),
                                 .total = quoteLineTotal(line) ? quoteMoney(symbol, *quoteLineTotal(line)) : "—"});
    }
  }
  made.noLines = quote.quoteLines.empty();
  // With no lines at all the scope stays empty, rather than repeating every item with dashes.
  if (!made.noLines) SubmissionBuilder{lines, symbol, made.scope, {}}.add(scope, 0);
  if (const auto inclusions = nonBlank(quote.inclusions)) made.inclusions = std::string(trimText(*inclusions));
  if (const auto exclusions = nonBlank(quote.exclusions)) made.exclusions = std::string(trimText(*exclusions));
  if (quote.notes && !quote.notes->empty()) made.notes = quote.notes;
  // Taken from the quote's own total and not summed from the rows, so it is absent when the quote
  // has none, even if its lines are priced.
  if (quote.totalAmount) made.total = "Total: " + quoteMoney(symbol, *quote.totalAmount);
  return made;
}

}  // namespace tessarel
