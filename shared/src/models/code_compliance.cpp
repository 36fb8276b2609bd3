/*
 * Reads, writes and prints a building-code requirement along with its status and category
 * enumerations. Each enumeration has one table for parsing and writing, and a single field list
 * drives the record's JSON in both directions as well as its map. The category is held twice, as a
 * typed member and as the received text, and the text outlives reading only when it names no
 * member. Writing depends on that, because the raw text takes the typed category's slot.
 */
#include "shared/src/models/code_compliance.h"

#include <array>
#include <type_traits>

#include "shared/src/models/record_fields.h"
#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// The fallback is required, so a status text unknown to this table never reads as compliant.
constexpr auto kComplianceStatuses =
    wireTable<ComplianceStatus>("ComplianceStatus",
                                {
                                    {ComplianceStatus::compliant, "COMPLIANT", "compliant"},
                                    {ComplianceStatus::nonCompliant, "NON_COMPLIANT", "nonCompliant"},
                                    {ComplianceStatus::required, "REQUIRED", "required"},
                                },
                                {.fallback = ComplianceStatus::required});
constexpr auto kCategories = wireTable<ComplianceCategory>("ComplianceCategory",
                                                           {
                                                               {ComplianceCategory::general, "GENERAL", "general"},
                                                               {ComplianceCategory::specific, "SPECIFIC", "specific"},
                                                           },
                                                           {.fallback = ComplianceCategory::general});
template <class T>
std::string nullOr(const std::optional<T>& value) {
  if (!value) return "null";
  // The branch must be chosen at compile time: std::string has no toString(), so the other branch
  // would not compile for it.
  if constexpr (std::is_same_v<T, std::string>) {
    return *value;
  } else {
    return value->toString();
  }
}

// "id" is answered before the map, so the map leaves it out.
constexpr auto kCodeComplianceFields =
    recordFields(field("id", &CodeCompliance::id, text.orElse(""), {.write = Write::always, .map = InMap::never}),
                 field("code", &CodeCompliance::code, text), field("description", &CodeCompliance::description, text),
                 field("category", &CodeCompliance::category, wireValue<ComplianceCategory>),
                 // Written after the typed category, into its slot.
                 field("category", &CodeCompliance::rawCategory, text, {.map = InMap::never}),
                 field("status", &CodeCompliance::status, wireValue<ComplianceStatus>));

}  // namespace

// No text gives required here, whereas a record without a "status" key keeps its status as none.
ComplianceStatus ComplianceStatus::fromString(std::optional<std::string_view> text) {
  return kComplianceStatuses.parse(text);
}

std::span<const ComplianceStatus> ComplianceStatus::values() { return kComplianceStatuses.values(); }

std::string_view ComplianceStatus::toJson() const { return kComplianceStatuses[*this].wire; }

std::string ComplianceStatus::toString() const { return kComplianceStatuses.memberText(*this); }

// The result alone does not show whether the text was "GENERAL" or unknown, which is why
// CodeCompliance::fromJson asks the table's find instead.
ComplianceCategory ComplianceCategory::fromString(std::optional<std::string_view> text) {
  return kCategories.parse(text);
}

std::span<const ComplianceCategory> ComplianceCategory::values() { return kCategories.values(); }

std::string_view ComplianceCategory::toJson() const { return kCategories[*this].wire; }

std::string ComplianceCategory::toString() const { return kCategories.memberText(*this); }

CodeCompliance CodeCompliance::fromJson(const Json& object) {
  CodeCompliance compliance;
  // Both category fields read the same key. "SPECIFIC" gives specific plus the raw text
  // "SPECIFIC", which the next step drops; "Plumbing" gives the fallback general and keeps
  // "Plumbing".
  readFields<kCodeComplianceFields>(compliance, expectObject(object, "CodeCompliance"));
  // A member's own text is the typed category already.
  if (compliance.rawCategory && kCategories.find(*compliance.rawCategory)) compliance.rawCategory.reset();
  return compliance;
}

// A kept raw text wins over the typed category, so "Plumbing" is written back as "Plumbing", not
// "GENERAL". Code that assigns a new category must also reset rawCategory, or the old text is
// written.
Json CodeCompliance::toJson() const { return writeFields<kCodeComplianceFields>(*this); }

// Carries the typed category only, so a record read with "Plumbing" shows general here.
FieldMap CodeCompliance::toMap() const { return mapFields<kCodeComplianceFields>(*this); }

// Leaves out the id and the raw category text; an unset status ends the text with "status: null)".
std::string CodeCompliance::toString() const {
  return "CodeCompliance(code: " + code + ", description: " + nullOr(description) + ", category: " + nullOr(category) +
         ", status: " + nullOr(status) + ")";
}

}  // namespace tessarel
