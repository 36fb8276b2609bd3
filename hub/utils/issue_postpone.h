#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

struct PostponeChoice {
  std::string_view label;
  int days;
};

// The postpone menu's entries, in order.
inline constexpr std::array<PostponeChoice, 4> kPostponeChoices = {
    {{"+1 day", 1}, {"+3 days", 3}, {"+1 week", 7}, {"+2 weeks", 14}}};
inline constexpr std::string_view kPostponeTooltip = "Postpone due date";

// What postponing an issue writes: the new due date and, when the start would fall after it, the same date as start.
struct PostponePlan {
  tessarel::DateTime due;
  std::optional<tessarel::DateTime> start;
  tessarel::Json set;  // {"timeEnd": …} and, with a moved start, "timeStart", as UTC ISO-8601
};

// `days` calendar days after the due date's local day, or after today's when the issue has no due date or is
// overdue, at local midnight. Calendar days, not 24-hour steps: across a daylight-saving change a day is 23 or 25
// hours long, and the due date must still land on the day the menu names.
[[nodiscard]] PostponePlan planPostpone(const std::optional<tessarel::DateTime>& due,
                                        const std::optional<tessarel::DateTime>& start, const tessarel::DateTime& now,
                                        int days);

}  // namespace cadix
