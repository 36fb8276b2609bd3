#include "shared/src/models/property_type.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

using enum PropertyType::Value;

constexpr auto kMembers = wireTable<PropertyType>("PropertyType",
                                                  {
                                                      {residential, "RESIDENTIAL", "residential"},
                                                      {commercial, "COMMERCIAL", "commercial"},
                                                      {industrial, "INDUSTRIAL", "industrial"},
                                                  },
                                                  {.fallback = residential});

}  // namespace

PropertyType PropertyType::fromString(std::optional<std::string_view> text) { return kMembers.parse(text); }

std::span<const PropertyType> PropertyType::values() { return kMembers.values(); }

std::string_view PropertyType::toJson() const { return kMembers[*this].wire; }

std::string PropertyType::toString() const { return kMembers.memberText(*this); }

void to_json(Json& json, PropertyType value) { json = value.toJson(); }

}  // namespace tessarel
