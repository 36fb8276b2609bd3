/*
 * Checks how the signed-in user's company, role and fellow users are worked out from role records,
 * and how company writes change that state. The company provider takes the company from the
 * backend's role list; the role and user providers build on it, and create or update put the
 * reply's company in its place. A failed write is logged, wrapped in an error of its own and
 * leaves the state alone. The last tests cover project membership, which is worked out from a
 * project's roles and the signed-in user.
 */
#include "hub/providers/cadix_company_notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/providers/cadix_membership.h"
#include "platform/state/provider.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace cadix::cadix_company_notifier_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runUntilComplete;

// An active OWNER role of user-a on the given entity. Only `userType` decides here whether the
// entity can be taken as the company.
Json roleOn(const std::string& id, const std::string& entityId, const std::string& userType) {
  return {{"id", id},
          {"role", "OWNER"},
          {"status", "ACTIVE"},
          {"user", {{"id", "user-a"}}},
          {"entity", {{"id", entityId}, {"firstName", "Entity " + entityId}, {"userType", userType}}}};
}

Json memberRole(const std::string& userId, const std::string& name) {
  return {{"id", "m-" + userId}, {"user", {{"id", userId}, {"firstName", name}}}};
}

class CompanyNotifierTest : public tessarel::test::SignedInBackendTest {
 protected:
  CompanyNotifierTest() {
    tessarel::test::useTelemetryInThisTest();
    // Both handlers read `roles` and `members` when a request arrives, so a test can replace them
    // and load again.
    backend_.on("GET", "/go-api/companies", [this](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = Json{{"userRoles", roles}}.dump()};
    });
    backend_.on("GET", "/go-api/companies/c2/members", [this](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = Json{{"userRoles", members}}.dump()};
    });
  }

  CadixCompanyNotifier::Company company() { return runUntilComplete(container_.future(companyProvider)); }
  CadixCompanyNotifier& notifier() { return container_.notifier(companyProvider); }
  // Gives each user as "id:firstName" with a missing part left empty, so a user known only by id
  // reads "user-a:".
  std::vector<std::string> userIds() {
    std::vector<std::string> ids;
    for (const auto& user : runUntilComplete(container_.future(companyUsersProvider))) {
      ids.push_back(user->id.value_or("") + ":" + user->firstName.value_or(""));
    }
    return ids;
  }
  // The pumping lets providers that watch the user take in the change before the test goes on.
  void signOut() {
    container_.notifier(tessarel::test::fakeAuthControllerProvider).signOut();
    tessarel::test::pumpEvents();
  }

  // A role on another kind of account, then two companies: the first company wins.
  Json roles = Json::array(
      {roleOn("r1", "c1", "CONTRACTOR"), roleOn("r2", "c2", "COMPANY"), roleOn("r3", "c3", "COMPANY"), "not a role"});
  // Arranged to test order and duplicates: the signed-in user comes second, one entry has no user,
  // and user-b comes twice under different names.
  Json members = Json::array({memberRole("user-b", "Priya"), memberRole("user-a", "Sam"), Json{{"id", "no user"}},
                              memberRole("user-b", "Priya again")});
};

TEST_F(CompanyNotifierTest, TheFirstRoleWhoseEntityIsACompanyGivesTheCompanyAndTheRole) {
  // c1 comes first but is a CONTRACTOR, so it is passed over; c2 wins over c3 by order. The plain
  // string at the end of the list must not break the reading.
  EXPECT_EQ(company()->id, "c2");
  EXPECT_EQ(runUntilComplete(container_.future(companyRoleProvider))->id, "r2");

  roles = Json::array({roleOn("r1", "c1", "CONTRACTOR")});
  runUntilComplete(notifier().refresh());
  EXPECT_EQ(company(), nullptr);
  // Makes the role provider work out its value anew, now from a list without any company.
  container_.invalidate(companyRoleProvider);
  EXPECT_EQ(runUntilComplete(container_.future(companyRoleProvider)), nullptr);
}

