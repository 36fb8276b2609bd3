/*
 * Tests how the controller hands out access tokens, restores and ends sessions, and keeps the
 * signed-in user in step with the backend. Tests script the fake identity service and backend
 * first, then sign in or restore a session, and finally inspect requests, log records and provider
 * state. Waiting happens on a virtual clock and a loop driven by the test, so hours of token life
 * and long retry waits can be stepped through exactly.
 */
#include "app/core/auth_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/identity/cognito_client.h"
#include "platform/identity/cognito_error.h"
#include "platform/state/state_provider.h"
#include "tests/app/core/session_test_env.h"

namespace tessarel::test::auth_controller_test {
namespace {

using namespace std::chrono_literals;

class AuthControllerTest : public SessionTest {
 protected:
  AuthControllerTest() { identity_.addUser(kUserEmail, kUserPassword, {{"email", kUserEmail}, {"given_name", "Ada"}}); }

  // A stored session taken up by a freshly started application.
  void restoreSession() {
    // The order matters: signing in leaves a stored session, restart() gives a new application
    // that has not read it, and only then is the restore run.
    signInToIdentity();
    restart();
    runUntilComplete(controller().initializeFromSession());
    settle();
  }

  // Virtual time that passes while `future` completes.
  template <class T>
  std::chrono::milliseconds elapsedUntilDone(platform::Future<T>& future) {
    // The caller has already started the future, so anything that finished during that call counts
    // as 0 ms.
    const auto start = clock_.now();
    runLoopUntil([&] { return future.isReady(); });
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock_.now() - start);
  }
};

TEST_F(AuthControllerTest, ACachedTokenWithElevenMinutesLeftIsKeptAndWithNineTheIdentityClientIsAsked) {
  signInToIdentity();
  clock_.advance(1s);
  const std::string cached = runUntilComplete(controller().getAccessToken());
  // The identity client moves on to newer tokens; only a controller that asks it sees them.
  const std::string newer = runUntilComplete(clients_->identity()->session(true)).accessToken;
  ASSERT_NE(newer, cached);

  // Together with the second above, 49 minutes have passed since the sign-in, out of a token life
  // of 60. Two more minutes make it 51, which leaves 9, so the controller's limit lies somewhere
  // between 9 and 11 minutes.
  clock_.advance(49min - 1s);  // 11 minutes left on the cached token
  EXPECT_EQ(runUntilComplete(controller().getAccessToken()), cached);
  clock_.advance(2min);  // 9 minutes left
  EXPECT_EQ(runUntilComplete(controller().getAccessToken()), newer);
  // The one refresh is the forced one made by the test; the controller's later question is
  // answered with the token the identity client already holds.
  EXPECT_EQ(identity_.refreshCount(), 1u);
}

TEST_F(AuthControllerTest, TenFailedFetchesWaitTwentySevenAndAHalfSecondsBeforeTheFinalError) {
  signInToIdentity();
  // 61 minutes is past the token's hour, so a new one has to be fetched. Clearing the requests
  // keeps the sign-in out of the count below.
  clock_.advance(61min);
  identityBackend_.clearRequests();
  identityBackend_.respond("POST", "/", 500, R"({"__type":"InternalErrorException","message":"down"})");

  platform::Future<std::string> fetching = controller().getAccessToken();
  // Only the sum of the waits is checked, not how it is split between the attempts.
  EXPECT_EQ(elapsedUntilDone(fetching), 27500ms);
  try {
    (void)fetching.get();
    // Reached only if get() returns a token instead of throwing the stored error.
    FAIL() << "a token was handed out";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Failed to get access token: Failed to get access token after 10 retry attempts");
  }
  EXPECT_EQ(identityBackend_.requestCount("POST", "/"), 10u);
}

TEST_F(AuthControllerTest, ASignedOutSessionFailsAtOnceWithTheIdentityClientsOwnError) {
  platform::Future<std::string> fetching = controller().getAccessToken();
  // No time passing and no request sent together show that the retry waits were skipped, in
  // contrast to the 27.5 seconds of a failing service.
  EXPECT_EQ(elapsedUntilDone(fetching), 0ms);
  EXPECT_THROW((void)fetching.get(), platform::SignedOutError);
  EXPECT_TRUE(identityBackend_.requests().empty());
  EXPECT_EQ(logged("warn"), std::vector<std::string>{kSignedOutSkippingRetriesLog});
}

TEST_F(AuthControllerTest, ConcurrentCallersOfAnExpiredTokenShareOneRefresh) {
  signInToIdentity();
  clock_.advance(61min);
  platform::Future<std::string> first = controller().getAccessToken();
  // Called before the loop runs again, so the first fetch is still under way when the second
  // caller arrives.
  platform::Future<std::string> second = controller().getAccessToken();
  EXPECT_EQ(runUntilComplete(first), runUntilComplete(second));
  EXPECT_EQ(identity_.refreshCount(), 1u);
  // The shared token is also looked up at the identity service, so two equal but meaningless
  // strings would not pass.
  EXPECT_TRUE(identity_.accessTokenUser(first.get()).has_value());
}

TEST_F(AuthControllerTest, RestoringAStoredSessionLoadsTheBackendUserAndRecordsTheRestore) {
  // The backend's answers must be in place before the restore, which looks the user up.
  serveKnownUser();
  restoreSession();

  ASSERT_TRUE(currentUser());
  EXPECT_EQ(currentUser()->id, "user-1");
  EXPECT_EQ(controller().name(), "Ada");
  EXPECT_TRUE(controller().hasAuthenticatedApiSession());
  // Comparing the whole list also rules out a second activity for the same restore.
  EXPECT_EQ(bodiesOf("POST", "/go-api/account/activities"),
            std::vector<Json>{Json::parse(R"({"action":"USER_LOGGED_IN",)"
                                          R"("description":"User session restored from existing Cognito session"})")});
  for (const FakeRequest& request : backend_.requests()) {
    const std::string bearer = request.headers.get("Authorization").value_or("");
    // The assertion guards the line below: a missing header gives an empty string, on which
    // substr(7) would throw. Seven is the length of "Bearer " with its space.
    ASSERT_TRUE(bearer.starts_with("Bearer ")) << request.path;
    EXPECT_EQ(identity_.accessTokenUser(bearer.substr(7)), kUserEmail) << request.path;
  }
  EXPECT_EQ(logged("error"), std::vector<std::string>{});
  // Signing out before the search brings the records of the sign-out under the check as well.
  runUntilComplete(controller().signOut());
  for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
    for (const std::string& secret : identity_.issuedSecrets()) {
      EXPECT_EQ(record.dump().find(secret), std::string::npos) << "a token reached the log";
    }
  }
}

