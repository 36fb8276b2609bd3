#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tessarel {

// How a shown inline completion ended; the index is the value the features carry.
enum class InlineCompletionOutcome : std::uint8_t { shown, accepted, partial, rejected, suppressed };

inline constexpr std::array<std::string_view, 5> kInlineCompletionOutcomeNames = {"shown", "accepted", "partial",
                                                                                  "rejected", "suppressed"};

// The outcome's name on the wire.
[[nodiscard]] constexpr std::string_view inlineCompletionOutcomeName(InlineCompletionOutcome outcome) {
  return kInlineCompletionOutcomeNames[static_cast<std::size_t>(outcome)];
}

}  // namespace tessarel
