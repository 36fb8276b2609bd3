/*
 * Adds, changes and removes a property's members on the backend and mirrors the outcome in the
 * local objects. The local change comes after the status check, so a refused request does not
 * alter the role or list it was meant for. Adding and updating send a single request, while
 * removal sends one per matching role and keeps a record of those that succeeded.
 */
#include "shared/src/api/records/property_api.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/async/owned_work.h"
#include "platform/http/http_transport.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/json_request.h"
#include "shared/src/api/records/user_api.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// Throws "Failed to <what>: HTTP <status> (<n> bytes)" for an answer outside 2xx.
void requireSuccess(const platform::HttpRawResponse& response, std::string_view what) {
  if (platform::isSuccessStatus(response.statusCode)) return;
  // For example, status 403 with a 12-byte body while adding gives "Failed to add property user:
  // HTTP 403 (12 bytes)".
  throw std::runtime_error("Failed to " + std::string(what) + ": " + refusalText(response.statusCode, response.body));
}

// Tolerates a null role and a role without a user, which count as no match; users are compared by
// id, not by object.
bool holdsUser(const std::shared_ptr<UserRole>& role, const User& user) {
  return role && role->user && role->user->id == user.id;
}

// Addresses the role record itself, which deletion uses as it is; the update appends "/role".
std::string memberRoleUrl(const UserRole& role) {
  return goApiUrl("/go-api/property-user-roles/" + platform::encodePathSegment(role.id.value_or("")));
}

}  // namespace

platform::Future<void> PropertyApi::addUser(Property& property, User user, Role role) {
  // Only the local list is consulted, so the check is as current as the property passed in.
  if (std::any_of(property.userRoles.begin(), property.userRoles.end(),
                  [&user](const auto& member) { return holdsUser(member, user); })) {
    co_return;
  }
  const Json body{{"userId", jsonOrNull(user.id)}, {"role", role.toJson()}};
  platform::Future<platform::HttpRawResponse> sending = sendOnceAsSignedInUser(jsonRequest(
      "POST", goApiUrl("/go-api/properties/" + platform::encodePathSegment(property.id.value_or("")) + "/user-roles"),
      body.dump()));
  const platform::HttpRawResponse response = co_await sending;
  requireSuccess(response, "add property user");
  // The request has succeeded by now, so if no role can be taken from the answer the list simply
  // stays as it was.
  if (auto added = readReturnedRole(response, "Property.addUser")) property.userRoles.push_back(std::move(added));
}

platform::Future<void> PropertyApi::updatePropertyUserRole(std::shared_ptr<UserRole> userRole, Role role) {
  const Json body{{"role", role.toJson()}};
  platform::Future<platform::HttpRawResponse> sending =
      sendOnceAsSignedInUser(jsonRequest("PATCH", memberRoleUrl(*userRole) + "/role", body.dump()));
  const platform::HttpRawResponse response = co_await sending;
  requireSuccess(response, "update property user role");
  // Reached only after a 2xx, since requireSuccess throws otherwise. Whoever shares this UserRole
  // sees the new role.
  userRole->role = role;
}

platform::Future<void> PropertyApi::deleteUser(Property& property, User user) {
  // Collected up front so that the loop of requests does not walk property.userRoles, which other
  // code could change between two awaits.
  std::vector<std::shared_ptr<UserRole>> pending;
  for (const auto& member : property.userRoles) {
    if (holdsUser(member, user)) pending.push_back(member);
  }
  if (pending.empty()) co_return;
  using Roles = std::vector<std::shared_ptr<UserRole>>;
  // Shared by the deleting coroutine, which fills it, and the settling step, which reads it even
  // after the coroutine has failed.
  auto deleted = std::make_shared<Roles>();
  platform::Future<void> deleting = [](Roles pending, std::shared_ptr<Roles> deleted) -> platform::Future<void> {
    platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
    const std::shared_ptr<HttpClientWrapper> client = co_await reading;
    for (const auto& member : pending) {
      platform::Future<platform::HttpRawResponse> sending =
          client->sendOnce(jsonRequest("DELETE", memberRoleUrl(*member)));
      const platform::HttpRawResponse response = co_await sending;
      requireSuccess(response, "remove property user");
      // Recorded only once the backend has agreed. With roles A, B and C, a refusal for B ends the
      // loop: C is not sent, A leaves the property, B and C stay.
      deleted->push_back(member);
    }
  }(std::move(pending), deleted);
  // The roles already deleted leave the property also when a later one fails.
  platform::Future<void> settling = platform::whenSettled(std::move(deleting), [&property, deleted] {
    // Matches by pointer, so exactly the collected objects go, and roles added to the list in the
    // meantime remain.
    std::erase_if(property.userRoles, [&deleted](const auto& member) {
      return std::find(deleted->begin(), deleted->end(), member) != deleted->end();
    });
  });
  co_await settling;
}

}  // namespace tessarel
