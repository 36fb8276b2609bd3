/*
 * Turns a reply body into per-section counts and one total, with one shared value standing for a
 * body that is missing or no object.
 */
#include "hub/models/awaiting_counts.h"

namespace cadix {
namespace {

// A number truncated toward zero, none for any other value; a real past the integers' range is a type error.
std::optional<std::int64_t> truncatedNumber(const tessarel::Json& value, const std::string& what) {
  return value.is_number() ? tessarel::asTruncatedInt(value, what) : std::nullopt;
}

}  // namespace

const AwaitingCounts& AwaitingCounts::fallback() {
  static const AwaitingCounts unavailable{.total = 0, .bySection = {}, .unavailable = true};
  return unavailable;
}

AwaitingCounts AwaitingCounts::fromReply(const std::optional<tessarel::Json>& body) {
  if (!body || !body->is_object()) return fallback();
  AwaitingCounts counts;
  std::int64_t sum = 0;
  if (const tessarel::Json* section = tessarel::findValue(*body, "bySection"); section && section->is_object()) {
    for (const auto& [id, value] : section->items()) {
      // A skipped entry adds nothing to the sum either: {"a": 2.9, "b": "x"} gives a map of a = 2
      // and a sum of 2.
      if (const std::optional<std::int64_t> count = truncatedNumber(value, id)) {
        counts.bySection[id] = *count;
        sum += *count;
      }
    }
  }
  const tessarel::Json* total = tessarel::findValue(*body, "total");
  const std::optional<std::int64_t> given = total ? truncatedNumber(*total, "total") : std::nullopt;
  // A numeric total wins even when it disagrees with the sections, 0 included.
  counts.total = given.value_or(sum);
  return counts;
}

}  // namespace cadix
