#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace cadix {

// Whether a proposal's field holds money: the field name, trimmed, is exactly "cost" or "unitPrice".
[[nodiscard]] bool isProposalMoneyField(std::string_view field);

// The proposed amount in integer cents, or none when the field holds no money or the value reads no whole number
// of cents. Accepts a bare number, {"cents": n}, {"<field>": n}, either object as a JSON string literal, and the
// cents as text. A bare number is cents, never dollars; 125.5 is none.
[[nodiscard]] std::optional<std::int64_t> proposedMoneyCents(std::string_view field, std::string_view proposedValue);

}  // namespace cadix
