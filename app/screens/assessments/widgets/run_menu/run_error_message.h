#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace tessarel {

// The longest message the extractors give; a longer one is cut at a character and ends with "…".
inline constexpr std::size_t kRunErrorMessageLimit = 4000;

// The text shown for a failed run or refresh, from the error's text form:
// 1. the value of the first object in it that holds a "detail" text: {"detail": "Quota exceeded"} gives
//    "Quota exceeded";
// 2. else, when it holds "Exception: Failed to", what follows the first colon after "Failed to ..." to the end
//    (without the white space after that colon; a line break there means no match), and in that the detail value
//    when it holds one: "Exception: Failed to load assessment: Not found" gives "Not found";
// 3. else, when it holds "ClientException:", the text without its first "ClientException: ";
// 4. else the text.
// The patterns are matched by hand in linear time (white space is ASCII's), so a text of any length is safe.
[[nodiscard]] std::string extractRunErrorMessage(std::string_view text);
// The same over the error's text form (describeException).
[[nodiscard]] std::string extractRunErrorMessage(const std::exception_ptr& error);

}  // namespace tessarel
