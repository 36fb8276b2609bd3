#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/services/providers/quote_requests_provider.h"

namespace tessarel {

// The texts and choices of the quote requests tab and its all-quotes view, kept out of the widgets so that they are
// checked without a window.

// What the user chose in the tab; it lives as long as the tab and outlives switching views and reloads.
struct QuoteTabChoices {
  std::map<std::string, std::string> selection;  // quote request id -> the contractor quote chosen there
  std::set<std::string> expanded;                // requests whose comparison is shown inline
};

// "1 quote request", "0 quote requests".
[[nodiscard]] std::string quoteRequestCountText(std::size_t count);
// "1 contractor · 0 submitted", "3 contractors · 2 submitted".
[[nodiscard]] std::string quoteRequestTileSubtitle(std::int64_t contractors, std::int64_t submitted);
// "Compare 1 quote", "Compare 2 quotes".
[[nodiscard]] std::string quoteCompareTitle(std::size_t count);
// The group header's title: "Quote request" for an empty one.
[[nodiscard]] std::string quoteGroupTitle(const std::string& title);
// "4 Mar 2025" in local time; none without a date.
[[nodiscard]] std::optional<std::string> quoteDayText(const std::optional<DateTime>& time);

// The contractor quotes of one request, in list order.
struct QuoteGroup {
  std::string requestId;
  std::vector<AssessmentContractorQuote> quotes;
};

// Split by request, groups in the order their first quote comes.
[[nodiscard]] std::vector<QuoteGroup> groupContractorQuotes(const std::vector<AssessmentContractorQuote>& quotes);
// Open quotes have nothing to compare.
[[nodiscard]] bool quoteSelectable(const AssessmentContractorQuote& quote);
// The stored choice when it is still in the group, else the first applied quote, else none.
[[nodiscard]] std::optional<std::string> effectiveQuoteSelection(const QuoteGroup& group,
                                                                 const QuoteTabChoices& choices);
// One quote per group that has a selection, in group order.
[[nodiscard]] std::vector<AssessmentContractorQuote> pickedQuotes(const std::vector<QuoteGroup>& groups,
                                                                  const QuoteTabChoices& choices);
// The picked totals added up, a missing total as 0.
[[nodiscard]] double combinedQuoteTotal(const std::vector<AssessmentContractorQuote>& picked);

}  // namespace tessarel
