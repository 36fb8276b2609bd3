#pragma once

#include <string>
#include <string_view>

#include "shared/src/utils/date_time.h"

namespace tessarel {

// `value` in the system's local time zone, written by the best pattern that `locale` (ICU's default locale when
// empty) has for a CLDR date-time skeleton ("yMMMEd", "jm", "E", "MMMd"): the locale's own order, words and 12- or
// 24-hour clock. Empty when GLib cannot place the instant in local time or ICU has no pattern for the skeleton.
// The patterns are kept per locale and skeleton, as making one takes far longer than using it. Main loop only.
[[nodiscard]] std::string formatDateSkeleton(const DateTime& value, std::string_view skeleton,
                                             const std::string& locale = {});

// `value` in the system's local time zone, written by the ICU pattern itself ("MMM d, yyyy h:mm a") with the words
// of `locale` (ICU's default locale when empty): for a view whose date format is fixed whatever the locale's order.
// Empty as formatDateSkeleton. Main loop only.
[[nodiscard]] std::string formatDatePattern(const DateTime& value, std::string_view pattern,
                                            const std::string& locale = {});

}  // namespace tessarel
