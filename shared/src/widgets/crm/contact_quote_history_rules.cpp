/*
 * Turns quote history data into card texts and tones through functions without state, with
 * fallback texts for an empty status, an empty title or an absent date.
 */
#include "shared/src/widgets/crm/contact_quote_history_rules.h"

#include "shared/src/crm/crm_view_rules.h"

namespace tessarel {
// The match is exact and case-sensitive; "applied" or an unknown status comes out muted.
ContactQuoteStatusTone contactQuoteStatusTone(const std::string& status) {
  if (status == "APPLIED") return ContactQuoteStatusTone::applied;
  if (status == "SUBMITTED") return ContactQuoteStatusTone::submitted;
  return ContactQuoteStatusTone::muted;
}

std::string contactQuoteStatusText(const std::string& status) { return status.empty() ? "\u2014" : status; }

std::string contactQuoteTitle(const ContactQuoteHistoryEntry& entry) {
  return entry.quoteRequestTitle.empty() ? "Quote request" : entry.quoteRequestTitle;
}

std::string contactQuoteSubmittedText(const std::optional<DateTime>& submittedAt) {
  return "Submitted " + (submittedAt ? crmDateText(*submittedAt) : std::string("\u2014"));
}

std::string contactQuoteLineCountText(std::size_t lines) {
  // Zero takes the plural: "0 line items".
  return std::to_string(lines) + " line item" + (lines == 1 ? "" : "s");
}

std::string contactQuoteLineName(const QuoteLine& line) {
  // A name that is present but empty is returned as it is; the fallbacks cover only an absent one.
  if (line.name) return *line.name;
  return line.isAdHoc ? "Additional item" : "Scope item";
}

ContactQuoteTerms contactQuoteTerms(const ContactQuoteHistoryEntry& entry) {
  return {crmTrimmedOrNone(entry.inclusions), crmTrimmedOrNone(entry.exclusions)};
}

}  // namespace tessarel
