#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/json/json_reader.h"

namespace cadix {

// What awaits the user across the module: a total and a count per section id (one map serves both modules).
struct AwaitingCounts {
  std::int64_t total = 0;
  std::map<std::string, std::int64_t> bySection;
  // No count could be had; then the total is 0 and the map empty.
  bool unavailable = false;

  // The one stand-in for every failure: nothing counted, unavailable.
  [[nodiscard]] static const AwaitingCounts& fallback();

  // A reply body (none for an empty one): the fallback for anything but an object; numeric "bySection" entries
  // truncated (others skipped), "total" truncated when it is a number, else their sum. A number past the 64-bit
  // range is a JsonTypeError.
  [[nodiscard]] static AwaitingCounts fromReply(const std::optional<tessarel::Json>& body);

  friend bool operator==(const AwaitingCounts&, const AwaitingCounts&) = default;
};

}  // namespace cadix
