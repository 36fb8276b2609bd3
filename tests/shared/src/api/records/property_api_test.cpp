/*
 * Verifies how PropertyApi adds, changes and removes members, looking both at the requests the
 * fake backend received and at the userRoles list held in memory. The list is expected to follow
 * the backend: it changes after a success status and stays as it was where a request is refused.
 * The fixture starts with three roles over two users, u1 holding r1 and r3 and u2 holding r2,
 * which lets the tests tell a user from a role.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/src/api/records/property_api.h"
#include "shared/src/errors/auth_required_exception.h"
#include "shared/src/models/property.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel {
namespace {

using test::runUntilComplete;

// A new User is made per call, so the two roles of u1 hold separate objects and have to be matched
// by user id, not by pointer.
std::shared_ptr<UserRole> roleOf(std::string id, const std::string& userId, Role role) {
  auto member = std::make_shared<UserRole>(std::move(id));
  member->user = std::make_shared<User>(userId);
  member->role = role;
  return member;
}

// The backend sees the decoded path: the "?" of the id arrives inside the path, not as the start of a query.
constexpr const char* kAddPath = "/go-api/properties/p/1?/user-roles";

class PropertyMembersTest : public test::SignedInBackendTest {
 protected:
  PropertyMembersTest() {
    property_.userRoles = {roleOf("r1", "u1", Role::owner), roleOf("r2", "u2", Role::user),
                           roleOf("r3", "u1", Role::editor)};
  }

  std::vector<std::string> roleIds() const {
    std::vector<std::string> ids;
    // A role without an id appears as an empty text, keeping the positions aligned with userRoles.
    for (const auto& member : property_.userRoles) ids.push_back(member->id.value_or(""));
    return ids;
  }

  // Both the slash and the question mark in this id need escaping in a URL.
  Property property_{"p/1?"};
};

TEST_F(PropertyMembersTest, MemberRequestsGoAsOneAttemptToEncodedPathsWithExactlyTwoHeaders) {
  backend_.respond("POST", kAddPath, 201, R"({"id":"r4","role":"EDITOR"})");
  backend_.respond("PATCH", "/go-api/property-user-roles/r2/role", 200, "{}");
  runUntilComplete(PropertyApi::addUser(property_, User("u9"), Role::editor));
  // The call receives the shared role object, so the new value is visible through property_
  // afterwards.
  runUntilComplete(PropertyApi::updatePropertyUserRole(property_.userRoles[1], Role::admin));
  const auto& requests = backend_.requests();
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(requests[0].path, kAddPath);
  // An unescaped ? would have ended the path early and left the rest in the query.
  EXPECT_EQ(requests[0].query, "");
  EXPECT_EQ(requests[0].body, R"({"userId":"u9","role":"EDITOR"})");
  EXPECT_EQ(requests[1].method, "PATCH");
  EXPECT_EQ(requests[1].body, R"({"role":"ADMIN"})");
  for (const auto& request : requests) {
    EXPECT_EQ(request.headers.get("Authorization"), clientBearer());
    EXPECT_EQ(request.headers.get("Content-Type"), "application/json");
    EXPECT_FALSE(request.headers.has("Cookie"));
  }
  // r4 comes from the id in the 201 body and is appended at the end.
  EXPECT_EQ(roleIds(), (std::vector<std::string>{"r1", "r2", "r3", "r4"}));
  EXPECT_EQ(property_.userRoles[1]->role, Role::admin);
}

TEST_F(PropertyMembersTest, AddingAUserWhoIsAlreadyAMemberSendsNothing) {
  // Taken before the call, because tokens may already have been fetched by then; the comparison
  // shows that the call makes no fetch of its own.
  const std::size_t fetches = signedIn_.tokenFetches();
  runUntilComplete(PropertyApi::addUser(property_, User("u2"), Role::admin));
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_EQ(signedIn_.tokenFetches(), fetches);
}

TEST_F(PropertyMembersTest, AnySuccessStatusIsSuccessEvenWithoutABody) {
  backend_.respond("PATCH", "/go-api/property-user-roles/r2/role", 204, "");
  backend_.respond("POST", kAddPath, 202, "");
  runUntilComplete(PropertyApi::updatePropertyUserRole(property_.userRoles[1], Role::viewer));
  EXPECT_EQ(property_.userRoles[1]->role, Role::viewer);
  // An empty 202 body carries no id or role, so although the add succeeded the list in memory
  // keeps its three entries.
  runUntilComplete(PropertyApi::addUser(property_, User("u9"), Role::guest));
  EXPECT_EQ(property_.userRoles.size(), 3U) << "no role to append";
}

TEST_F(PropertyMembersTest, RefusalsFailWithTheStatusAndTheBodysLengthAndChangeNothing) {
  backend_.respond("POST", kAddPath, 409, "dup");
  backend_.respond("PATCH", "/go-api/property-user-roles/r2/role", 403, "no");
  EXPECT_EQ(test::failureMessageOf<std::runtime_error>(PropertyApi::addUser(property_, User("u9"), Role::user)),
            "Failed to add property user: HTTP 409 (3 bytes)");
  EXPECT_EQ(test::failureMessageOf<std::runtime_error>(
                PropertyApi::updatePropertyUserRole(property_.userRoles[1], Role::admin)),
            "Failed to update property user role: HTTP 403 (2 bytes)");
  EXPECT_EQ(roleIds(), (std::vector<std::string>{"r1", "r2", "r3"}));
  // r2 was to become admin but stays user: the local role is written after the backend agrees, not
  // before.
  EXPECT_EQ(property_.userRoles[1]->role, Role::user);
  EXPECT_EQ(backend_.requests().size(), 2U) << "no retry";
}

TEST_F(PropertyMembersTest, DeletingAUserDeletesEachOfItsRolesInOrderWithOneTokenAndDropsThem) {
  backend_.respond("DELETE", "/go-api/property-user-roles/r1", 200, "");
  backend_.respond("DELETE", "/go-api/property-user-roles/r3", 204, "");
  const std::size_t fetches = signedIn_.tokenFetches();
  // r1 and r3 are requested in list order; r2 between them belongs to u2 and must survive.
  runUntilComplete(PropertyApi::deleteUser(property_, User("u1")));
  ASSERT_EQ(backend_.requests().size(), 2U);
  EXPECT_EQ(backend_.requests()[0].path, "/go-api/property-user-roles/r1");
  EXPECT_EQ(backend_.requests()[1].path, "/go-api/property-user-roles/r3");
  EXPECT_TRUE(backend_.requests()[1].body.empty());
  for (const auto& request : backend_.requests()) EXPECT_EQ(request.headers.get("Authorization"), clientBearer());
  EXPECT_EQ(signedIn_.tokenFetches(), fetches) << "the client's token, not one fetch per request";
  EXPECT_EQ(roleIds(), (std::vector<std::string>{"r2"}));
}

TEST_F(PropertyMembersTest, APartialDeletionDropsOnlyTheRolesTheBackendDeleted) {
  backend_.respond("DELETE", "/go-api/property-user-roles/r1", 200, "");
  backend_.respond("DELETE", "/go-api/property-user-roles/r3", 500, "down");
  EXPECT_EQ(test::failureMessageOf<std::runtime_error>(PropertyApi::deleteUser(property_, User("u1"))),
            "Failed to remove property user: HTTP 500 (4 bytes)");
  // r1 was already deleted on the backend when r3 failed with 500, so r1 is dropped and r3 stays:
  // the list mirrors what the backend still holds.
  EXPECT_EQ(roleIds(), (std::vector<std::string>{"r2", "r3"}));
}

TEST_F(PropertyMembersTest, WithoutASignedInClientItsErrorPassesAndNothingIsSent) {
  signedIn_.signOut();
  constexpr const char* kSignedOut = "AuthRequiredException: Cannot create HTTP client: User not authenticated";
  EXPECT_EQ(test::failureMessageOf<AuthRequiredException>(PropertyApi::deleteUser(property_, User("u1"))), kSignedOut);
  EXPECT_EQ(test::failureMessageOf<AuthRequiredException>(PropertyApi::addUser(property_, User("u9"), Role::user)),
            kSignedOut);
  EXPECT_TRUE(backend_.requests().empty());
  // The error must surface before any role is touched, so all three remain.
  EXPECT_EQ(property_.userRoles.size(), 3U);
}

}  // namespace
}  // namespace tessarel
