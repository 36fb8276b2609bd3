#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace tessarel {

// `text` without the ASCII white space at either end (space, tab, line feed, carriage return, form feed, vertical
// tab). A view into `text`: a view into a temporary string would dangle once the statement ends, so trimming one
// does not compile; name the string first.
[[nodiscard]] std::string_view trimText(std::string_view text);
template <std::same_as<std::string> Text>
std::string_view trimText(Text&& text) = delete;

}  // namespace tessarel
