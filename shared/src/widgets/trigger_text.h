#pragma once

#include <cstdint>
#include <string>

#include "shared/src/utils/date_time.h"

namespace tessarel {

// The texts of trigger rows.

// "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "113th".
[[nodiscard]] std::string triggerOrdinal(std::int64_t number);

// The locale's short date, a space and its time of day, in local time: "5/1/24 2:30 PM" in the United States. An
// empty locale or zone is the user's.
[[nodiscard]] std::string formatTriggerDateTime(const DateTime& when, const std::string& locale = {},
                                                const std::string& zone = {});

// The locale's short time of day, in local time: "2:30 PM" in the United States. Empty locale or zone as above.
[[nodiscard]] std::string formatShortTimeOfDay(const DateTime& when, const std::string& locale = {},
                                               const std::string& zone = {});

}  // namespace tessarel
