#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/quote_line.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// One contractor quote linked to a contact, as the backend reports it for the contact's quote history.
struct ContactQuoteHistoryEntry {
  // Texts absent or "" as they come; a value of another type, a "quoteLines" that is no list or a line that is no
  // object is a JsonTypeError. Timestamps that are no text or do not parse are none.
  [[nodiscard]] static ContactQuoteHistoryEntry fromJson(const Json& object);

  std::optional<std::string> contractorQuoteUid;
  std::string contractorName;
  std::optional<std::string> quoteRequestUid;
  std::string quoteRequestTitle;
  std::optional<std::string> assessmentUid;
  std::string assessmentName;
  std::string status;
  std::optional<double> totalAmount;
  std::optional<DateTime> submittedAt;
  std::optional<DateTime> appliedAt;
  std::optional<DateTime> createdAt;
  std::optional<std::string> inclusions;
  std::optional<std::string> exclusions;
  std::vector<QuoteLine> quoteLines;
};

}  // namespace tessarel
