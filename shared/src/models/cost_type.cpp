/*
 * Converts cost categories to and from their wire texts and gives their display labels, all from
 * one table. Reading comes in two forms: maybeFromJson reports a mismatch as none, and fromJson
 * builds on it and throws instead.
 */
#include "shared/src/models/cost_type.h"

#include "platform/json/format_error.h"
#include "platform/json/json_bounds.h"
#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// Has no fallback, so an unknown text stays a mismatch. With these options " LABOUR " matches
// after trimming, but "labour" does not, as case counts.
constexpr auto kCostTypeMembers = [] {
  using enum CostType::Value;
  return wireTable<CostType>("CostType",
                             {
                                 {labour, "LABOUR", "labour", "Labour"},
                                 {materials, "MATERIALS", "materials", "Materials"},
                                 {subcontract, "SUBCONTRACT", "subcontract", "Subcontract"},
                                 {plant, "PLANT", "plant", "Plant"},
                                 {overhead, "OVERHEAD", "overhead", "Overhead"},
                             },
                             {.ignoreCase = false, .trimmed = true});
}();

}  // namespace

std::optional<CostType> CostType::maybeFromJson(const Json& value) {
  // No text form of a number, list or map can equal a wire value, so only texts are compared.
  if (!value.is_string()) return std::nullopt;
  // Borrowing the string by reference avoids a copy and is valid only for a JSON string, so the
  // type check must come first.
  return kCostTypeMembers.find(value.get_ref<const std::string&>());
}

CostType CostType::fromJson(const Json& value) {
  if (auto member = maybeFromJson(value)) return *member;
  // The message quotes the offending value, null and non-text values included, since these reach
  // this line as mismatches too.
  throw FormatError("Unsupported cost type: " + excerptOfValue(value));
}

std::span<const CostType> CostType::values() { return kCostTypeMembers.values(); }

std::string_view CostType::value() const { return kCostTypeMembers[*this].wire; }

std::string_view CostType::label() const { return kCostTypeMembers[*this].label; }

std::string CostType::toString() const { return kCostTypeMembers.memberText(*this); }

void to_json(Json& json, CostType value) { json = value.value(); }

}  // namespace tessarel
