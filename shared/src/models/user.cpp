#include "shared/src/models/user.h"

#include "shared/src/models/activity.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/policy.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/usage.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

using TextList = std::optional<std::vector<std::string>>;

// Calls visit(key, field) for the scalar fields before the avatar, in wire order.
template <class Self, class Visit>
void visitLeadingFields(Self& self, Visit&& visit) {
  visit("cognitoId", self.cognitoId);
  visit("email", self.email);
  visit("firstName", self.firstName);
  visit("lastName", self.lastName);
}

// Calls visit(key, field) for the scalar fields after the avatar, in wire order.
template <class Self, class Visit>
void visitTrailingFields(Self& self, Visit&& visit) {
  visit("telephone", self.telephone);
  visit("address", self.address);
  visit("description", self.description);
  visit("legalName", self.legalName);
  visit("industry", self.industry);
  visit("companySize", self.companySize);
  visit("website", self.website);
  visit("labourRate", self.labourRate);
  visit("marginRate", self.marginRate);
  visit("materialRate", self.materialRate);
  visit("taxRate", self.taxRate);
  visit("taxName", self.taxName);
  visit("taxNumber", self.taxNumber);
  visit("currencySymbol", self.currencySymbol);
  visit("currency", self.currency);
  visit("country", self.country);
  visit("postCode", self.postCode);
}

TextList readTextList(const Json& object, std::string_view key) {
  const Json* array = readArray(object, key);
  if (!array) return std::nullopt;
  std::vector<std::string> list;
  list.reserve(array->size());
  for (const Json& element : *array) {
    if (!element.is_string()) throw JsonTypeError(std::string(key), "text", jsonTypeName(element));
    list.push_back(element.get_ref<const std::string&>());
  }
  return list;
}

}  // namespace

User::User(std::optional<std::string> id, std::optional<std::string> email, std::optional<std::string> firstName,
           std::optional<std::string> lastName, UserType userType)
    : BaseModel(std::move(id)),
      email(std::move(email)),
      firstName(std::move(firstName)),
      lastName(std::move(lastName)),
      userType(userType) {}

User User::fromJson(const Json& object) {
  expectObject(object, "User");
  User user(requireString(object, "id"));
  const auto read = [&object](const char* key, auto& field) { readField(object, key, field); };
  visitLeadingFields(user, read);
  user.avatar = readRecord<S3Object>(object, "avatar");
  visitTrailingFields(user, read);
  user.userType = UserType::fromString(readString(object, "userType"));
  user.userRoles = readRecordList<UserRole>(object, "userRoles");
  user.entityRoles = readRecordList<UserRole>(object, "entityRoles");
  user.usages = readRecordList<Usage>(object, "usages");
  user.policies = readRecordList<Policy>(object, "policies");
  user.activities = readRecordList<Activity>(object, "activities");
  user.tutorialCompleted = readString(object, "tutorialCompleted");
  user.allowedEmailDomains = readTextList(object, "allowedEmailDomains");
  user.records = readRecordList<AssessmentFile>(object, "records");
  user.readDates(object);
  return user;
}

Json User::toJson() const {
  const EncodingGuard guard(*this);
  if (guard.isCycle()) return EncodingGuard::idOnly(*this);
  Json object = {{"id", jsonOrNull(id)}};
  const auto write = [&object](const char* key, const auto& field) { writeField(object, key, field); };
  visitLeadingFields(*this, write);
  writeRecord(object, "avatar", avatar);
  visitTrailingFields(*this, write);
  object["userType"] = userType.toJson();
  writeRecordList(object, "userRoles", userRoles);
  writeRecordList(object, "entityRoles", entityRoles);
  writeRecordList(object, "usages", usages);
  writeRecordList(object, "activities", activities);
  writeRecordList(object, "policies", policies);
  putIfSet(object, "tutorialCompleted", tutorialCompleted);
  putIfSet(object, "allowedEmailDomains", allowedEmailDomains);
  writeRecordList(object, "records", records);
  writeDates(object);
  return object;
}

FieldMap User::toMap() const {
  FieldMap map{{"id", fieldValue(id)}};
  const auto put = [&map](const char* key, const auto& field) { map.emplace_back(key, fieldValue(field)); };
  visitLeadingFields(*this, put);
  map.emplace_back("avatar", fieldValue(avatar));
  visitTrailingFields(*this, put);
  map.emplace_back("userType", userType);
  map.emplace_back("userRoles", userRoles);
  map.emplace_back("entityRoles", entityRoles);
  map.emplace_back("usages", usages);
  map.emplace_back("activities", activities);
  map.emplace_back("policies", policies);
  map.emplace_back("tutorialCompleted", fieldValue(tutorialCompleted));
  map.emplace_back("allowedEmailDomains", fieldValue(allowedEmailDomains));
  map.emplace_back("createdAt", fieldValue(createdAt));
  map.emplace_back("updatedAt", fieldValue(updatedAt));
  map.emplace_back("deletedAt", fieldValue(deletedAt));
  return map;
}

void User::updateFromJson(const Json& object) {
  BaseModel::updateFromJson(object);
  const auto merge = [&object](const char* key, auto& field) {
    if (object.contains(key)) readField(object, key, field);
  };
  const auto mergeRoles = [&object](const char* key, std::vector<std::shared_ptr<UserRole>>& list) {
    if (object.contains(key)) list = readRecordList<UserRole>(object, key);
  };
  merge("cognitoId", cognitoId);
  merge("email", email);
  if (object.contains("userType")) userType = UserType::fromString(readString(object, "userType"));
  merge("firstName", firstName);
  merge("lastName", lastName);
  merge("telephone", telephone);
  if (auto value = readRecord<S3Object>(object, "avatar")) avatar = std::move(value);
  mergeRoles("userRoles", userRoles);
  merge("address", address);
  merge("description", description);
  merge("legalName", legalName);
  merge("industry", industry);
  merge("companySize", companySize);
  merge("website", website);
  merge("labourRate", labourRate);
  merge("marginRate", marginRate);
  merge("materialRate", materialRate);
  merge("taxRate", taxRate);
  merge("taxName", taxName);
  merge("taxNumber", taxNumber);
  merge("currencySymbol", currencySymbol);
  merge("currency", currency);
  merge("country", country);
  merge("postCode", postCode);
  mergeRoles("entityRoles", entityRoles);
  if (object.contains("usages")) usages = readRecordList<Usage>(object, "usages");
  if (object.contains("activities")) activities = readRecordList<Activity>(object, "activities");
  if (object.contains("policies")) policies = readRecordList<Policy>(object, "policies");
  merge("tutorialCompleted", tutorialCompleted);
  if (object.contains("allowedEmailDomains")) allowedEmailDomains = readTextList(object, "allowedEmailDomains");
}

std::optional<std::string> User::name() const {
  if (!firstName && !lastName) return std::nullopt;
  return std::string(trimText(firstName.value_or("") + " " + lastName.value_or("")));
}

std::vector<std::shared_ptr<UserRole>> User::entities() const {
  std::vector<std::shared_ptr<UserRole>> list;
  for (const auto& role : userRoles) {
    if (role && role->userRoleType == UserRoleType::entity) list.push_back(role);
  }
  return list;
}

}  // namespace tessarel
