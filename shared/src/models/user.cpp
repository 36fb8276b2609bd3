#include "shared/src/models/user.h"

#include "platform/http/url_encoding.h"
#include "platform/state/state_error.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/activity.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/default_configs.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/plain_http_request.h"
#include "shared/src/models/policy.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_rest.h"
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

constexpr std::string_view kInvitePath = "/go-api/user-roles/invite";

// Each of the tax and currency fields the user lacks, from the defaults.
void completeTaxSettings(User& user, const DefaultConfigs& defaults) {
  if (!user.taxRate) user.taxRate = defaults.taxRate;
  if (!user.taxName) user.taxName = defaults.taxName;
  if (!user.currency) user.currency = defaults.currency;
  if (!user.currencySymbol) user.currencySymbol = defaults.currencySymbol;
}

platform::Future<std::optional<User>> fetchByEmail(std::string email, std::shared_ptr<HttpClientWrapper> passed) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = DefaultConfigs::sharedHttpClient(passed);
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  std::optional<HttpResponse> response;
  std::exception_ptr failure;
  try {
    platform::Future<HttpResponse> getting = client->get(
        recordRestUrl("/go-api/users/by-email?email=" + platform::encodeQueryValue(email)), "getUserByEmail");
    response.emplace(co_await getting);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    if (isNotFoundError(failure)) co_return std::nullopt;
    std::rethrow_exception(failure);
  }
  User user = User::fromJson(replyObject(*response, "User"));
  if (user.country && (!user.taxRate || !user.taxName)) {
    platform::Future<std::optional<DefaultConfigs>> completing = DefaultConfigs::getByCountry(*user.country, passed);
    const std::optional<DefaultConfigs> defaults = co_await completing;
    if (defaults) completeTaxSettings(user, *defaults);
  }
  co_return user;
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
  const std::string joined = firstName.value_or("") + " " + lastName.value_or("");
  return std::string(trimText(joined));
}

platform::Future<User> User::create(Json body, std::shared_ptr<HttpClientWrapper> httpClient) {
  logInfo("Creating user profile");
  if (!findValue(body, "userType")) body["userType"] = UserType(UserType::contractor).toJson();
  platform::Future<HttpResponse> posting = httpClient->post(recordRestUrl("/go-api/users"), body, "createUser");
  const HttpResponse response = co_await posting;
  co_return User::fromJson(replyObject(response, "User"));
}

platform::Future<std::optional<User>> User::getByEmail(std::string email,
                                                       std::shared_ptr<HttpClientWrapper> httpClient) {
  return fetchByEmail(std::move(email), std::move(httpClient));
}

platform::Future<Json> User::update(Json setInput, Json removeInput, bool updateCurrent) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Json body = setInput.is_object() ? setInput : Json::object();
  if (removeInput.is_object() && !removeInput.empty()) {
    Json keys = Json::array();
    for (const auto& entry : removeInput.items()) keys.push_back(entry.key());
    body["remove"] = std::move(keys);
  }
  platform::Future<HttpResponse> patching =
      client->patch(recordRestUrl("/go-api/users/" + platform::encodePathSegment(id.value_or(""))), body, "updateUser");
  const HttpResponse response = co_await patching;
  Json reply = replyObject(response, "User");
  if (updateCurrent) updateFromJson(reply);
  co_return reply;
}

platform::Future<void> User::addUser(User user) {
  for (const auto& role : userRoles) {
    if (role && role->user && role->user->id == user.id) co_return;
  }
  if (user.id == id) throw platform::StateError("This user already has access to this entity");
  const std::string inviteeEmail = user.email.value_or("");
  const std::string entityId = id.value_or("");
  std::exception_ptr failure;
  try {
    const Json body{{"entityId", jsonOrNull(id)}, {"targetEmail", jsonOrNull(user.email)}, {"role", "USER"}};
    platform::Future<platform::HttpRawResponse> sending =
        sendPlainHttpRequestAsSignedInUser("POST", recordRestUrl(kInvitePath), body.dump());
    const platform::HttpRawResponse response = co_await sending;
    if (response.statusCode < 200 || response.statusCode > 299) {
      const std::string status = std::to_string(response.statusCode);
      logError("addUser: HTTP " + status + " — " + response.body);
      CentralizedErrorHandler::instance().handleApiError(
          kInvitePath, std::make_exception_ptr(std::runtime_error("HTTP " + status + ": " + response.body)),
          response.statusCode, response.body);
      throw std::runtime_error("Failed to invite user: HTTP " + status);
    }
    if (auto role = readReturnedRole(response, "addUser")) {
      role->user = std::make_shared<User>(std::move(user));
      userRoles.push_back(std::move(role));
    }
    logInfo("addUser: invited " + inviteeEmail + " to entity " + entityId);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return;
  logError("addUser: error inviting " + inviteeEmail + ": " + describeException(failure).text);
  CentralizedErrorHandler::instance().handleApiError(kInvitePath, failure);
  std::rethrow_exception(failure);
}

platform::Future<std::shared_ptr<Activity>> User::createActivity(Json body) {
  std::exception_ptr failure;
  try {
    platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
    const std::shared_ptr<HttpClientWrapper> client = co_await reading;
    platform::Future<HttpResponse> posting =
        client->post(recordRestUrl("/go-api/account/activities"), body, "createActivity");
    const HttpResponse response = co_await posting;
    auto activity = std::make_shared<Activity>(Activity::fromJson(replyObject(response, "Activity")));
    activities.push_back(activity);
    co_return activity;
  } catch (...) {
    failure = std::current_exception();
  }
  logError("[User.createActivity] FAILED to create activity: " + describeException(failure).text);
  std::rethrow_exception(failure);
}

platform::Future<std::vector<std::shared_ptr<Assessment>>> User::getAssessments(std::int64_t first,
                                                                                std::int64_t offset) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Json body{{"first", first}, {"offset", offset}};
  putIfSet(body, "userEmail", email);
  body["excludeProjectManagement"] = true;
  platform::Future<HttpResponse> posting = client->post(recordRestUrl("/go-api/assessments"), body, "getAssessments");
  const HttpResponse response = co_await posting;
  std::vector<std::shared_ptr<Assessment>> assessments;
  for (const Json& element : replyArray(response, "assessments")) {
    assessments.push_back(std::make_shared<Assessment>(Assessment::fromJson(expectObject(element, "assessments"))));
  }
  co_return assessments;
}

std::vector<std::shared_ptr<UserRole>> User::entities() const {
  std::vector<std::shared_ptr<UserRole>> list;
  for (const auto& role : userRoles) {
    if (role && role->userRoleType == UserRoleType::entity) list.push_back(role);
  }
  return list;
}

}  // namespace tessarel
