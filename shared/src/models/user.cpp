/*
 * Carries a user between JSON, the field map and memory, with one field table behind reading,
 * writing, mapping and merging. A field missing from the table takes part in none of these, and
 * its options there make the exceptions. The display name and the entity roles are worked out from
 * the current fields on each call, so they follow a merge without further steps.
 */
#include "shared/src/models/user.h"

#include "shared/src/models/activity.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/policy.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/usage.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

namespace {

// "records" is written but neither mapped nor merged. A merge keeps the avatar for null and takes its keys in
// the order the account screens send them.
constexpr auto kUserFields = recordFields(
    kRequiredId, field("cognitoId", &User::cognitoId, text), field("email", &User::email, text),
    field("firstName", &User::firstName, text), field("lastName", &User::lastName, text),
    field("avatar", &User::avatar, record<S3Object>, {.merge = Merge::whenNotNull}),
    field("telephone", &User::telephone, text, {.mergeAfter = "lastName"}), field("address", &User::address, text),
    field("description", &User::description, text), field("legalName", &User::legalName, text),
    field("industry", &User::industry, text), field("companySize", &User::companySize, text),
    field("website", &User::website, text), field("labourRate", &User::labourRate, number),
    field("marginRate", &User::marginRate, number), field("materialRate", &User::materialRate, number),
    field("taxRate", &User::taxRate, number), field("taxName", &User::taxName, text),
    field("taxNumber", &User::taxNumber, text), field("currencySymbol", &User::currencySymbol, text),
    field("currency", &User::currency, text), field("country", &User::country, text),
    field("postCode", &User::postCode, text),
    field("userType", &User::userType, wireValue<UserType>, {.mergeAfter = "email"}),
    field("userRoles", &User::userRoles, recordList<UserRole>, {.mergeAfter = "avatar"}),
    field("entityRoles", &User::entityRoles, recordList<UserRole>), field("usages", &User::usages, recordList<Usage>),
    field("activities", &User::activities, recordList<Activity>),
    field("policies", &User::policies, recordList<Policy>), field("tutorialCompleted", &User::tutorialCompleted, text),
    field("allowedEmailDomains", &User::allowedEmailDomains, textList),
    field("records", &User::records, recordList<AssessmentFile>, {.map = InMap::never, .merge = Merge::never}),
    kDateFields);

}  // namespace

// The parameters share the members' names. In the initializer list the name outside the
// parentheses is the member and the one inside is the parameter; in a constructor body the plain
// name would mean the parameter, already moved from. Fields not listed keep their defaults.
User::User(std::optional<std::string> id, std::optional<std::string> email, std::optional<std::string> firstName,
           std::optional<std::string> lastName, UserType userType)
    : BaseModel(std::move(id)),
      email(std::move(email)),
      firstName(std::move(firstName)),
      lastName(std::move(lastName)),
      userType(userType) {}

User User::fromJson(const Json& object) {
  User user;
  // Fills a local user, so an error thrown on the way leaves the caller without a partial one.
  readFields<kUserFields>(user, expectObject(object, "User"));
  return user;
}

Json User::toJson() const { return writeFields<kUserFields>(*this); }

FieldMap User::toMap() const { return mapFields<kUserFields>(*this); }

// Changes this user in place, the base class's part first and then the fields of the table under
// their merge rules. "records" is marked Merge::never, so the table's merge leaves the loaded
// files alone.
void User::updateFromJson(const Json& object) {
  BaseModel::updateFromJson(object);
  mergeFields<kUserFields>(*this, object);
}

std::optional<std::string> User::name() const {
  // None only when both names are unset. Two empty names give the empty text instead, since " "
  // trims to "".
  if (!firstName && !lastName) return std::nullopt;
  const std::string joined = firstName.value_or("") + " " + lastName.value_or("");
  // The trim removes the joining space when one name is missing: "Ana" without a last name gives
  // "Ana " and then "Ana". The result is copied into a string because the trimmed text may refer
  // to joined, which ends with this call.
  return std::string(trimText(joined));
}

std::vector<std::shared_ptr<UserRole>> User::entities() const {
  std::vector<std::shared_ptr<UserRole>> list;
  // Looks at userRoles, not at entityRoles, and keeps their order. The list is new, but its
  // pointers share the roles with the user, so a change made through one shows in both.
  for (const auto& role : userRoles) {
    if (role && role->userRoleType == UserRoleType::entity) list.push_back(role);
  }
  return list;
}

// Defined below the includes that supply the complete types of the records a user holds.
User::User(User&&) noexcept = default;
User::~User() = default;

}  // namespace tessarel