TEST_F(AuthControllerTest, WithoutAStoredSessionTheRestoreLeavesNobodySignedInAndLogsNothing) {
  // The backend would recognise the user, so finding nobody signed in comes from the missing
  // session and not from a failed lookup.
  serveKnownUser();
  runUntilComplete(controller().initializeFromSession());
  EXPECT_FALSE(currentUser());
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_EQ(logged("error"), std::vector<std::string>{});
}

// One case: the attributes given to the identity service, and the creation request they must lead
// to. The null cognitoId in the body only holds the place of an id that the test fills in.
struct NewUserCase {
  std::map<std::string, std::string> attributes;
  const char* body;  // what the backend is asked to create
};

// GoogleTest finds this by argument lookup and names a failing case by its expected body instead
// of dumping its bytes.
void PrintTo(const NewUserCase& c, std::ostream* os) { *os << c.body; }

class UnknownBackendUser : public AuthControllerTest, public testing::WithParamInterface<NewUserCase> {};

TEST_P(UnknownBackendUser, IsCreatedFromTheIdentityAttributes) {
  const std::string username = "new@example.com";
  identity_.addUser(username, kUserPassword, GetParam().attributes);
  // The failed lookup by e-mail is what leads the controller to create the user.
  backend_.respond("GET", "/go-api/users/by-email", 404, R"({"error":"not found"})");
  // Echoes the request with an id added, so "user-2" in the state further down proves that the
  // controller took up the backend's answer.
  backend_.on("POST", "/go-api/users", [](const FakeRequest& request) {
    Json user = Json::parse(request.body);
    user["id"] = "user-2";
    return FakeResponse{.body = user.dump()};
  });
  serveActivities();
  runUntilComplete(clients_->identity()->signIn(username, kUserPassword));
  restart();
  runUntilComplete(controller().initializeFromSession());

  // Stops the test on a wrong count, since front() on an empty list is undefined.
  ASSERT_EQ(bodiesOf("POST", "/go-api/users").size(), 1u);
  Json expected = Json::parse(GetParam().body);
  // The identity service assigns this id, so the fixed table of cases cannot contain it.
  expected["cognitoId"] = identity_.user(username)->sub;
  EXPECT_EQ(bodiesOf("POST", "/go-api/users").front(), expected);
  ASSERT_TRUE(currentUser());
  EXPECT_EQ(currentUser()->id, "user-2");
}

