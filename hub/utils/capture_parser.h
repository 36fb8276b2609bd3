#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/src/utils/civil_date.h"

namespace cadix {

// A task as the capture sheet reads it out of a sentence said on site.
struct CaptureParsed {
  std::string title;
  std::optional<tessarel::CivilDate> day;
  int durationDays = 1;

  [[nodiscard]] bool isEmpty() const { return title.empty() && !day && durationDays <= 1; }
};

// Reads the day, the duration and the title out of `text` ("Pour L2 slab Fri 31 Jul — 3 days after tanking") with
// a fixed set of ECMAScript patterns, the days counted from the local date of the clock's wall time. Pure apart from
// reading the clock; any thread.
class CaptureParser {
 public:
  [[nodiscard]] static CaptureParsed parse(std::string_view text);
};

}  // namespace cadix
