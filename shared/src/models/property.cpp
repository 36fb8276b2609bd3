#include "shared/src/models/property.h"

#include <algorithm>
#include <stdexcept>

#include "platform/http/http_transport.h"
#include "platform/http/url_encoding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/event.h"
#include "shared/src/models/plain_http_request.h"
#include "shared/src/models/policy.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_rest.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/json_writer.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// Integer facts may arrive as text; text that is no integer reads as none. A real number is a type error.
std::optional<std::int64_t> readIntegerOrText(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  if (value && value->is_string()) return parseDecimalInt(value->get_ref<const std::string&>());
  return readInt(object, key);
}

std::optional<double> readRoomHeight(const Json& object) {
  const Json* value = findValue(object, "roomHeight");
  if (value && value->is_string()) {
    return parseDecimalDouble(value->get_ref<const std::string&>()).value_or(Property::kDefaultRoomHeight);
  }
  return readDouble(object, "roomHeight");
}

// Throws "Failed to <what>: HTTP <status>: <body>" for an answer outside 2xx.
void requireSuccess(const platform::HttpRawResponse& response, std::string_view what) {
  if (response.statusCode >= 200 && response.statusCode <= 299) return;
  throw std::runtime_error("Failed to " + std::string(what) + ": HTTP " + std::to_string(response.statusCode) + ": " +
                           response.body);
}

bool holdsUser(const std::shared_ptr<UserRole>& role, const User& user) {
  return role && role->user && role->user->id == user.id;
}

std::string memberRoleUrl(const UserRole& role) {
  return recordRestUrl("/go-api/property-user-roles/" + platform::encodePathSegment(role.id.value_or("")));
}

}  // namespace

Property Property::fromJson(const Json& object) {
  expectObject(object, "Property");
  Property property(requireString(object, "id"));
  property.name = readString(object, "name");
  property.address = readString(object, "address");
  // Any JSON number is taken as a real, whether or not it was written with a fraction.
  property.latitude = readNumberOrLooseText(object, "latitude");
  property.longitude = readNumberOrLooseText(object, "longitude");
  property.insurer = readString(object, "insurer");
  property.roomHeight = readRoomHeight(object);
  property.yearBuilt = readIntegerOrText(object, "yearBuilt");
  property.propertyType = PropertyType::fromString(readString(object, "propertyType"));
  property.country = readString(object, "country");
  property.policyNumber = readString(object, "policyNumber");
  property.policyType = readString(object, "policyType");
  property.propertyOwner = readString(object, "propertyOwner");
  property.description = readString(object, "description");
  property.squareMeter = readNumberOrLooseText(object, "squareMeter");
  property.bedrooms = readIntegerOrText(object, "bedrooms");
  property.bathrooms = readIntegerOrText(object, "bathrooms");
  property.constructionType = readString(object, "constructionType");
  property.roofType = readString(object, "roofType");
  property.policy = readRecord<Policy>(object, "policy");
  property.images = readRecordList<S3Object>(object, "images");
  property.assessments = readRecordList<Assessment>(object, "assessments");
  property.events = readRecordList<Event>(object, "events");
  property.userRoles = readRecordList<UserRole>(object, "userRoles");
  property.documents = readRecordList<S3Object>(object, "documents");
  property.readDates(object);
  return property;
}

Json Property::toJson() const {
  const EncodingGuard guard(*this);
  if (guard.isCycle()) return EncodingGuard::idOnly(*this);
  Json object = {{"id", jsonOrNull(id)}};
  writeField(object, "name", name);
  writeField(object, "address", address);
  writeField(object, "latitude", latitude);
  writeField(object, "longitude", longitude);
  writeField(object, "insurer", insurer);
  writeField(object, "propertyOwner", propertyOwner);
  writeField(object, "description", description);
  writeField(object, "squareMeter", squareMeter);
  writeField(object, "bedrooms", bedrooms);
  writeField(object, "bathrooms", bathrooms);
  writeField(object, "constructionType", constructionType);
  writeField(object, "roofType", roofType);
  writeRecord(object, "policy", policy);
  object["propertyType"] = propertyType.toJson();
  object["roomHeight"] = jsonOrNull(roomHeight);
  writeField(object, "country", country);
  writeField(object, "yearBuilt", yearBuilt);
  writeField(object, "policyNumber", policyNumber);
  writeField(object, "policyType", policyType);
  writeRecordList(object, "images", images);
  writeRecordList(object, "assessments", assessments);
  writeRecordList(object, "documents", documents);
  writeRecordList(object, "events", events);
  writeRecordList(object, "userRoles", userRoles);
  writeDates(object);
  return object;
}