// The first case fills every attribute to pin down the renaming, such as "phone_number" to
// "telephone" and "custom:postcode" to "postCode". In both cases userType is "CONTRACTOR" although
// no attribute supplies it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnknownBackendUser,
    testing::Values(NewUserCase{{{"email", "new@example.com"},
                                 {"given_name", "Nia"},
                                 {"family_name", "Ora"},
                                 {"phone_number", "+64211234567"},
                                 {"address", "1 Quay St"},
                                 {"custom:country", "nz"},
                                 {"custom:postcode", "1010"},
                                 {"custom:taxNumber", "123-456-789"}},
                                R"({"cognitoId":null,"email":"new@example.com","firstName":"Nia","lastName":"Ora",)"
                                R"("telephone":"+64211234567","address":"1 Quay St","country":"nz","postCode":"1010",)"
                                R"("taxNumber":"123-456-789","userType":"CONTRACTOR"})"},
                    // Empty attributes are left out; without an e-mail attribute the user name stands in.
                    NewUserCase{{{"given_name", ""}, {"custom:country", ""}, {"custom:postcode", ""}},
                                R"({"cognitoId":null,"email":"new@example.com","userType":"CONTRACTOR"})"}));

TEST_F(AuthControllerTest, SignOutRecordsTheLogoutOnceAndMayRunTwice) {
  serveKnownUser();
  restoreSession();
  // Removes the login activity of the restore, so that only what the sign-outs send is compared.
  backend_.clearRequests();

  platform::Future<void> caller = controller().signOut();
  // Starts while the first sign-out may still be running; the third call comes after both are
  // done. The three together must send a single activity.
  platform::Future<void> event = controller().signOut();
  runUntilComplete(caller);
  runUntilComplete(event);
  runUntilComplete(controller().signOut());

  EXPECT_EQ(bodiesOf("POST", "/go-api/account/activities"),
            std::vector<Json>{Json::parse(R"({"action":"USER_LOGGED_OUT","description":"User logged out"})")});
  EXPECT_FALSE(currentUser());
  EXPECT_FALSE(controller().hasAuthenticatedApiSession());
  EXPECT_EQ(controller().name(), "");
}

// What a screen keeps of the signed-in user, and what the application keeps for itself.
const platform::StateProvider<std::string> openedRecordProvider("openedRecordProvider",
                                                                [](platform::Ref&) { return std::string(); });
// forApplication() is what sets this provider apart from the one above: its value has to survive a
// sign-out.
const platform::StateProvider<std::string> windowSizeProvider =
    platform::StateProvider<std::string>("windowSizeProvider", [](platform::Ref&) {
      return std::string();
    }).forApplication();

