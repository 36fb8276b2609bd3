#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

// The pieces of `text` between each `separator`, empty ones kept: "a..b" gives "a", "", "b" and "" gives one
// empty piece. Views into `text`, so splitting a temporary string does not compile; name the string first.
[[nodiscard]] std::vector<std::string_view> splitText(std::string_view text, char separator);
template <std::same_as<std::string> Text>
std::vector<std::string_view> splitText(Text&& text, char separator) = delete;

// The pieces with `separator` between each two; none gives "".
[[nodiscard]] std::string joinText(const std::vector<std::string>& pieces, std::string_view separator);

}  // namespace tessarel
