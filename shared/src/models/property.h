#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/base_model.h"
#include "shared/src/models/property_type.h"
#include "shared/src/models/role.h"

namespace tessarel {

class Assessment;
class Event;
class Policy;
class S3Object;
class User;
class UserRole;

// An insured building: where it is, its facts, its policy, photos, documents, assessments, claims and members.
class Property : public BaseModel {
 public:
  // The move and the destruction are compiled once, with the record, rather than in each file that holds one.
  Property(const Property&) = default;
  Property(Property&&) noexcept;
  Property& operator=(const Property&) = default;
  Property& operator=(Property&&) noexcept = default;
  ~Property() override;
  // The room height taken when "roomHeight" holds text that is no number, in metres.
  static constexpr double kDefaultRoomHeight = 2.4;

  Property() = default;
  explicit Property(std::optional<std::string> id) : BaseModel(std::move(id)) {}

  // "id" must be text. The real keys take a real or decimal text (no number gives none, or 2.4 for
  // "roomHeight"); the integer keys an integer or integer text. Throws JsonTypeError, DateFormatError or a nested
  // reader's error and makes no property.
  [[nodiscard]] static Property fromJson(const Json& object);
  // "propertyType" always and "roomHeight" always (null when unset); other fields when set, lists when not empty.
  // A property met again while it is being written is written as {"id": ...}.
  [[nodiscard]] Json toJson() const override;
  [[nodiscard]] FieldMap toMap() const override;

  // The users of the roles whose role is owner or admin, in list order, whatever their status; a role without a
  // user gives a null entry.
  [[nodiscard]] std::vector<std::shared_ptr<User>> adminUsers() const;
  // Some admin user has the id of `user`.
  [[nodiscard]] bool isAdmin(const User& user) const;

  std::optional<std::string> name;
  std::optional<std::string> address;
  std::optional<double> latitude;
  std::optional<double> longitude;
  std::optional<std::string> insurer;
  std::optional<double> roomHeight;  // metres
  std::optional<std::int64_t> yearBuilt;
  PropertyType propertyType = PropertyType::residential;
  std::optional<std::string> country;
  std::optional<std::string> policyNumber;
  std::optional<std::string> policyType;
  std::optional<std::string> propertyOwner;
  std::optional<std::string> description;
  std::optional<double> squareMeter;
  std::optional<std::int64_t> bedrooms;
  std::optional<std::int64_t> bathrooms;
  std::optional<std::string> constructionType;
  std::optional<std::string> roofType;
  std::shared_ptr<Policy> policy;
  std::vector<std::shared_ptr<S3Object>> images;
  std::vector<std::shared_ptr<Assessment>> assessments;
  std::vector<std::shared_ptr<Event>> events;
  std::vector<std::shared_ptr<UserRole>> userRoles;
  std::vector<std::shared_ptr<S3Object>> documents;
};

}  // namespace tessarel