TEST_F(AuthControllerTest, ASignOutDropsWhatTheContainerHeldOfTheUserBeforeAnyoneHearsThatNobodyIsSignedIn) {
  serveKnownUser();
  restoreSession();
  container_.notifier(openedRecordProvider).set("Ada's record");
  container_.notifier(windowSizeProvider).set("1450x1000");
  std::vector<std::string> seenAtSignOut;
  auto listening = container_.listen(authControllerProvider, [&](const void*, const auto& next) {
    // A state with no value yet, such as loading, is passed over; only a present value that holds
    // no user counts. Reading the other provider inside the listener catches its content at that
    // very moment, so a reset that came after the announcement would show up as "Ada's record".
    if (next.value() && !*next.value()) seenAtSignOut.push_back(container_.read(openedRecordProvider));
  });

  runUntilComplete(controller().signOut());

  // One entry also means that the signed-out state was announced once.
  EXPECT_EQ(seenAtSignOut, std::vector<std::string>{""});
  EXPECT_EQ(container_.read(windowSizeProvider), "1450x1000") << "what lives for the application stays";
}

TEST_F(AuthControllerTest, AnotherUserSigningInEndsTheFirstUsersSessionAndAProfileReloadDoesNot) {
  constexpr const char* kOtherEmail = "grace@example.com";
  identity_.addUser(kOtherEmail, kUserPassword, {{"email", kOtherEmail}, {"given_name", "Grace"}});
  // Answers by the e-mail asked for, so the two accounts resolve to different backend ids; any
  // other address gets the first user's record.
  backend_.on("GET", "/go-api/users/by-email", [this](const FakeRequest& request) {
    ++userLookups_;
    const std::string email = request.queryParams.count("email") ? request.queryParams.at("email") : "";
    if (email == kOtherEmail) return FakeResponse{.body = R"({"id":"user-2","email":"grace@example.com"})"};
    return FakeResponse{.body = userRecord_};
  });
  serveActivities();
  backend_.on("PATCH", "/go-api/users/user-1",
              [this](const FakeRequest&) { return FakeResponse{.body = userRecord_}; });
  restoreSession();
  // The second sign-in below goes straight to the identity client, so the controller learns of it
  // only through this listener.
  controller().setupAuthListener();
  container_.notifier(openedRecordProvider).set("Ada's record");

  // The reload brings back the same id, "user-1", and so must not count as a change of user.
  runUntilComplete(controller().updateProfile({.firstName = "Ada", .lastName = "L", .telephone = "1"}));
  EXPECT_EQ(container_.read(openedRecordProvider), "Ada's record") << "the same user: nothing is read again";

  runUntilComplete(clients_->identity()->signIn(kOtherEmail, kUserPassword));
  // The sign-in future belongs to the identity client and may complete before the controller has
  // loaded the new user, hence the further wait.
  runLoopUntil([&] { return currentUser() && currentUser()->id == std::optional<std::string>("user-2"); });
  EXPECT_EQ(container_.read(openedRecordProvider), "");
}

TEST_F(AuthControllerTest, ASignInAfterASignOutDropsWhatWasBuiltWhileNobodyWasSignedIn) {
  serveKnownUser();
  restoreSession();
  controller().setupAuthListener();
  runUntilComplete(controller().signOut());
  ASSERT_EQ(currentUser(), nullptr);
  // Set while nobody is signed in. The same user returning must still clear it, so going from no
  // user to a user resets the container too.
  container_.notifier(openedRecordProvider).set("read while signed out");

  runUntilComplete(clients_->identity()->signIn(kUserEmail, kUserPassword));
  runLoopUntil([&] { return currentUser() != nullptr; });
  EXPECT_EQ(container_.read(openedRecordProvider), "");
}

