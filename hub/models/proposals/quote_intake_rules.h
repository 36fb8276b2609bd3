#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hub/models/proposal.h"

// The quote intake cards' texts and the adjusted value they send, toolkit-free. Money travels as integer cents.
namespace cadix {

// "Quantity", "Cost", "Rate"; any other field as it is.
[[nodiscard]] std::string intakeFieldLabel(std::string_view field);
// "<project> — <field label> draft".
[[nodiscard]] std::string intakeCardTitle(std::string_view projectName, std::string_view field);
// The proposed cents, when the field holds money and the value reads whole cents.
[[nodiscard]] std::optional<std::int64_t> intakeProposedCents(const Proposal& proposal);
// The cents in `currency`; else "—" for a blank value; else a JSON string's content, a number's or boolean's text,
// or the value as received.
[[nodiscard]] std::string intakeValueDisplay(const Proposal& proposal, std::string_view currency);
// A money field whose value reads no whole cents: the card says so.
[[nodiscard]] bool intakeNeedsCentsNote(const Proposal& proposal);
// What the adjust field starts with: the cents as "4.86", else the value as received.
[[nodiscard]] std::string intakeAdjustPrefill(const Proposal& proposal);

// The adjusted value to send, or why not: nothing for blank text; a money text that is no amount is refused.
struct IntakeAdjustment {
  enum class Outcome { nothing, notAnAmount, send };
  Outcome outcome = Outcome::nothing;
  std::string value;
};
// Money: the cents as a bare integer, or, over a proposed JSON object, a copy without "cents" that holds them under
// the trimmed field name when it has that key, else under "cents" (keys keep their order). Other fields: the
// trimmed text as typed.
[[nodiscard]] IntakeAdjustment intakeAdjustment(const Proposal& proposal, std::string_view typed);

}  // namespace cadix
