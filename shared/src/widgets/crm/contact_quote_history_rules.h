#pragma once

#include <optional>
#include <string>

#include "shared/src/crm/contact_quote_history.h"

namespace tessarel {

// The quote history cards' texts and colours without a toolkit.
enum class ContactQuoteStatusTone { applied, submitted, muted };
[[nodiscard]] ContactQuoteStatusTone contactQuoteStatusTone(const std::string& status);
// The status as it came, "—" when empty.
[[nodiscard]] std::string contactQuoteStatusText(const std::string& status);
// "Quote request" for an empty title.
[[nodiscard]] std::string contactQuoteTitle(const ContactQuoteHistoryEntry& entry);
// "Submitted 2025-03-07" in local time, "Submitted —" without a date.
[[nodiscard]] std::string contactQuoteSubmittedText(const std::optional<DateTime>& submittedAt);
// "1 line item", "3 line items".
[[nodiscard]] std::string contactQuoteLineCountText(std::size_t lines);
// The line's name, else "Additional item" for an ad-hoc line and "Scope item" for another.
[[nodiscard]] std::string contactQuoteLineName(const QuoteLine& line);
// The trimmed inclusions and exclusions, none when blank; the terms block shows when either is there.
struct ContactQuoteTerms {
  std::optional<std::string> inclusions;
  std::optional<std::string> exclusions;
  [[nodiscard]] bool any() const { return inclusions || exclusions; }
};
[[nodiscard]] ContactQuoteTerms contactQuoteTerms(const ContactQuoteHistoryEntry& entry);

}  // namespace tessarel