FieldMap Property::toMap() const {
  return {{"id", fieldValue(id)},
          {"name", fieldValue(name)},
          {"address", fieldValue(address)},
          {"latitude", fieldValue(latitude)},
          {"longitude", fieldValue(longitude)},
          {"insurer", fieldValue(insurer)},
          {"propertyOwner", fieldValue(propertyOwner)},
          {"description", fieldValue(description)},
          {"squareMeter", fieldValue(squareMeter)},
          {"bedrooms", fieldValue(bedrooms)},
          {"bathrooms", fieldValue(bathrooms)},
          {"constructionType", fieldValue(constructionType)},
          {"roofType", fieldValue(roofType)},
          {"policy", fieldValue(policy)},
          {"propertyType", propertyType},
          {"yearBuilt", fieldValue(yearBuilt)},
          {"roomHeight", fieldValue(roomHeight)},
          {"country", fieldValue(country)},
          {"images", images},
          {"assessments", assessments},
          {"documents", documents},
          {"policyNumber", fieldValue(policyNumber)},
          {"policyType", fieldValue(policyType)},
          {"events", events},
          {"userRoles", userRoles},
          {"createdAt", fieldValue(createdAt)},
          {"updatedAt", fieldValue(updatedAt)},
          {"deletedAt", fieldValue(deletedAt)}};
}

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

platform::Future<void> Property::addUser(User user, Role role) {
  if (std::any_of(userRoles.begin(), userRoles.end(),
                  [&user](const auto& member) { return holdsUser(member, user); })) {
    co_return;
  }
  const Json body{{"userId", jsonOrNull(user.id)}, {"role", role.toJson()}};
  platform::Future<platform::HttpRawResponse> sending = sendPlainHttpRequestAsSignedInUser(
      "POST", recordRestUrl("/go-api/properties/" + platform::encodePathSegment(id.value_or("")) + "/user-roles"),
      body.dump());
  const platform::HttpRawResponse response = co_await sending;
  requireSuccess(response, "add property user");
  if (auto added = readReturnedRole(response, "Property.addUser")) userRoles.push_back(std::move(added));
}

platform::Future<void> Property::updatePropertyUserRole(std::shared_ptr<UserRole> userRole, Role role) {
  const Json body{{"role", role.toJson()}};
  platform::Future<platform::HttpRawResponse> sending =
      sendPlainHttpRequestAsSignedInUser("PATCH", memberRoleUrl(*userRole) + "/role", body.dump());
  const platform::HttpRawResponse response = co_await sending;
  requireSuccess(response, "update property user role");
  userRole->role = role;
}

platform::Future<void> Property::deleteUser(User user) {
  std::vector<std::shared_ptr<UserRole>> pending;
  for (const auto& member : userRoles) {
    if (holdsUser(member, user)) pending.push_back(member);
  }
  if (pending.empty()) co_return;
  std::exception_ptr failure;
  std::vector<std::shared_ptr<UserRole>> deleted;
  try {
    platform::Future<std::string> fetching = signedInAccessToken();
    const std::string token = co_await fetching;
    for (const auto& member : pending) {
      platform::HttpRequest request{
          .method = "DELETE", .url = memberRoleUrl(*member), .headers = plainBearerHeaders(token)};
      platform::Future<platform::HttpRawResponse> sending = sendPlainHttpRequest(std::move(request));
      const platform::HttpRawResponse response = co_await sending;
      requireSuccess(response, "remove property user");
      deleted.push_back(member);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  std::erase_if(userRoles, [&deleted](const auto& member) {
    return std::find(deleted.begin(), deleted.end(), member) != deleted.end();
  });
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tessarel
