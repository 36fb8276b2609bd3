#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/state/async_value.h"
#include "shared/src/models/quote_request.h"

namespace tessarel {

class LineItem;

// The texts and decisions of the quote request page, kept out of its widgets so that they are checked without a
// window.

// The page's title: the summary's when it was opened with one (even empty), else the loaded request's, else
// "Quote Request".
[[nodiscard]] std::string quoteRequestPageTitle(const std::optional<std::string>& summaryTitle,
                                                const QuoteRequest* request);
// "1 line item", "5 line items".
[[nodiscard]] std::string quoteRequestLineItemCount(std::size_t count);
// "Able to start: 3 Feb 2025" from the calendar date as stored, with no zone shift.
[[nodiscard]] std::string quoteRequestStartText(const CalendarDate& date);
// "Work period: 1 day", "Work period: 4 days".
[[nodiscard]] std::string quoteRequestWorkPeriodText(std::int64_t days);
// Whether `next`, the request's state after `shown`, leaves what a page shows of the request as it was: a reload
// (or its retry) that carries the same request as the one on screen, which only a loading mark tells apart. A page
// then keeps its widgets rather than building them again; the data the reload brings builds them once.
[[nodiscard]] bool quoteRequestReloadKeepsShown(const std::optional<platform::AsyncValue<QuoteRequest>>& shown,
                                                const platform::AsyncValue<QuoteRequest>& next);
// Some contractor quote of the request is submitted or applied: the comparison has something to show.
[[nodiscard]] bool quoteRequestHasSubmission(const QuoteRequest& request);
// A quote line's total: its total price, else the unit price times the quantity, else the unit price alone.
[[nodiscard]] std::optional<double> quoteLineTotal(const QuoteLine& line);
// The symbol and the amount with two decimals, without grouping: "$1234.50".
[[nodiscard]] std::string quoteMoney(const std::string& symbol, double amount);
// A quantity without decimals when whole, else with two: 2, 2.25.
[[nodiscard]] std::string quoteQuantity(double quantity);

// The question before applying `quote`: reapplying when it is applied already, else naming the first other quote
// of the request that is applied.
struct QuoteApplyQuestion {
  std::string title;
  std::string message;
  std::string confirmLabel;
};
[[nodiscard]] QuoteApplyQuestion quoteApplyQuestion(const QuoteRequest& request, const ContractorQuote& quote);

// The questions before closing and deleting a request and removing a contractor.
[[nodiscard]] std::string quoteRequestCloseMessage(const std::string& title);
[[nodiscard]] std::string quoteRequestDeleteMessage(const std::string& title);
[[nodiscard]] std::string quoteContractorRemoveMessage(const std::string& name);

// The invitation e-mail's subject: the backend's, else "Quote request: <title>".
[[nodiscard]] std::string quoteInviteSubject(const std::string& subject, const std::string& requestTitle);

// One row of a contractor's submission laid over the request's scope.
struct QuoteSubmissionRow {
  enum class Kind { group, leaf, additional };
  Kind kind = Kind::leaf;
  int depth = 0;
  std::string label;
  std::optional<std::string> note;  // a leaf line's notes, an additional line's description
  std::string price;                // the unit price and quantity; "" for groups
  std::string total;

  bool operator==(const QuoteSubmissionRow&) const = default;
};

// The whole panel's content: the scope rows (none when the contractor priced nothing), the additional lines, the
// trimmed inclusions and exclusions when not blank, the notes as written when not empty, and the total.
struct QuoteSubmission {
  bool noLines = false;
  std::vector<QuoteSubmissionRow> scope;
  std::vector<QuoteSubmissionRow> additional;
  std::optional<std::string> inclusions;
  std::optional<std::string> exclusions;
  std::optional<std::string> notes;
  std::optional<std::string> total;
};

// Groups nest to any depth; one that leads back to an item above it is shown once, as a leaf.
[[nodiscard]] QuoteSubmission quoteSubmission(const std::vector<std::shared_ptr<LineItem>>& scope,
                                              const ContractorQuote& quote, const std::string& symbol);

}  // namespace tessarel
