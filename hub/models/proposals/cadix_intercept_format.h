#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {
class Assessment;
class DateTime;
}  // namespace tessarel

namespace cadix {

struct CadixHoldPoint;
struct CadixOverride;

// The texts the intercept views, the proposal review sheet and the finance centre write alike. Pure.

// "Unknown job" for ""; else the pieces between "_" with their first letter upper-cased, one blank apart:
// "__a__b" as "A B", "ABC_def" as "ABC Def".
[[nodiscard]] std::string automationJobLabel(std::string_view jobKey);
// "record" for ""; else lower case with blanks for "_": "SUPPLIER" as "supplier".
[[nodiscard]] std::string cadixSubjectLabel(std::string_view subjectType);
// The project's symbol trimmed, "$" when there is none or it is blank.
[[nodiscard]] std::string cadixCurrencySymbol(const tessarel::Assessment* project);
// An ISO-8601 date-time in local time as "4 Aug · 09:05"; "" for text that is no date-time.
[[nodiscard]] std::string formatCadixTimestamp(std::string_view text);
// "$1,234.56", "$-50.00": the symbol, then the cents with "," thousands and two decimals.
[[nodiscard]] std::string formatCadixMoney(std::int64_t cents, std::string_view symbol);
// The "requeued" number of a release reply, cut toward zero; 0 for any other body, "3" and none included.
[[nodiscard]] std::int64_t requeuedCount(const std::optional<tessarel::Json>& body);
// The subtitle of the "Released" toast: "the model is back on its own reading", and for n drafts put back in the
// user's queue " · 1 draft is waiting on you again" or " · n drafts are waiting on you again".
[[nodiscard]] std::string cadixReleasedSubtitle(std::int64_t requeued);

// "SUPPLIER:steelco · set by Mia · 4 Aug · 09:05"; who and when only when they are there.
[[nodiscard]] std::string holdPointByline(const CadixHoldPoint& holdPoint);
// "applied 3 times · supplier.price · set by Mia · 4 Aug · 09:05", then while active " · " and its duration.
[[nodiscard]] std::string overrideByline(const CadixOverride& standingOverride, const tessarel::DateTime& now);
// "holds until released" without an expiry that parses, else "lapsed 4 Aug · 09:05" or "lifts itself 4 Aug · 09:05";
// then " · ends when: " and the release condition when there is one.
[[nodiscard]] std::string overrideDurationByline(const CadixOverride& standingOverride, const tessarel::DateTime& now);

}  // namespace cadix
