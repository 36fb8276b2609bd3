/*
 * Reads project variations and their lines from JSON through two constexpr field tables, then
 * derives the register's texts, tones and totals from the result. A table row ties a JSON key to a
 * member and to the rule that reads it, so fromJson only has to name its table. Status is
 * upper-cased during that read, and the exact comparisons in statusLabel and the header's
 * predicates count on it. The open-revenue sum selects by one of those predicates and feeds the
 * chip text.
 */
#include "hub/models/project_variation.h"

#include <utility>

#include "hub/models/cadix_finance_approval.h"
#include "hub/models/cadix_finance_fields.h"
#include "hub/models/cadix_finance_json.h"
#include "shared/src/models/money.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::field;
using tessarel::Json;
using tessarel::recordFields;

std::string titleOf(const Json* value) {
  if (!value || !value->is_string()) return "Variation";
  return std::string(tessarel::trimText(value->get_ref<const std::string&>()));
}

std::string statusOf(const Json* value) {
  if (!value || !value->is_string()) return "PENDING";
  std::string status = value->get<std::string>();
  // Only a to z are shifted, with no locale involved. Blanks stay, so " approved" becomes "
  // APPROVED" and equals no known status.
  for (char& c : status) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return status;
}

std::string lineItemNameOf(const Json* value) {
  if (!value || !value->is_object()) return {};
  const Json* name = tessarel::findValue(*value, "name");
  return name && name->is_string() ? name->get<std::string>() : std::string();
}

constexpr auto kLineFields = recordFields(
    field("id", &ProjectVariationLine::id, financeStrictTextField),
    field("costType", &ProjectVariationLine::costType, financeStrictTextField),
    field("description", &ProjectVariationLine::description, financeStrictTextField),
    field("costDelta", &ProjectVariationLine::costDelta, financeWholeNumberField),
    field("revenueDelta", &ProjectVariationLine::revenueDelta, financeWholeNumberField),
    field("lineItem", &ProjectVariationLine::lineItemName, FinanceValueRule<std::string, &lineItemNameOf>{}));

// titleOf and statusOf fall back to the same texts as the member initialisers in the header, so a
// default-built variation and one read without these keys agree; change both together.
constexpr auto kVariationFields =
    recordFields(field("id", &ProjectVariation::id, financeStrictTextField),
                 field("title", &ProjectVariation::title, FinanceValueRule<std::string, &titleOf>{}),
                 field("status", &ProjectVariation::status, FinanceValueRule<std::string, &statusOf>{}),
                 field("costDelta", &ProjectVariation::costDelta, financeWholeNumberField),
                 field("revenueDelta", &ProjectVariation::revenueDelta, financeWholeNumberField),
                 field("currency", &ProjectVariation::currency, financeStrictTextField),
                 field("lines", &ProjectVariation::lines, financeObjectsField<ProjectVariationLine>),
                 field("approvedAt", &ProjectVariation::approvedAt, financeDateField));

}  // namespace

ProjectVariationLine ProjectVariationLine::fromJson(const Json& json) {
  return financeRecordOf<kLineFields, ProjectVariationLine>(json);
}

std::string ProjectVariationLine::primaryText() const {
  if (!description.empty()) return description;
  if (!lineItemName.empty()) return lineItemName;
  return "Variation line";
}

std::string ProjectVariationLine::detailText() const {
  std::string text = costType;
  // The line item's name appears here only when a description holds the primary text; without one,
  // primaryText() already shows the name. "LABOUR", "Extra wall" and "Framing" give "LABOUR ·
  // Framing", and with no description just "LABOUR".
  if (!lineItemName.empty() && !description.empty()) text += (text.empty() ? "" : " \u00b7 ") + lineItemName;
  return text;
}

ProjectVariation ProjectVariation::fromJson(const Json& json) {
  return financeRecordOf<kVariationFields, ProjectVariation>(json);
}

std::vector<ProjectVariation> ProjectVariation::listFromJson(const std::optional<Json>& body) {
  return body ? financeObjects<ProjectVariation>(&*body) : std::vector<ProjectVariation>{};
}

std::string ProjectVariation::statusLabel() const {
  for (const char* known : {"APPROVED", "SUBMITTED", "REJECTED", "CANCELLED"}) {
    if (status == known) return status;
  }
  // For display only: a status such as "DRAFT" is labelled PENDING, yet isDecidable() tests the
  // status itself and leaves it out of the open revenue.
  return "PENDING";
}

std::optional<std::string> ProjectVariation::currencyOr(std::optional<std::string> fallback) const {
  const std::string_view own = tessarel::trimText(currency);
  if (!own.empty()) return std::string(own);
  if (fallback && !fallback->empty()) return fallback;
  return std::nullopt;
}

VariationDeltaTone variationDeltaTone(std::int64_t cents, bool costSide) {
  // Zero goes first, since cents > 0 is false for it and the test below would colour a zero cost
  // good and a zero revenue error. For 500 on the cost side true == true gives error; for 500 of
  // revenue true == false gives good.
  if (cents == 0) return VariationDeltaTone::muted;
  return (cents > 0) == costSide ? VariationDeltaTone::error : VariationDeltaTone::good;
}

std::string variationDeltaText(std::int64_t cents, const std::optional<std::string>& currency, bool zeroDash) {
  if (cents == 0 && zeroDash) return "\u2014";
  const std::optional<std::string_view> code = currency ? std::optional<std::string_view>(*currency) : std::nullopt;
  const std::string amount = tessarel::Money::format(cents, code);
  return cents > 0 ? "+" + amount : amount;
}

std::int64_t variationOpenRevenue(const std::vector<ProjectVariation>& variations) {
  std::int64_t open = 0;
  for (const ProjectVariation& variation : variations) {
    if (variation.isDecidable()) open += variation.revenueDelta;
  }
  return open;
}

std::string variationRegisterChipText(const std::vector<ProjectVariation>& variations,
                                      const std::optional<std::string>& currency) {
  std::string text = std::to_string(variations.size()) + " VARIATIONS";
  const std::int64_t open = variationOpenRevenue(variations);
  // Gains and losses can cancel out: open variations of 500 and -500 sum to zero, and the chip
  // then shows the count alone.
  if (open == 0) return text;
  const std::optional<std::string_view> code = currency ? std::optional<std::string_view>(*currency) : std::nullopt;
  return text + " \u00b7 " + tessarel::Money::format(open, code) + " OPEN REVENUE";
}

std::optional<std::string> variationAuditActorName(const CadixFinanceAuditEvent& event) {
  if (!event.actor) return std::nullopt;
  if (event.actor->user) {
    std::optional<std::string> name = event.actor->user->displayName();
    // Trimming only tests for blankness; the name is returned as it stands. A blank name falls
    // through to the role rather than ending the search.
    if (name && !tessarel::trimText(*name).empty()) return name;
  }
  const std::optional<std::string>& role = event.actor->role;
  if (role && !tessarel::trimText(*role).empty()) return role;
  return std::nullopt;
}

}  // namespace cadix