TEST_F(CompanyNotifierTest, TheCompanyUsersAreTheSignedInUserFirstThenEachMemberOnce) {
  // user-a moves to the front and still gets the name Sam from the member list. Of the two user-b
  // entries the first is kept, and the entry without a user is left out.
  EXPECT_EQ(userIds(), (std::vector<std::string>{"user-a:Sam", "user-b:Priya"}));
  roles = Json::array();
  container_.invalidate(companyProvider);
  // The users follow the company once it is loaded again.
  const std::vector<std::string> alone = {"user-a:"};
  // Asks repeatedly, as an early read may still give the old users. Without a company there is no
  // member list to take a name from, hence the empty part after the colon.
  EXPECT_TRUE(tessarel::test::runLoopUntil([&] { return userIds() == alone; }, std::chrono::seconds(20)))
      << "without a company, the user alone";
}

TEST_F(CompanyNotifierTest, CreatingSendsTheNameAsLegalNameUnlessGivenAndHoldsTheRolesCompany) {
  (void)company();
  Json bodies = Json::array();
  backend_.on("POST", "/go-api/companies", [&bodies](const FakeRequest& request) {
    bodies.push_back(Json::parse(request.body));
    return FakeResponse{.status = 200, .body = roleOn("r9", "c9", "COMPANY").dump()};
  });
  const auto created = runUntilComplete(notifier().createCompany("Harbourline", {.website = "https://h.example"}));
  EXPECT_EQ(created->id, "c9");
  // The backend's role list never contains c9, so the company held can only come from the POST's
  // reply.
  EXPECT_EQ(company()->id, "c9");
  (void)runUntilComplete(notifier().createCompany("Ridge", {.legalName = "Ridge Pty Ltd", .telephone = "02 9630"}));
  // Fields that were not given are absent, not sent as null or empty. The first body repeats the
  // name as `legalName`; the second keeps the one given.
  EXPECT_EQ(
      bodies.dump(),
      R"([{"firstName":"Harbourline","legalName":"Harbourline","userType":"COMPANY","website":"https://h.example"},)"
      R"({"firstName":"Ridge","legalName":"Ridge Pty Ltd","userType":"COMPANY","telephone":"02 9630"}])");
}

TEST_F(CompanyNotifierTest, AnUpdateSendsOnlyWhatIsGivenAndHoldsTheReply) {
  const auto held = company();
  Json bodies = Json::array();
  // The reply is a bare company, where the reply to a create is a role with the company inside it.
  backend_.on("PATCH", "/go-api/companies/c2", [&bodies](const FakeRequest& request) {
    bodies.push_back(Json::parse(request.body));
    return FakeResponse{.status = 200, .body = R"({"id": "c2", "firstName": "Renamed", "userType": "COMPANY"})"};
  });
  (void)runUntilComplete(notifier().updateCompany(held));
  (void)runUntilComplete(notifier().updateCompany(held, "Renamed", {.legalName = "R Ltd", .industry = "Roofing"}));
  // An update with nothing given sends an empty object: the values of `held` are not copied into
  // the body.
  EXPECT_EQ(bodies.dump(), R"([{},{"firstName":"Renamed","legalName":"R Ltd","industry":"Roofing"}])");
  EXPECT_EQ(company()->firstName, "Renamed");
}

TEST_F(CompanyNotifierTest, FailuresAreLoggedAndRaisedAsTheOperationsOwnErrorAroundTheInnerOne) {
  (void)company();
  // Without a user the delete fails on the missing sign-in, which gives a known inner error to
  // look for.
  signOut();
  const auto failure = tessarel::test::failureOf<tessarel::ApiError>(notifier().deleteCompany());
  EXPECT_EQ(failure.message(), "Failed to delete company: User not logged in");
  EXPECT_EQ(failure.code(), "COMPANY_DELETE_ERROR");
  // The details carry the inner error as an exception pointer, so it has to be thrown again for
  // its code to be read.
  const auto* inner = std::get_if<std::exception_ptr>(&failure.details());
  ASSERT_NE(inner, nullptr);
  try {
    std::rethrow_exception(*inner);
  } catch (const tessarel::ApiError& error) {
    EXPECT_EQ(error.code(), "NOT_AUTHENTICATED");
  }
  EXPECT_EQ(company()->id, "c2") << "a failed write leaves the state";
  const auto messages = tessarel::test::bufferedLogMessages();
  // The log line must name the operation and also contain the inner cause.
  EXPECT_TRUE(std::ranges::any_of(messages, [](const std::string& message) {
    return message.starts_with("Error deleting company: ") && message.find("User not logged in") != std::string::npos;
  }));

  // Signed in again so that the update gets past the user check and fails on the backend's 400
  // instead.
  container_.notifier(tessarel::test::fakeAuthControllerProvider).signIn("user-a");
  backend_.respond("PATCH", "/go-api/companies/c2", 400, R"({"message": "bad website"})");
  const auto update = tessarel::test::failureOf<tessarel::ApiError>(notifier().updateCompany(company(), "X"));
  EXPECT_EQ(update.code(), "COMPANY_UPDATE_ERROR");
  EXPECT_TRUE(update.message().starts_with("Failed to update company: ")) << update.message();
}

