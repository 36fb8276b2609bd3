/*
 * Builds the texts of the intake cards and turns a typed correction into the value to send.
 * Display, note and prefill ask intakeProposedCents whether the value reads as money, while
 * intakeAdjustment goes by the field alone. JSON is decoded into the ordered type so that a
 * changed copy keeps its keys in their received order.
 */
#include "hub/models/proposals/quote_intake_rules.h"

#include <nlohmann/json.hpp>

#include "hub/models/proposal_money.h"
#include "shared/src/models/money.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using OrderedJson = nlohmann::ordered_json;

std::optional<OrderedJson> decodedIntakeValue(std::string_view text) {
  // The false turns off parse exceptions; broken text gives a discarded value instead.
  OrderedJson decoded = OrderedJson::parse(text, nullptr, false);
  if (decoded.is_discarded()) return std::nullopt;
  return decoded;
}

}  // namespace

std::string intakeFieldLabel(std::string_view field) {
  if (field == "quantity") return "Quantity";
  if (field == "cost") return "Cost";
  if (field == "rate") return "Rate";
  return std::string(field);
}

std::string intakeCardTitle(std::string_view projectName, std::string_view field) {
  return std::string(projectName) + " \u2014 " + intakeFieldLabel(field) + " draft";
}

std::optional<std::int64_t> intakeProposedCents(const Proposal& proposal) {
  return proposedMoneyCents(proposal.field, proposal.proposedValue);
}

std::string intakeValueDisplay(const Proposal& proposal, std::string_view currency) {
  if (const std::optional<std::int64_t> cents = intakeProposedCents(proposal)) {
    return tessarel::Money::format(*cents, currency);
  }
  // Comes before decoding, which would fail on blank text and return it unchanged, leaving the
  // card's value empty.
  if (tessarel::isUnicodeBlank(proposal.proposedValue)) return "\u2014";
  const std::optional<OrderedJson> decoded = decodedIntakeValue(proposal.proposedValue);
  if (!decoded) return proposal.proposedValue;
  if (decoded->is_string()) return decoded->get<std::string>();
  // A number keeps the digits it was written with: 12.345 reads 12.345.
  if (decoded->is_number() || decoded->is_boolean()) {
    return std::string(tessarel::trimUnicodeSpace(proposal.proposedValue));
  }
  return proposal.proposedValue;
}

bool intakeNeedsCentsNote(const Proposal& proposal) {
  return isProposalMoneyField(proposal.field) && !intakeProposedCents(proposal);
}

std::string intakeAdjustPrefill(const Proposal& proposal) {
  if (const std::optional<std::int64_t> cents = intakeProposedCents(proposal)) {
    // The sign is set aside because a whole part of 0 cannot carry it: -5 gives "-0.05" and 486
    // gives "4.86".
    const std::int64_t magnitude = *cents < 0 ? -*cents : *cents;
    const std::string hundredths = std::to_string(magnitude % 100);
    return (*cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
           (hundredths.size() == 1 ? "0" + hundredths : hundredths);
  }
  return proposal.proposedValue;
}

IntakeAdjustment intakeAdjustment(const Proposal& proposal, std::string_view typed) {
  const std::string text(tessarel::trimUnicodeSpace(typed));
  if (text.empty()) return {};
  // A money field needs a readable amount from here on, even when its proposed value held none.
  if (!isProposalMoneyField(proposal.field)) return {IntakeAdjustment::Outcome::send, text};
  const std::optional<std::int64_t> cents = tessarel::Money::parseToCents(text);
  if (!cents) return {IntakeAdjustment::Outcome::notAnAmount, ""};
  const std::optional<OrderedJson> decoded = decodedIntakeValue(proposal.proposedValue);
  if (!decoded || !decoded->is_object()) return {IntakeAdjustment::Outcome::send, OrderedJson(*cents).dump()};
  OrderedJson copy = *decoded;
  // Removed first so that the amount ends under one key: with 486 typed for cost,
  // {"cents":450,"cost":450} becomes {"cost":486}, and {"cents":450} becomes {"cents":486}.
  copy.erase("cents");
  const std::string key(tessarel::trimUnicodeSpace(proposal.field));
  if (copy.contains(key)) {
    copy[key] = *cents;
  } else {
    copy["cents"] = *cents;
  }
  return {IntakeAdjustment::Outcome::send, copy.dump()};
}

}  // namespace cadix
