/*
 * Maps the kinds of property to and from their wire text through a single table built at compile
 * time. Parsing, listing, writing and the debug text all look in that table, so a new member needs
 * an enum value and a row here.
 */
#include "shared/src/models/property_type.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// The lambda keeps the using enum out of the surrounding namespace, where the bare member names
// could clash.
constexpr auto kPropertyTypeMembers = [] {
  using enum PropertyType::Value;
  return wireTable<PropertyType>("PropertyType",
                                 {
                                     {residential, "RESIDENTIAL", "residential"},
                                     {commercial, "COMMERCIAL", "commercial"},
                                     {industrial, "INDUSTRIAL", "industrial"},
                                 },
                                 {.fallback = residential});
}();

}  // namespace

// "Commercial" gives commercial, while "FARM" matches no row and gives the residential fallback.
PropertyType PropertyType::fromString(std::optional<std::string_view> text) { return kPropertyTypeMembers.parse(text); }

std::span<const PropertyType> PropertyType::values() { return kPropertyTypeMembers.values(); }

std::string_view PropertyType::toJson() const { return kPropertyTypeMembers[*this].wire; }

std::string PropertyType::toString() const { return kPropertyTypeMembers.memberText(*this); }

void to_json(Json& json, PropertyType value) { json = value.toJson(); }

}  // namespace tessarel
