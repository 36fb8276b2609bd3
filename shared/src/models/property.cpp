#include "shared/src/models/property.h"

#include <algorithm>
#include <stdexcept>

#include "shared/src/models/assessment.h"
#include "shared/src/models/event.h"
#include "shared/src/models/policy.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// Integer facts may arrive as text; text that is no integer reads as none. A real number is a type error.
// Integer facts may arrive as text; text that is no integer reads as none. A real number is a type error.
struct IntegerOrTextRule : ScalarRule<std::int64_t, readInt> {
  [[nodiscard]] std::optional<std::int64_t> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    if (value && value->is_string()) return parseDecimalInt(value->get_ref<const std::string&>());
    return readInt(object, key);
  }
};
constexpr IntegerOrTextRule integerOrText{};

// A number, or decimal text; text that is no number reads as the default room height.
struct RoomHeightRule : ScalarRule<double, readFiniteDouble> {
  [[nodiscard]] std::optional<double> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    if (value && value->is_string()) {
      return parseDecimalDouble(value->get_ref<const std::string&>()).value_or(Property::kDefaultRoomHeight);
    }
    return readFiniteDouble(object, key);
  }
};

// "propertyType" and "roomHeight" are always written (the height as null when unset); the map puts the year
// built, the policy number and the policy type elsewhere than the wire.
constexpr auto kPropertyFields = recordFields(
    kRequiredId, field("name", &Property::name, text), field("address", &Property::address, text),
    field("latitude", &Property::latitude, numberOrLooseText),
    field("longitude", &Property::longitude, numberOrLooseText), field("insurer", &Property::insurer, text),
    field("propertyOwner", &Property::propertyOwner, text), field("description", &Property::description, text),
    field("squareMeter", &Property::squareMeter, numberOrLooseText),
    field("bedrooms", &Property::bedrooms, integerOrText), field("bathrooms", &Property::bathrooms, integerOrText),
    field("constructionType", &Property::constructionType, text), field("roofType", &Property::roofType, text),
    field("policy", &Property::policy, record<Policy>),
    field("propertyType", &Property::propertyType, wireValue<PropertyType>),
    field("roomHeight", &Property::roomHeight, RoomHeightRule{}, {.write = Write::always}),
    field("country", &Property::country, text),
    field("yearBuilt", &Property::yearBuilt, integerOrText, {.mapAfter = "propertyType"}),
    field("policyNumber", &Property::policyNumber, text, {.mapAfter = "documents"}),
    field("policyType", &Property::policyType, text, {.mapAfter = "policyNumber"}),
    field("images", &Property::images, recordList<S3Object>),
    field("assessments", &Property::assessments, recordList<Assessment>),
    field("documents", &Property::documents, recordList<S3Object>),
    field("events", &Property::events, recordList<Event>),
    field("userRoles", &Property::userRoles, recordList<UserRole>), kDateFields);

}  // namespace

Property Property::fromJson(const Json& object) {
  Property property;
  readFields<kPropertyFields>(property, expectObject(object, "Property"));
  return property;
}

Json Property::toJson() const { return writeFields<kPropertyFields>(*this); }

FieldMap Property::toMap() const { return mapFields<kPropertyFields>(*this); }

std::vector<std::shared_ptr<User>> Property::adminUsers() const {
  std::vector<std::shared_ptr<User>> users;
  for (const auto& member : userRoles) {
    if (member && (member->role == Role::owner || member->role == Role::admin)) users.push_back(member->user);
  }
  return users;
}

bool Property::isAdmin(const User& user) const {
  for (const auto& admin : adminUsers()) {
    if (admin && admin->id == user.id) return true;
  }
  return false;
}

Property::Property(Property&&) noexcept = default;
Property::~Property() = default;

}  // namespace tessarel
