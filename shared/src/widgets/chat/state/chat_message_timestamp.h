#pragma once

#include <string>

#include "shared/src/utils/date_time.h"

namespace tessarel {

// A chat message's time as its bubble shows it, in local time: "5 Mar 2024, 15:07". Empty when it cannot be placed.
[[nodiscard]] std::string chatMessageTimestampText(const DateTime& timestamp);

}  // namespace tessarel
