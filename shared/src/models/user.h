#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/base_model.h"
#include "shared/src/models/user_type.h"

namespace tessarel {

class Activity;
class Assessment;
class AssessmentFile;
class Policy;
class S3Object;
class Usage;
class UserRole;

// A person or a company account (a company is a user whose type is company). Nested records are held by
// pointer: a role of this user may hold this user again, and copies share them.
class User : public BaseModel {
 public:
  // The move and the destruction are compiled once, with the record, rather than in each file that holds one.
  User(const User&) = default;
  User(User&&) noexcept;
  User& operator=(const User&) = default;
  User& operator=(User&&) noexcept = default;
  ~User() override;
  User() = default;
  explicit User(std::optional<std::string> id, std::optional<std::string> email = {},
                std::optional<std::string> firstName = {}, std::optional<std::string> lastName = {},
                UserType userType = UserType::contractor);

  // "id" must be text; texts take text, rates any JSON number (text is a type error), lists arrays of objects,
  // "userType" any text (unknown gives contractor). Throws JsonTypeError or DateFormatError and makes no user.
  [[nodiscard]] static User fromJson(const Json& object);
  // "id", the set scalar fields, "userType" always, the non-empty lists, then the dates. A user met again while
  // it is being written (through its roles) is written as {"id": ...}.
  [[nodiscard]] Json toJson() const override;
  // Every field but "records", set or not, with the live values.
  [[nodiscard]] FieldMap toMap() const override;
  // The base update, then each present key in the record's merge order; null clears a text or rate, empties a
  // list and leaves the avatar. "records" is never merged. Stops at the first failing value.
  void updateFromJson(const Json& object) override;

  // First and last name joined by a blank and trimmed; none when both are none.
  [[nodiscard]] std::optional<std::string> name() const;
  // The roles of userRoles on a company, in order.
  [[nodiscard]] std::vector<std::shared_ptr<UserRole>> entities() const;

  std::optional<std::string> cognitoId;
  std::optional<std::string> email;
  std::optional<std::string> firstName;
  std::optional<std::string> lastName;
  std::shared_ptr<S3Object> avatar;
  std::optional<std::string> telephone;
  std::optional<std::string> address;
  std::optional<std::string> description;
  UserType userType = UserType::contractor;
  std::vector<std::shared_ptr<UserRole>> userRoles;
  std::vector<std::shared_ptr<UserRole>> entityRoles;
  std::vector<std::shared_ptr<Usage>> usages;
  std::vector<std::shared_ptr<Policy>> policies;
  std::vector<std::shared_ptr<Activity>> activities;
  std::optional<std::string> tutorialCompleted;
  std::optional<std::string> legalName;
  std::optional<std::string> industry;
  std::optional<std::string> companySize;
  std::optional<std::string> website;
  std::optional<double> labourRate;
  std::optional<double> marginRate;
  std::optional<double> materialRate;
  std::optional<double> taxRate;  // a fraction: 0.15 is 15 %
  std::optional<std::string> taxName;
  std::optional<std::string> taxNumber;
  std::optional<std::string> currencySymbol;
  std::optional<std::string> currency;
  std::optional<std::string> country;
  std::optional<std::string> postCode;
  std::optional<std::vector<std::string>> allowedEmailDomains;
  std::vector<std::shared_ptr<AssessmentFile>> records;
};

}  // namespace tessarel
