/*
 * Extracts whole cents from a proposal's value text, for money fields only. The text is decoded as
 * JSON, unwrapped once if it is a string holding an object, and the number found is converted only
 * when nothing is lost.
 */
#include "hub/models/proposal_money.h"

#include <cmath>
#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::Json;

// The JSON value of `text`; none when it is blank or no JSON.
std::optional<Json> tryDecode(std::string_view text) {
  if (tessarel::trimText(text).empty()) return std::nullopt;
  return tessarel::parseJsonOrNone(text);
}

std::optional<std::int64_t> wholeCents(const Json* value) {
  if (!value) return std::nullopt;
  if (value->is_number_integer()) {
    // A larger unsigned value would not fit the signed result and would come out as a different
    // number.
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > INT64_MAX) return std::nullopt;
    return value->get<std::int64_t>();
  }
  if (value->is_number_float()) {
    const double number = value->get<double>();
    // 12500.0 passes as 12500 and 125.5 is refused; the size limit keeps the cast defined.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (value->is_string()) return tessarel::parseDecimalInt(tessarel::trimText(value->get_ref<const std::string&>()));
  return std::nullopt;
}

}  // namespace

bool isProposalMoneyField(std::string_view field) {
  const std::string_view name = tessarel::trimText(field);
  return name == "cost" || name == "unitPrice";
}

std::optional<std::int64_t> proposedMoneyCents(std::string_view field, std::string_view proposedValue) {
  if (!isProposalMoneyField(field)) return std::nullopt;
  std::optional<Json> value = tryDecode(proposedValue);
  if (!value) return std::nullopt;
  if (value->is_string()) {
    // JSON encoded twice: the literal's content may hold the object.
    const std::string inner = value->get<std::string>();
    // Only an object replaces the literal. The literal "12500" stays a string, and wholeCents
    // parses its digits.
    if (std::optional<Json> decoded = tryDecode(tessarel::trimText(inner)); decoded && decoded->is_object()) {
      value = std::move(decoded);
    }
  }
  if (value->is_object()) {
    const Json* cents = tessarel::findValue(*value, "cents");
    // A "cents" member wins even when unreadable: {"cents": 1.5, "cost": 100} gives none, not 100.
    return wholeCents(cents ? cents : tessarel::findValue(*value, tessarel::trimText(field)));
  }
  return wholeCents(&*value);
}

}  // namespace cadix
