#include "shared/src/models/event_type.h"

#include <array>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, EventType::kCount> kWireValues{"PROPERTY", "VEHICLE", "PERSONAL", "COMMERCIAL",
                                                                      "TRAVEL",   "HEALTH",  "LIFE",     "OTHER"};
constexpr std::array<std::string_view, EventType::kCount> kNames{"property", "vehicle", "personal", "commercial",
                                                                 "travel",   "health",  "life",     "other"};
constexpr std::array<std::string_view, EventType::kCount> kDescriptions{
    "Damage to residential or commercial property including buildings, contents, and structures",
    "Damage to cars, motorcycles, trucks, or other motor vehicles",
    "Loss or damage to personal belongings like electronics, jewelry, or clothing",
    "Business-related insurance claims including liability, property, and equipment",
    "Travel-related incidents including cancellations, medical emergencies, or lost luggage",
    "Medical expenses and health-related insurance claims",
    "Life insurance claims and beneficiary payouts",
    "Other types of insurance claims not covered by the main categories",
};

// The words claimants and the backend use for each kind, in the order they are tried, with their kinds.
constexpr std::array<std::string_view, 15> kWords{"PROPERTY", "HOME",   "HOUSE",    "VEHICLE",    "CAR",
                                                  "AUTO",     "MOTOR",  "PERSONAL", "BELONGINGS", "COMMERCIAL",
                                                  "BUSINESS", "TRAVEL", "HEALTH",   "MEDICAL",    "LIFE"};
constexpr std::array<EventType::Value, 15> kWordKinds{
    EventType::property,   EventType::property, EventType::property, EventType::vehicle,  EventType::vehicle,
    EventType::vehicle,    EventType::vehicle,  EventType::personal, EventType::personal, EventType::commercial,
    EventType::commercial, EventType::travel,   EventType::health,   EventType::health,   EventType::life};

}  // namespace

EventType EventType::fromString(std::optional<std::string_view> text) {
  if (!text) return property;
  const auto index = matchUpperCase(*text, kWords);
  return index ? kWordKinds[*index] : other;
}

std::string_view EventType::toJson() const { return kWireValues[value_]; }

std::string EventType::toString() const { return memberText("EventType", kNames[value_]); }

std::string_view EventType::description() const { return kDescriptions[value_]; }

void to_json(Json& json, EventType value) { json = value.toJson(); }

}  // namespace tessarel
