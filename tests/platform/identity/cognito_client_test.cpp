/*
 * Runs a CognitoClient against a fake identity service and checks the life of a session: sign-in,
 * refresh, expiry, sign-out, restore and temporary credentials. The calls return futures that
 * runUntilComplete drives, sessions go to a memory store, and the fake backend records requests so
 * that tests can read bodies and count calls. Time comes from a virtual clock, so a token is aged
 * by advancing it past its 3600 seconds. Auth events arrive through the main loop, which is why
 * assertions about them come after settle().
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "platform/identity/cognito_client.h"
#include "platform/identity/cognito_error.h"
#include "tests/platform/identity/identity_test_env.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

using platform::AuthEvent;
using platform::AuthSession;
using platform::CognitoError;
using platform::SignedOutError;

// Tue 5 Mar 2024 07:08:09 UTC: a day below 10, so a zero-padded TIMESTAMP would be refused.
constexpr std::int64_t kStartMillis = 1709622489'000;
constexpr const char* kPassword = "Correct-Horse-7";

// The constructor body runs once all members exist, so the client can be given the store and the
// service's address there. Each test starts with one known user, nobody signed in and an empty
// event list.
class CognitoClientTest : public testing::Test {
 protected:
  CognitoClientTest() {
    service.addUser("ada", kPassword, {{"email", "ada@example.com"}});
    client = platform::CognitoClient::create(fakeIdentityConfig(service.baseUrl()), store, {});
    subscription = client->authEvents().listen([this](const AuthEvent& event) { events.push_back(event); });
  }

  // Gives the body of the first recorded request for the operation, so a repeated call shows its
  // earliest body. The leading dot makes the whole operation name match, not just its ending. With
  // no match the result is empty text, which nlohmann::json::parse rejects by throwing, so a
  // request that was never sent still fails the test.
  std::string requestBody(const std::string& operation) const {
    for (const RecordedRequest& request : backend.requests()) {
      if (request.headers.get("X-Amz-Target").value_or("").ends_with("." + operation)) return request.body;
    }
    return "";
  }

  AuthSession signIn(const std::string& password = kPassword) {
    return runUntilComplete(client->signIn("ada", password));
  }

  // Lets posted stream events arrive.
  void settle() {
    // Waits until the default main context has nothing pending. A check that no event came would
    // prove little before this, as the event could still be queued.
    runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }

  // The clock is declared before the scope that refers to it, so it is destroyed after that scope.
  platform::VirtualClock clock{kStartMillis};
  platform::ScopedClock scopedClock{clock};
  FakeBackend backend;
  FakeIdentityService service{backend};
  // Shared, so that a test can create a second client on the same store.
  std::shared_ptr<platform::MemoryCredentialStore> store = std::make_shared<platform::MemoryCredentialStore>();
  std::shared_ptr<platform::CognitoClient> client;
  std::vector<AuthEvent> events;
  // Declared last and therefore destroyed first: the listener captures this and appends to events,
  // so it should be gone before that vector is.
  platform::Subscription subscription;
};

TEST_F(CognitoClientTest, SigningInWithTheRightPasswordGivesTokensAndStoresTheSession) {
  const AuthSession session = signIn();
  settle();

  EXPECT_FALSE(session.accessToken.empty());
  EXPECT_FALSE(session.idToken.empty());
  EXPECT_FALSE(session.refreshToken.empty());
  // The virtual clock stands still during sign-in, so the expiry is exact: 1709622489000 + 3600000
  // = 1709626089000.
  EXPECT_EQ(session.expiresAtMillis, kStartMillis + 3600'000);
  EXPECT_TRUE(client->isSignedIn());
  EXPECT_EQ(events, std::vector{AuthEvent::signedIn});
  const auto stored = store->entries().find({FakeIdentityService::kUserPoolId, FakeIdentityService::kClientId});
  // ASSERT rather than EXPECT, because the next line dereferences the iterator.
  ASSERT_NE(stored, store->entries().end());
  EXPECT_EQ(platform::decodeAuthSession(stored->second)->refreshToken, session.refreshToken);

  for (const RecordedRequest& request : backend.requests()) {
    EXPECT_EQ(request.headers.get("Content-Type"), "application/x-amz-json-1.1");
  }
  const auto initiate = nlohmann::json::parse(requestBody("InitiateAuth"));
  EXPECT_EQ(initiate["AuthFlow"], "USER_SRP_AUTH");
  EXPECT_FALSE(initiate["AuthParameters"].contains("SECRET_HASH"));  // the public app client has no secret
  const auto respond = nlohmann::json::parse(requestBody("RespondToAuthChallenge"));
  EXPECT_EQ(respond["ChallengeResponses"]["TIMESTAMP"], "Tue Mar 5 07:08:09 UTC 2024");
  EXPECT_EQ(service.callCount("InitiateAuth"), 1u);
  EXPECT_EQ(service.callCount("RespondToAuthChallenge"), 1u);
}

TEST_F(CognitoClientTest, SigningInWithAWrongPasswordFailsWithTheServiceMessage) {
  try {
    signIn("wrong-password");
    FAIL() << "the sign-in succeeded";
  } catch (const CognitoError& error) {
    EXPECT_EQ(error.name(), "NotAuthorizedException");
    EXPECT_STREQ(error.what(), "Incorrect username or password.");
  }
  settle();
  EXPECT_FALSE(client->isSignedIn());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(store->entries().empty());
}

TEST_F(CognitoClientTest, AnExpiredAccessTokenIsRefreshedOnceForAllWaitingCallers) {
  const AuthSession first = signIn();
  EXPECT_EQ(runUntilComplete(client->session()).accessToken, first.accessToken);
  EXPECT_EQ(service.refreshCount(), 0u);

  // One second past the 3600-second lifetime, so the access token has expired.
  clock.advance(std::chrono::seconds(3601));
  // Both calls are made before the loop runs again, so the second arrives while the first is still
  // waiting. The refresh count of 1 below shows that they share one request.
  platform::Future<AuthSession> one = client->session();
  platform::Future<AuthSession> two = client->session();
  const AuthSession refreshed = runUntilComplete(one);
  EXPECT_EQ(runUntilComplete(two).accessToken, refreshed.accessToken);
  EXPECT_EQ(runUntilComplete(client->session()).accessToken, refreshed.accessToken);

  EXPECT_EQ(service.refreshCount(), 1u);
  EXPECT_NE(refreshed.accessToken, first.accessToken);
  // A refresh replaces the access token but keeps the refresh token from the sign-in.
  EXPECT_EQ(refreshed.refreshToken, first.refreshToken);
  // The service takes the new access token, which it would refuse had it expired.
  EXPECT_EQ(runUntilComplete(client->getUser()).username, "ada");
  // getUser was the last call, so the last recorded request is its own.
  EXPECT_EQ(nlohmann::json::parse(backend.requests().back().body)["AccessToken"], refreshed.accessToken);
}

TEST_F(CognitoClientTest, AForcedRefreshReplacesTokensThatAreStillValid) {
  const AuthSession first = signIn();
  // With 1 of 3600 seconds gone the token is still valid, so the refresh comes from the true
  // argument alone.
  clock.advance(std::chrono::seconds(1));

  const AuthSession forced = runUntilComplete(client->session(true));
  EXPECT_EQ(service.refreshCount(), 1u);
  EXPECT_NE(forced.accessToken, first.accessToken);
  // The forced tokens become the current session: a plain call returns them and the count stays at
  // 1.
  EXPECT_EQ(runUntilComplete(client->session()).accessToken, forced.accessToken);
  EXPECT_EQ(service.refreshCount(), 1u);
}

TEST_F(CognitoClientTest, ARevokedRefreshTokenGivesTheSignedOutErrorAndSessionExpired) {
  signIn();
  service.revokeAllRefreshTokens();
  clock.advance(std::chrono::seconds(3601));

  // The service's refusal of the refresh token is final, so the client drops the session, clears
  // the store and reports sessionExpired.
  EXPECT_THROW(runUntilComplete(client->session()), SignedOutError);
  settle();
  EXPECT_EQ(events, (std::vector{AuthEvent::signedIn, AuthEvent::sessionExpired}));
  EXPECT_FALSE(client->isSignedIn());
  EXPECT_TRUE(store->entries().empty());
  EXPECT_THROW(runUntilComplete(client->getUser()), SignedOutError);
  // The one refresh counted is the refused one. getUser found no session left and did not try
  // another.
  EXPECT_EQ(service.refreshCount(), 1u);
}

TEST_F(CognitoClientTest, ARefreshThatFailsOnTheWayKeepsTheSession) {
  signIn();
  clock.advance(std::chrono::seconds(3601));
  // A 503 says nothing about whether the refresh token is still good. Unlike the revoked token
  // above, it must leave the user signed in, the stored entry in place and no sessionExpired
  // event.
  backend.respond("POST", "/", 503, "");
  EXPECT_THROW(runUntilComplete(client->session()), CognitoError);
  settle();
  EXPECT_TRUE(client->isSignedIn());
  EXPECT_EQ(events, std::vector{AuthEvent::signedIn});
  EXPECT_FALSE(store->entries().empty());
}

TEST_F(CognitoClientTest, AServiceThatNeverAnswersFailsTheCallWithANetworkErrorAfterThirtySecondsOfTheClock) {
  // The held response never completes, so only the client's own timeout can end the call.
  backend.on("POST", "/", [](const RecordedRequest&) { return FakeResponse{.hold = FakeHold()}; });
  const auto start = clock.now();
  try {
    signIn();
    // Does not return from the test, so the checks after the catch still run.
    ADD_FAILURE() << "the sign-in succeeded";
  } catch (const CognitoError& error) {
    EXPECT_EQ(error.name(), "NetworkError");
  }
  // Measured on the virtual clock, which the test body itself never advances; the wait accounts
  // for exactly 30 seconds.
  EXPECT_EQ(clock.now() - start, std::chrono::seconds(30));
  EXPECT_FALSE(client->isSignedIn());
}

TEST_F(CognitoClientTest, WithoutASessionEveryTokenCallIsSignedOut) {
  EXPECT_THROW(runUntilComplete(client->session()), SignedOutError);
  EXPECT_THROW(runUntilComplete(client->getUser()), SignedOutError);
  EXPECT_THROW(runUntilComplete(client->awsCredentials()), SignedOutError);
  // The calls fail before anything is sent.
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(CognitoClientTest, SignUpWritesStandardAndCustomAttributesAndNeedsTheConfirmationCode) {
  // Custom attributes are passed under bare names. The client adds the prefix, so country reaches
  // the service as custom:country, while email and given_name go unchanged.
  platform::SignUpRequest request{
      .username = "grace",
      .password = "Another-Secret-9",
      .attributes = {{"email", "grace@example.com"}, {"given_name", "Grace"}},
      .customAttributes = {{"country", "DE"}, {"postCode", "10115"}, {"taxNumber", "DE123"}}};
  const platform::SignUpResult result = runUntilComplete(client->signUp(request));
  EXPECT_FALSE(result.userConfirmed);
  EXPECT_FALSE(result.userSub.empty());
  ASSERT_TRUE(result.codeDelivery.has_value());
  EXPECT_EQ(result.codeDelivery->deliveryMedium, "EMAIL");

  const FakeIdentityUser user = *service.user("grace");
  EXPECT_EQ(user.attributes, (std::map<std::string, std::string>{{"custom:country", "DE"},
                                                                 {"custom:postCode", "10115"},
                                                                 {"custom:taxNumber", "DE123"},
                                                                 {"email", "grace@example.com"},
                                                                 {"given_name", "Grace"}}));

  try {
    runUntilComplete(client->signIn("grace", "Another-Secret-9"));
    FAIL() << "an unconfirmed user signed in";
  } catch (const CognitoError& error) {
    EXPECT_EQ(error.name(), "UserNotConfirmedException");
  }
  try {
    // The code contains a letter and is seven characters long, so it cannot equal a six-digit one.
    runUntilComplete(client->confirmSignUp("grace", "000000x"));
    FAIL() << "a wrong code confirmed the user";
  } catch (const CognitoError& error) {
    EXPECT_EQ(error.name(), "CodeMismatchException");
  }
  (void)runUntilComplete(client->resendConfirmationCode("grace"));
  // The code is read after the resend, so it is the one the service holds at that point.
  runUntilComplete(client->confirmSignUp("grace", service.user("grace")->confirmationCode));
  EXPECT_FALSE(runUntilComplete(client->signIn("grace", "Another-Secret-9")).accessToken.empty());
}

TEST_F(CognitoClientTest, AForgottenPasswordIsReplacedWithTheResetCode) {
  const platform::CodeDeliveryDetails delivery = runUntilComplete(client->forgotPassword("ada"));
  EXPECT_EQ(delivery.destination, "a***@***");
  runUntilComplete(client->confirmForgotPassword("ada", service.user("ada")->resetCode, "Brand-New-Pass-1"));

  // The reset must retire the old password as well as admit the new one.
  EXPECT_THROW(signIn(kPassword), CognitoError);
  EXPECT_FALSE(signIn("Brand-New-Pass-1").accessToken.empty());
}

TEST_F(CognitoClientTest, TheSignedInUserReadsAttributesAndChangesThePassword) {
  signIn();
  const platform::CognitoUser user = runUntilComplete(client->getUser());
  EXPECT_EQ(user.username, "ada");
  EXPECT_EQ(user.attributes.at("email"), "ada@example.com");
  EXPECT_EQ(user.attributes.at("sub"), service.user("ada")->sub);

  // The failed attempt must change nothing: the next call still succeeds with the original
  // password.
  EXPECT_THROW(runUntilComplete(client->changePassword("not-the-password", "Next-Pass-22")), CognitoError);
  runUntilComplete(client->changePassword(kPassword, "Next-Pass-22"));
  EXPECT_FALSE(signIn("Next-Pass-22").accessToken.empty());
}

TEST_F(CognitoClientTest, SignOutForgetsTheSessionAndRevokesTheRefreshToken) {
  const AuthSession session = signIn();
  runUntilComplete(client->signOut());
  settle();

  EXPECT_FALSE(client->isSignedIn());
  EXPECT_EQ(events, (std::vector{AuthEvent::signedIn, AuthEvent::signedOut}));
  EXPECT_TRUE(store->entries().empty());
  const auto revoke = nlohmann::json::parse(requestBody("RevokeToken"));
  // Compared with the session captured before the sign-out, since the client has forgotten its
  // tokens by now.
  EXPECT_EQ(revoke["Token"], session.refreshToken);
  EXPECT_EQ(revoke["ClientId"], FakeIdentityService::kClientId);
}

TEST_F(CognitoClientTest, SignOutCompletesWhenTheRevokeFails) {
  signIn();
  // The revoke gets a 500. Signing out is still completed locally, so a user is not kept signed in
  // by a failing service.
  backend.respond("POST", "/", 500, "");
  runUntilComplete(client->signOut());
  settle();
  EXPECT_FALSE(client->isSignedIn());
  EXPECT_EQ(events.back(), AuthEvent::signedOut);
}

TEST_F(CognitoClientTest, AClosedClientDropsItsSessionAndARefreshFinishingLaterStoresNothing) {
  signIn();
  const platform::CredentialKey key{FakeIdentityService::kUserPoolId, FakeIdentityService::kClientId};
  // A copy, so that the comparison below would notice a later write to the entry.
  const std::string stored = store->entries().at(key);
  // Started before close() and not awaited, so the refresh is under way when the client closes.
  // The waiting caller then gets SignedOutError instead of new tokens.
  platform::Future<AuthSession> refreshing = client->session(true);
  client->close();

  EXPECT_FALSE(client->isSignedIn());
  EXPECT_THROW(runUntilComplete(refreshing), SignedOutError);
  EXPECT_THROW(runUntilComplete(client->session()), SignedOutError);
  settle();
  EXPECT_EQ(service.refreshCount(), 1u) << "the refresh was on its way when the client closed";
  EXPECT_EQ(store->entries().at(key), stored) << "the stored session stays for the next client of the pool";
  // Closing is not a sign-out: it sends neither signedOut nor sessionExpired, and leaves the
  // stored entry for restoreSession to find.
  EXPECT_EQ(events, std::vector{AuthEvent::signedIn});
}

TEST_F(CognitoClientTest, AStoredSessionIsTakenUpOnlyByTheSamePoolAndClient) {
  signIn();
  // The second client shares nothing with the first but the store, so its session can only come
  // from there.
  auto sameEnvironment = platform::CognitoClient::create(fakeIdentityConfig(service.baseUrl()), store, {});
  EXPECT_TRUE(runUntilComplete(sameEnvironment->restoreSession()));
  EXPECT_EQ(runUntilComplete(sameEnvironment->getUser()).username, "ada");

  platform::CognitoConfig other = fakeIdentityConfig(service.baseUrl());
  // The pool stays the same and only the client id differs, which is enough to miss the stored
  // entry.
  other.clientId = "another-client";
  auto otherEnvironment = platform::CognitoClient::create(other, store, {});
  EXPECT_FALSE(runUntilComplete(otherEnvironment->restoreSession()));
  EXPECT_FALSE(otherEnvironment->isSignedIn());
}

TEST_F(CognitoClientTest, AnUnreadableStoredSessionIsRemoved) {
  // Text that cannot be parsed makes restoreSession answer false rather than throw, and the entry
  // is removed so that it is not met again on the next start.
  runUntilComplete(store->write({FakeIdentityService::kUserPoolId, FakeIdentityService::kClientId}, "{not json"));
  EXPECT_FALSE(runUntilComplete(client->restoreSession()));
  EXPECT_TRUE(store->entries().empty());
}

TEST_F(CognitoClientTest, TheIdentityPoolGivesTemporaryCredentialsThatAreReused) {
  signIn();
  const platform::IdentityPoolCredentials credentials = runUntilComplete(client->awsCredentials());
  EXPECT_TRUE(credentials.accessKeyId.starts_with("ASIAFAKE"));
  EXPECT_FALSE(credentials.secretKey.empty());
  EXPECT_FALSE(credentials.sessionToken.empty());
  EXPECT_EQ(credentials.identityId, "eu-central-1:" + service.user("ada")->sub);
  EXPECT_EQ(credentials.expiresAtMillis, kStartMillis + 3600'000);

  // The same secret key and a count of 1 for both operations show that the second call was
  // answered from the credentials already held.
  EXPECT_EQ(runUntilComplete(client->awsCredentials()).secretKey, credentials.secretKey);
  EXPECT_EQ(service.callCount("GetId"), 1u);
  EXPECT_EQ(service.callCount("GetCredentialsForIdentity"), 1u);
  const auto getId = nlohmann::json::parse(requestBody("GetId"));
  // The login is keyed by the user pool's provider name, host and pool id joined by a slash.
  EXPECT_TRUE(getId["Logins"].contains("cognito-idp.eu-central-1.amazonaws.com/eu-central-1_FakePool"));
  std::set<std::string> targets;
  // Every recorded request must carry the header, as its value is dereferenced unchecked. The set
  // drops repeats, so it shows which operations were used, not how often.
  for (const RecordedRequest& request : backend.requests()) targets.insert(*request.headers.get("X-Amz-Target"));
  EXPECT_EQ(targets, (std::set<std::string>{"AWSCognitoIdentityProviderService.InitiateAuth",
                                            "AWSCognitoIdentityProviderService.RespondToAuthChallenge",
                                            "AWSCognitoIdentityService.GetId",
                                            "AWSCognitoIdentityService.GetCredentialsForIdentity"}));
}

TEST_F(CognitoClientTest, NoPasswordCodeOrTokenReachesAnyLogLine) {
  LogCapture::install();
  // The captured lines are static, so any left by an earlier test are dropped first.
  LogCapture::lines().clear();

  // A failed sign-in comes first, because error paths tend to log more than successful ones.
  EXPECT_THROW(signIn("Wrong-Secret-Guess"), CognitoError);
  signIn();
  clock.advance(std::chrono::seconds(3601));
  (void)runUntilComplete(client->session());
  (void)runUntilComplete(client->awsCredentials());
  runUntilComplete(client->changePassword(kPassword, "Changed-Pass-33"));
  (void)runUntilComplete(client->forgotPassword("ada"));
  runUntilComplete(client->signOut());
  settle();

  // The client's own lines must be among those looked at, or the test would prove nothing.
  ASSERT_TRUE(std::any_of(LogCapture::lines().begin(), LogCapture::lines().end(),
                          [](const std::string& line) { return line.find("RevokeToken") != std::string::npos; }));
  // Asked for after all the calls, so that secrets issued along the way, such as those of the
  // refresh, are in the list.
  std::vector<std::string> secrets = service.issuedSecrets();
  secrets.insert(secrets.end(), {kPassword, "Wrong-Secret-Guess", "Changed-Pass-33"});
  for (const std::string& line : LogCapture::lines()) {
    for (const std::string& secret : secrets) {
      EXPECT_EQ(line.find(secret), std::string::npos) << "a secret reached the log: " << line;
    }
    // Base64 of a JSON object whose first key starts with a letter begins with eyJ, so this also
    // catches a token that is not in the list.
    EXPECT_EQ(line.find("eyJ"), std::string::npos) << "a JWT-shaped text reached the log: " << line;
  }
}

}  // namespace
}  // namespace tessarel::test
