/*
 * Works out the texts, groups and chosen quotes of the quote requests tab as plain functions of
 * their arguments, with no state of their own. A flat list of contractor quotes goes through
 * groupContractorQuotes; pickedQuotes then asks effectiveQuoteSelection for one id per group, and
 * combinedQuoteTotal adds up the result. The user's choices are read but not changed here, so a
 * stored choice whose quote is gone stays stored and counts again if that quote comes back.
 */
#include "app/screens/assessments/quotes/quote_requests_tab_rules.h"

#include <algorithm>

#include "shared/src/utils/local_date_time_fields.h"

namespace tessarel {

namespace {

std::string counted(std::int64_t count, const std::string& noun) {
  // The plural is the noun plus "s", so this suits regular nouns alone.
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

std::string quoteRequestCountText(std::size_t count) {
  return counted(static_cast<std::int64_t>(count), "quote request");
}

std::string quoteRequestTileSubtitle(std::int64_t contractors, std::int64_t submitted) {
  return counted(contractors, "contractor") + " · " + std::to_string(submitted) + " submitted";
}

std::string quoteCompareTitle(std::size_t count) {
  return "Compare " + counted(static_cast<std::int64_t>(count), "quote");
}

std::string quoteGroupTitle(const std::string& title) { return title.empty() ? "Quote request" : title; }

std::optional<std::string> quoteDayText(const std::optional<DateTime>& time) {
  if (!time) return std::nullopt;
  const std::optional<LocalDateTimeFields> fields = localDateTimeFields(*time);
  if (!fields) return std::nullopt;
  return std::to_string(fields->day) + " " + std::string(shortMonthName(fields->month)) + " " +
         std::to_string(fields->year);
}

std::vector<QuoteGroup> groupContractorQuotes(const std::vector<AssessmentContractorQuote>& quotes) {
  std::vector<QuoteGroup> groups;
  std::map<std::string, std::size_t> index;
  for (const AssessmentContractorQuote& quote : quotes) {
    // emplace leaves an existing entry as it is, so groups.size() is stored just for a new
    // request, as the position the push_back below gives its group. For requests a, b, a the index
    // holds a=0 and b=1, and the third quote joins groups[0].
    const auto [at, added] = index.emplace(quote.quoteRequestId, groups.size());
    if (added) groups.push_back({.requestId = quote.quoteRequestId, .quotes = {}});
    groups[at->second].quotes.push_back(quote);
  }
  return groups;
}

bool quoteSelectable(const AssessmentContractorQuote& quote) { return quote.status != ContractorQuoteStatus::open; }

std::optional<std::string> effectiveQuoteSelection(const QuoteGroup& group, const QuoteTabChoices& choices) {
  const auto stored = choices.selection.find(group.requestId);
  if (stored != choices.selection.end()) {
    const bool present =
        std::any_of(group.quotes.begin(), group.quotes.end(),
                    [&](const AssessmentContractorQuote& quote) { return quote.id == stored->second; });
    // A stored id that is not in the group falls through to the applied quote.
    if (present) return stored->second;
  }
  for (const AssessmentContractorQuote& quote : group.quotes) {
    if (quote.status == ContractorQuoteStatus::applied) return quote.id;
  }
  return std::nullopt;
}

std::vector<AssessmentContractorQuote> pickedQuotes(const std::vector<QuoteGroup>& groups,
                                                    const QuoteTabChoices& choices) {
  std::vector<AssessmentContractorQuote> picked;
  for (const QuoteGroup& group : groups) {
    const std::optional<std::string> id = effectiveQuoteSelection(group, choices);
    if (!id) continue;
    for (const AssessmentContractorQuote& quote : group.quotes) {
      if (quote.id == *id) {
        picked.push_back(quote);
        // Stopping at the first match keeps a repeated id from entering the total twice.
        break;
      }
    }
  }
  return picked;
}

double combinedQuoteTotal(const std::vector<AssessmentContractorQuote>& picked) {
  double total = 0;
  for (const AssessmentContractorQuote& quote : picked) total += quote.totalAmount.value_or(0);
  return total;
}

}  // namespace tessarel