TEST_F(CompanyNotifierTest, AViewsMembershipFollowsTheSignedInUser) {
  const auto project = std::make_shared<tessarel::Assessment>(tessarel::Assessment::fromJson(Json{
      {"id", "p1"},
      {"userRoles",
       Json::array({Json{{"id", "r1"}, {"role", "admin"}, {"status", "ACTIVE"}, {"user", {{"id", "user-a"}}}}})}}));
  // The container outlives the test's body: its provider must too.
  static const tessarel::platform::Provider<CadixProjectMembership> membership(
      "membership", [project](tessarel::platform::Ref& ref) { return cadixProjectMembership(ref, *project); });
  // The subscription is held to the end of the test, so the membership stays in use while the user
  // changes.
  auto listening = container_.listen(membership, [](const CadixProjectMembership*, const CadixProjectMembership&) {});
  EXPECT_TRUE(container_.read(membership).canManage());
  // The role is stored as "admin" and comes back in capitals.
  EXPECT_EQ(container_.read(membership).roleNames(), std::set<std::string>{"ADMIN"});
  // Nothing but the user changes here; the project still lists the role, yet the membership must
  // become empty.
  signOut();
  EXPECT_EQ(container_.read(membership), CadixProjectMembership::none());
}

TEST(CadixProjectMembershipTest, ActiveRolesOfTheUserCountAndPendingOnesGiveNothing) {
  const auto project = [](Json roles) {
    return tessarel::Assessment::fromJson(Json{{"id", "p1"}, {"userRoles", roles}});
  };
  const auto role = [](const char* id, const char* user, const char* name, const char* status) {
    return Json{{"id", id}, {"role", name}, {"status", status}, {"user", {{"id", user}}}};
  };
  const tessarel::User user(std::string("u1"));
  // Only r1 counts: r2 is the user's own but PENDING, and r3 is ACTIVE but belongs to u2. Counting
  // either would add OWNER to the names.
  const CadixProjectMembership managing = CadixProjectMembership::of(
      project(Json::array({role("r1", "u1", "MANAGER", "ACTIVE"), role("r2", "u1", "OWNER", "PENDING"),
                           role("r3", "u2", "OWNER", "ACTIVE")})),
      &user);
  EXPECT_TRUE(managing.canManage());
  EXPECT_EQ(managing.roleIds(), std::set<std::string>{"r1"});
  EXPECT_EQ(managing.roleNames(), std::set<std::string>{"MANAGER"});

  const CadixProjectMembership pending =
      CadixProjectMembership::of(project(Json::array({role("r2", "u1", "OWNER", "PENDING")})), &user);
  // A pending role leaves no trace at all: the result equals `none()`, so its id and name are
  // missing too.
  EXPECT_EQ(pending, CadixProjectMembership::none());
  EXPECT_FALSE(pending.canManage());
  // An ACTIVE role is not enough to manage; VIEWER doesn't give that right.
  EXPECT_FALSE(
      CadixProjectMembership::of(project(Json::array({role("r4", "u1", "VIEWER", "ACTIVE")})), &user).canManage());
  // A null user stands for nobody signed in and matches no role, not even an ACTIVE OWNER.
  EXPECT_EQ(CadixProjectMembership::of(project(Json::array({role("r1", "u1", "OWNER", "ACTIVE")})), nullptr),
            CadixProjectMembership::none());
}

}  // namespace
}  // namespace cadix::cadix_company_notifier_test
