#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// The device's IANA time-zone name: from TZ (":" and a path allowed), else from the target of /etc/localtime,
// else the current local UTC offset as utcOffsetSpec. Reads the environment and the file system; never blocks
// for long (one readlink chain).
[[nodiscard]] std::string resolveIanaTimezone();

// The zone named by a zoneinfo path: what follows its last "zoneinfo/", without one leading "posix/" or "right/";
// none when that is no valid zone name.
[[nodiscard]] std::optional<std::string> zoneNameFromPath(std::string_view path);

// A name of letters, digits, "+", "_" and "-" in "/"-separated parts that holds a "/" or is "UTC" or "GMT".
[[nodiscard]] bool isValidZoneName(std::string_view name);

// "UTC+05:30": the sign, then hours and minutes of the magnitude truncated to whole minutes.
[[nodiscard]] std::string utcOffsetSpec(std::chrono::seconds offset);

}  // namespace tessarel
