/*
 * Checks the user, default-config and invitation calls by scripting backend answers and inspecting
 * both what was sent and what changed in the caller's objects. Several calls do more than one
 * thing: a lookup can trigger a second request, and a successful update, activity or invitation
 * also alters the User passed in. The tests therefore look at the request list, the reply and the
 * User together. The failure tests also read the buffered telemetry records, which outlive a
 * single call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/http/transport_error.h"
#include "platform/state/state_error.h"
#include "shared/src/api/records/default_configs_api.h"
#include "shared/src/api/records/user_api.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/models/activity.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/default_configs.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel {
namespace {

using test::FakeResponse;
using test::runUntilComplete;

class UserAccountOperationsTest : public test::SignedInBackendTest {};

TEST_F(UserAccountOperationsTest, GetByEmailEncodesTheAddressAndFillsOnlyTheMissingTaxAndCurrencyFromTheDefaults) {
  // The answer carries taxName and currencySymbol but neither taxRate nor currency, so one reply
  // shows both cases: a value that is kept and a gap that is filled.
  backend_.respond("GET", "/go-api/users/by-email", 200,
                   R"({"id":"u1","email":"a@b.nz","country":"NZ","taxName":"VAT","currencySymbol":"NZ$"})");
  backend_.respond("GET", "/go-api/default-configs/NZ", 200,
                   R"({"id":"d1","country":"NZ","labourRate":80,"taxRate":0.15,"taxName":"GST","currency":"NZD",)"
                   R"("currencySymbol":"$"})");
  const std::optional<User> user = runUntilComplete(UserApi::getByEmail("a@b.nz"));
  ASSERT_TRUE(user);
  EXPECT_EQ(user->taxRate, 0.15);
  EXPECT_EQ(user->taxName, "VAT");
  EXPECT_EQ(user->currency, "NZD");
  EXPECT_EQ(user->currencySymbol, "NZ$");
  // The defaults hold a labour rate of 80, yet it is not copied: filling stops at the tax and
  // currency fields.
  EXPECT_EQ(user->labourRate, std::nullopt);
  ASSERT_EQ(backend_.requests().size(), 2U);
  EXPECT_EQ(backend_.requests()[0].query, "email=a%40b.nz");
  EXPECT_EQ(backend_.requests()[0].headers.get("Authorization"), clientBearer());
  // The country in the second path comes from the first answer, so the two requests have to run in
  // this order.
  EXPECT_EQ(backend_.requests()[1].path, "/go-api/default-configs/NZ");
}

TEST_F(UserAccountOperationsTest, GetByEmailAsksForNoDefaultsWhenTheUserIsUnknownOrHasNoCountry) {
  const struct {
    unsigned status;
    const char* body;
    // Whether a user is expected at all: a 404 gives an empty optional and no failure, while a
    // user without a country is still returned.
    bool found;
  } cases[] = {{404, "", false}, {200, R"({"id":"u1","email":"a@b.nz"})", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    backend_.clearRequests();
    backend_.respond("GET", "/go-api/users/by-email", c.status, c.body);
    const std::optional<User> user = runUntilComplete(UserApi::getByEmail("a@b.nz"));
    EXPECT_EQ(user.has_value(), c.found);
    // One request means that the lookup of defaults was skipped; with no country there is nothing
    // to look up.
    EXPECT_EQ(backend_.requests().size(), 1U);
  }
}

TEST_F(UserAccountOperationsTest, GetByCountryGivesNoneForA404AndFailsForAServerError) {
  backend_.respond("GET", "/go-api/default-configs/XX", 404, "");
  // A 404 means that the country has no defaults and gives an empty optional. The 500 below has to
  // stay an error, or an outage would look like a country without defaults.
  EXPECT_EQ(runUntilComplete(DefaultConfigsApi::getByCountry("XX")), std::nullopt);
  backend_.respond("GET", "/go-api/default-configs/YY", 500, "");
  (void)test::failureOf<ServerError>(DefaultConfigsApi::getByCountry("YY"));
  backend_.respond("GET", "/go-api/default-configs/a?b", 200, R"({"id":"d","country":"a?b"})");
  const std::optional<DefaultConfigs> encoded = runUntilComplete(DefaultConfigsApi::getByCountry("a?b"));
  ASSERT_TRUE(encoded);
  EXPECT_EQ(encoded->country, "a?b");
  // With the "?" left unencoded, "b" would have ended up in the query and the path would have been
  // cut to "a".
  EXPECT_EQ(backend_.requests().back().query, "");
}

TEST_F(UserAccountOperationsTest, DefaultConfigsRoundTripInKeyOrderAndRefuseTextRates) {
  const Json wire = Json::parse(
      R"({"id":"d1","country":"NZ","labourRate":80.0,"taxRate":0.15,"taxName":"GST","createdAt":"2024-05-01T10:00:00.000Z"})");
  // Equality also shows that fields missing from the input, such as currency, are not written back
  // as null.
  EXPECT_EQ(DefaultConfigs::fromJson(wire).toJson(), wire);
  // A number held as text is refused, not converted.
  EXPECT_THROW((void)DefaultConfigs::fromJson(Json::parse(R"({"id":"d1","country":"NZ","taxRate":"0.15"})")),
               JsonTypeError);
  // The country is required: an object with only an id fails with the same error type as a wrongly
  // typed rate.
  EXPECT_THROW((void)DefaultConfigs::fromJson(Json::parse(R"({"id":"d1"})")), JsonTypeError);
}

TEST_F(UserAccountOperationsTest, CreateSendsContractorOnlyWhenTheBodyNamesNoUserType) {
  const struct {
    const char* body;
    // A null userType counts as not named and is replaced by CONTRACTOR; a named one such as
    // COMPANY goes out untouched.
    const char* sent;
  } cases[] = {
      {R"({"email":"a@b.nz","userType":null})", R"({"email":"a@b.nz","userType":"CONTRACTOR"})"},
      {R"({"email":"a@b.nz"})", R"({"email":"a@b.nz","userType":"CONTRACTOR"})"},
      {R"({"email":"a@b.nz","userType":"COMPANY"})", R"({"email":"a@b.nz","userType":"COMPANY"})"},
  };
  backend_.respond("POST", "/go-api/users", 201, R"({"id":"u9","email":"a@b.nz"})");
  // The client is fetched once, up front, and handed to each create call as an argument.
  const std::shared_ptr<HttpClientWrapper> client = runUntilComplete(readGlobalHttpClient());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    backend_.clearRequests();
    const User user = runUntilComplete(UserApi::create(Json::parse(c.body), client));
    // The id exists only in the answer, so the returned user is built from the reply and not from
    // the body that was sent.
    EXPECT_EQ(user.id, "u9");
    EXPECT_EQ(onlyRequest().body, c.sent);
  }
}

TEST_F(UserAccountOperationsTest, UpdateSendsTheSetEntriesAndTheRemovedKeysAndMergesOnlyWhenAsked) {
  const struct {
    const char* set;
    // Only the keys of this object matter for the request: {"records":[...]} is sent as
    // "remove":["records"], without the values.
    const char* remove;
    // Decides whether the reply is merged into the User passed in. With false the reply is still
    // returned, but the object keeps its old name.
    bool updateCurrent;
    const char* sent;
    const char* nameAfter;
  } cases[] = {
      {R"({"firstName":"Ann"})", "{}", true, R"({"firstName":"Ann"})", "Ann"},
      {"{}", R"({"records":[{"id":"f1"}]})", true, R"({"remove":["records"]})", "Ann"},
      {"{}", "{}", true, "{}", "Ann"},
      {R"({"records":[{"id":"f1"}]})", "{}", false, R"({"records":[{"id":"f1"}]})", "Old"},
  };
  // The same reply serves all cases, so a difference in the name afterwards can come only from the
  // merge flag.
  backend_.respond("PATCH", "/go-api/users/u/1?x", 200, R"({"id":"u/1?x","firstName":"Ann"})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    backend_.clearRequests();
    // A new User for each case, since a merge would otherwise carry "Ann" over into the case that
    // expects "Old".
    User user("u/1?x", "a@b.nz", "Old");
    const Json reply =
        runUntilComplete(UserApi::update(user, Json::parse(c.set), Json::parse(c.remove), c.updateCurrent));
    EXPECT_EQ(reply["firstName"], "Ann");
    EXPECT_EQ(onlyRequest().query, "") << "the id's \"?\" stays in the path";
    EXPECT_EQ(onlyRequest().body, c.sent);
    // Even the empty update, sent as "{}", takes "Ann" from the reply: the merge follows the
    // answer and not the entries that were set.
    EXPECT_EQ(user.firstName, c.nameAfter);
  }
}

TEST_F(UserAccountOperationsTest, CreateActivityPostsTheBodyAndAppendsTheActivity) {
  backend_.respond("POST", "/go-api/account/activities", 201, R"({"id":"a1","action":"USER_LOGGED_OUT"})");
  User user("u1");
  const Json body = Json::parse(R"({"action":"USER_LOGGED_OUT","description":"User logged out"})");
  const std::shared_ptr<Activity> activity = runUntilComplete(UserApi::createActivity(user, body));
  EXPECT_EQ(activity->action, ActivityAction::userLoggedOut);
  ASSERT_EQ(user.activities.size(), 1U);
  // Compares the pointers: the user's list and the caller share one Activity object.
  EXPECT_EQ(user.activities[0], activity);
  EXPECT_EQ(onlyRequest().body, body.dump());
}

TEST_F(UserAccountOperationsTest, AFailingCreateActivityLogsTheErrorAndAStackTraceLineAndRethrows) {
  // Needed before the call, as the test reads the logged failure back from the telemetry buffer.
  test::useTelemetryInThisTest("1.0.0");
  backend_.respond("POST", "/go-api/account/activities", 400, R"({"message":"bad action"})");
  User user("u1");
  EXPECT_THROW((void)runUntilComplete(UserApi::createActivity(user, Json{{"action", "NOPE"}})), ValidationError);
  // The activity is appended only after a successful answer, so a failure leaves the list as it
  // was.
  EXPECT_TRUE(user.activities.empty());
  int lines = 0;
  for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
    const std::string message = record.value("message", "");
    // The buffer can hold other records too; only the lines of this failure are counted.
    if (!message.starts_with("[User.createActivity] FAILED to create activity: ")) continue;
    ++lines;
    // The message closes with the stack trace heading and nothing after it.
    EXPECT_TRUE(message.ends_with("\nStack trace: ")) << message;
  }
  EXPECT_EQ(lines, 1);
}

TEST_F(UserAccountOperationsTest, GetAssessmentsSendsThePageAndTheEmailOnlyWhenSet) {
  backend_.respond("POST", "/go-api/assessments", 200, R"([{"id":"as1"},{"id":"as2"}])");
  const struct {
    // When empty, the userEmail key is left out of the body altogether and not sent as null.
    std::optional<std::string> email;
    std::int64_t first;
    std::int64_t offset;
    // The default page shows up as "first":30. In the second case userEmail stands between the
    // offset and the closing flag, and the order matters because the body is compared as text.
    const char* sent;
  } cases[] = {
      {std::nullopt, UserApi::kDefaultAssessmentPage, 0, R"({"first":30,"offset":0,"excludeProjectManagement":true})"},
      {"a@b.nz", 200, 400, R"({"first":200,"offset":400,"userEmail":"a@b.nz","excludeProjectManagement":true})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    backend_.clearRequests();
    User user("u1", c.email);
    const auto assessments = runUntilComplete(UserApi::getAssessments(user, c.first, c.offset));
    ASSERT_EQ(assessments.size(), 2U);
    EXPECT_EQ(assessments[1]->id, "as2");
    EXPECT_EQ(onlyRequest().body, c.sent);
  }
}

// Sets up a company that invites and a user to be invited, with telemetry on so that reported
// failures can be counted. addUser changes company_, so the tests read its userRoles to see
// whether an invitation took effect.
class CompanyInvitationTest : public test::SignedInBackendTest {
 protected:
  CompanyInvitationTest() { test::useTelemetryInThisTest("1.0.0"); }

  // Telemetry records of failures reported for the invitation endpoint.
  static int inviteFailuresRecorded() {
    int count = 0;
    for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
      // Searches the whole record as text, so it does not matter which field holds the endpoint.
      if (record.dump().find("API Error: /go-api/user-roles/invite") != std::string::npos) ++count;
    }
    return count;
  }

  User company_{"c1", "office@c.nz", std::nullopt, std::nullopt, UserType::company};
  User invitee_{"u2", "a@b.nz"};
};

TEST_F(CompanyInvitationTest, AnInvitationIsAOneAttemptPostAskingForUserAndAppendsTheReturnedRole) {
  backend_.respond("POST", "/go-api/user-roles/invite", 201, R"({"id":"r1","role":"USER","status":"PENDING"})");
  runUntilComplete(UserApi::addUser(company_, invitee_));
  const test::FakeRequest& request = onlyRequest();
  EXPECT_EQ(request.body, R"({"entityId":"c1","targetEmail":"a@b.nz","role":"USER"})");
  EXPECT_EQ(request.headers.get("Authorization"), clientBearer());
  EXPECT_EQ(request.headers.get("Content-Type"), "application/json");
  ASSERT_EQ(company_.userRoles.size(), 1U);
  EXPECT_EQ(company_.userRoles[0]->id, "r1");
  // The answer names no user, so the address on the new role has to come from the invitee that was
  // passed in.
  EXPECT_EQ(company_.userRoles[0]->user->email, "a@b.nz");
  // The first call added the invitee's role to company_, and this one finds it there and completes
  // without a request or an error.
  runUntilComplete(UserApi::addUser(company_, invitee_));
  EXPECT_EQ(backend_.requests().size(), 1U) << "a member is not invited again";
}

TEST_F(CompanyInvitationTest, ARefusalFailsWithTheStatusAndIsRecordedTwice) {
  backend_.respond("POST", "/go-api/user-roles/invite", 409, "already invited");
  // The message has the status but not the "already invited" text of the answer.
  EXPECT_EQ(test::failureMessageOf<std::runtime_error>(UserApi::addUser(company_, invitee_)),
            "Failed to invite user: HTTP 409");
  // One refusal leaves two records, so a count of failures taken from telemetry is twice the
  // number of refused calls.
  EXPECT_EQ(inviteFailuresRecorded(), 2);
  EXPECT_TRUE(company_.userRoles.empty());
}

TEST_F(CompanyInvitationTest, ARefusalThatEchoesTheRequestLeavesNoneOfItInARecordALogLineOrTheErrorText) {
  test::LogCapture::install();
  // Lines captured before this point are not searched, so output of earlier tests cannot affect
  // the result.
  const std::size_t firstLine = test::LogCapture::lines().size();
  backend_.respond("POST", "/go-api/user-roles/invite", 422,
                   R"({"message":"Please let me in, I am the new plumber at Kowhai Street"})");
  const std::string failure = test::failureMessageOf<std::runtime_error>(UserApi::addUser(company_, invitee_));
  EXPECT_EQ(failure, "Failed to invite user: HTTP 422");
  // Three separate fragments, so that a shortened or partly quoted copy of the answer is noticed
  // too.
  for (const char* part : {"plumber", "Kowhai", "let me in"}) {
    EXPECT_FALSE(test::recordedOrLogged(part, firstLine)) << part;
  }
  // Status and length are what remains of the answer for diagnosis. The body is 69 bytes: 12
  // before the message text, 55 of text and 2 after it.
  EXPECT_TRUE(test::recordedOrLogged("HTTP 422 (69 bytes)", firstLine));
  EXPECT_EQ(inviteFailuresRecorded(), 2);
}

TEST_F(CompanyInvitationTest, InvitingTheCompanyItselfFailsWithoutARequest) {
  // Taken before the call and compared afterwards: the membership check has to come first, before
  // a token is fetched or a request is sent.
  const std::size_t fetches = signedIn_.tokenFetches();
  EXPECT_EQ(test::failureMessageOf<platform::StateError>(UserApi::addUser(company_, company_)),
            "This user already has access to this entity");
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_EQ(signedIn_.tokenFetches(), fetches);
}

TEST_F(CompanyInvitationTest, ADeadPeerEndsTheInvitationAfterThirtySecondsWithOneAttempt) {
  // The held answer does not arrive, so the call can end only through its own time limit.
  backend_.on("POST", "/go-api/user-roles/invite",
              [](const test::FakeRequest&) { return FakeResponse{.status = 201, .hold = test::FakeHold()}; });
  const auto start = clock_.now();
  (void)test::failureOf<platform::TimeoutError>(UserApi::addUser(company_, invitee_), std::chrono::seconds(10));
  // Measured on the fixture's clock. Together with the single request below it shows that the
  // limit covers one attempt and that a time-out is not retried, which could invite twice.
  EXPECT_EQ(std::chrono::duration<double>(clock_.now() - start).count(), 30.0);
  EXPECT_EQ(backend_.requests().size(), 1U);
}

}  // namespace
}  // namespace tessarel
