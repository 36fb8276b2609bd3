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

// `text` without the Unicode white space at either end: tab to carriage return, space, U+0085, U+00A0, U+1680,
// U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000 and U+FEFF. For text that pages and authored documents
// send, where a no-break space counts as blank. A view into `text`, as trimText.
[[nodiscard]] std::string_view trimUnicodeSpace(std::string_view text);
template <std::same_as<std::string> Text>
std::string_view trimUnicodeSpace(Text&& text) = delete;
// Whether `text` holds nothing but the white space trimUnicodeSpace drops.
[[nodiscard]] inline bool isUnicodeBlank(std::string_view text) { return trimUnicodeSpace(text).empty(); }

// `text` trimmed as trimText, every run of ASCII white space inside it made one space: a one-line preview of a
// message or a label.
[[nodiscard]] std::string collapseWhiteSpace(std::string_view text);

}  // namespace tessarel
