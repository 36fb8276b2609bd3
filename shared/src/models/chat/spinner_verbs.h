#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessarel {

// The 44 verbs of the chat's thinking indicator, in their fixed order.
[[nodiscard]] std::span<const std::string_view> spinnerVerbs();

// One of the verbs, drawn uniformly from ChatRandomSource::spinnerVerbs(), and drawn again while it equals
// `previous`.
[[nodiscard]] std::string getRandomSpinnerVerb(std::optional<std::string_view> previous = std::nullopt);

}  // namespace tessarel