TEST_F(AuthControllerTest, UpdatingTheProfileWithTheThreeRequiredFieldsSendsThoseThreeKeys) {
  serveKnownUser();
  restoreSession();
  // Merges the changes into the stored record, so that the lookup after the update returns the new
  // name.
  backend_.on("PATCH", "/go-api/users/user-1", [this](const FakeRequest& request) {
    Json user = Json::parse(userRecord_);
    user.update(Json::parse(request.body));
    userRecord_ = user.dump();
    return FakeResponse{.body = userRecord_};
  });

  runUntilComplete(controller().updateProfile({.firstName = "Ada", .lastName = "Lovelace", .telephone = "+44 20"}));

  // Exact equality shows that fields not passed to the update are left out, not sent as null or
  // empty.
  EXPECT_EQ(bodiesOf("PATCH", "/go-api/users/user-1"),
            std::vector<Json>{Json::parse(R"({"firstName":"Ada","lastName":"Lovelace","telephone":"+44 20"})")});
  // One lookup for the restore and one to reload the user after the update.
  EXPECT_EQ(userLookups_, 2);
  ASSERT_TRUE(currentUser());
  EXPECT_EQ(currentUser()->lastName, "Lovelace");
}

TEST_F(AuthControllerTest, UpdatingTheProfileWithoutAUserFailsAndLeavesTheStateAlone) {
  platform::Future<void> updating = controller().updateProfile({.firstName = "A", .lastName = "B", .telephone = "C"});
  try {
    runUntilComplete(updating);
    FAIL() << "the update ran";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "User not logged in");
  }
  // The failure reaches the caller through the future alone; the provider's state takes on no
  // error, and no request goes out.
  EXPECT_FALSE(container_.read(authControllerProvider).hasError());
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(AuthControllerTest, TheAdminGroupCountsWhenOnlyTheIdTokenListsIt) {
  for (const bool listed : {false, true}) {
    // The groups are set before signing in, so that the tokens issued then carry them. The
    // sign-out at the end of each pass makes the next one start with fresh tokens.
    identity_.setIdTokenGroups(
        kUserEmail, listed ? std::vector<std::string>{"staff", "tessarel_admin"} : std::vector<std::string>{"staff"});
    signInToIdentity();
    EXPECT_EQ(runUntilComplete(controller().isTessarelAdmin()), listed);
    runUntilComplete(clients_->identity()->signOut());
  }
}

TEST_F(AuthControllerTest, ASignInEventLoadsTheUserAndRunsTheLoginTrackingOnce) {
  serveKnownUser();
  int trackings = 0;
  // The listener and the callback are registered before the sign-in whose event they are to
  // receive.
  controller().setupAuthListener();
  controller().setLoginTrackingCallback([&trackings] { ++trackings; });

  signInToIdentity();
  runLoopUntil([&] { return trackings > 0; });
  // The wait above ends at the first tracking; settling afterwards gives a second one the chance
  // to appear, without which the count of 1 would prove little.
  settle();

  ASSERT_TRUE(currentUser());
  EXPECT_EQ(currentUser()->email, kUserEmail);
  EXPECT_EQ(trackings, 1);
  EXPECT_EQ(userLookups_, 1);
}

TEST_F(AuthControllerTest, ASessionTheServiceNoLongerAcceptsIsClearedWithoutAnErrorState) {
  serveKnownUser();
  signInToIdentity();
  // Revoked after the sign-in, so the restarted application finds a stored session that the
  // service then refuses.
  identity_.revokeAllRefreshTokens();
  restart();

  runUntilComplete(controller().initializeFromSession());
  settle();

  EXPECT_FALSE(currentUser());
  EXPECT_FALSE(container_.read(authControllerProvider).hasError());
  // The identity client must have let go of the session as well, not just the controller's state.
  EXPECT_FALSE(clients_->identity()->isSignedIn());
  EXPECT_EQ(logged("error"), std::vector<std::string>{});
}

TEST_F(AuthControllerTest, TokensAreNotHandedOutOnceTheEffectiveEnvironmentUsesAnotherUserPool) {
  signInToIdentity();
  // Shows that the session yields a token first, so the failure below can be put down to the
  // changed environment.
  ASSERT_FALSE(runUntilComplete(controller().getAccessToken()).empty());
  useBuiltInDeploymentSettings();  // the effective environment's pool is no longer the one that issued the token

  EXPECT_THROW(runUntilComplete(controller().getAccessToken(false, true)), platform::SignedOutError);
}

}  // namespace
}  // namespace tessarel::test::auth_controller_test
