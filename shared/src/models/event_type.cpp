/*
 * One compile-time table ties each kind of claim to its wire value, member name, synonyms and
 * description, and every function here is a lookup in it. Text coming in is matched by the table's
 * parser, and the other functions go from a member back to its texts. A new kind needs both an
 * enumerator and a row.
 */
#include "shared/src/models/event_type.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// The lambda confines the using-declaration, so short names such as "life" and "other" do not
// spill into the namespace.
constexpr auto kEventTypeMembers = [] {
  using enum EventType::Value;
  // Rows follow the enum's declaration order, which values() promises to its callers. Synonyms
  // share one literal, parted by "|".
  return wireTable<EventType>(
      "EventType",
      {
          {property,
           "PROPERTY",
           "property",
           {},
           "HOME|HOUSE",
           "Damage to residential or commercial property including buildings, contents, and structures"},
          {vehicle,
           "VEHICLE",
           "vehicle",
           {},
           "CAR|AUTO|MOTOR",
           "Damage to cars, motorcycles, trucks, or other motor vehicles"},
          {personal,
           "PERSONAL",
           "personal",
           {},
           "BELONGINGS",
           "Loss or damage to personal belongings like electronics, jewelry, or clothing"},
          {commercial,
           "COMMERCIAL",
           "commercial",
           {},
           "BUSINESS",
           "Business-related insurance claims including liability, property, and equipment"},
          {travel,
           "TRAVEL",
           "travel",
           {},
           {},
           "Travel-related incidents including cancellations, medical emergencies, or lost luggage"},
          {health, "HEALTH", "health", {}, "MEDICAL", "Medical expenses and health-related insurance claims"},
          {life, "LIFE", "life", {}, {}, "Life insurance claims and beneficiary payouts"},
          {other, "OTHER", "other", {}, {}, "Other types of insurance claims not covered by the main categories"},
      },
      {.fallback = other});
}();

}  // namespace

// The words claimants and the backend use for a kind are its aliases; only a missing text is property.
EventType EventType::fromString(std::optional<std::string_view> text) {
  // "Car" is lower-cased and meets the synonym CAR, giving vehicle; " car" keeps its space,
  // matches nothing and falls back to other. The table never sees a missing text.
  return text ? kEventTypeMembers.parse(*text) : EventType(property);
}

std::span<const EventType> EventType::values() { return kEventTypeMembers.values(); }

std::string_view EventType::toJson() const { return kEventTypeMembers[*this].wire; }

std::string EventType::toString() const { return kEventTypeMembers.memberText(*this); }

std::string_view EventType::description() const { return kEventTypeMembers[*this].detail; }

// Without this the member's implicit conversion to its enum value could suggest a number; the body
// gets "PROPERTY" instead.
void to_json(Json& json, EventType value) { json = value.toJson(); }

}  // namespace tessarel
