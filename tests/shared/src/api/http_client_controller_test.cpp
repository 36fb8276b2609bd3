/*
 * Checks how the HTTP client follows the signed-in user: it is built on sign-in, kept while user
 * and token stay the same, and disposed when the user changes or signs out. Tests drive the fake
 * auth controller with signIn and signOut, call settle so that the scheduled rebuild starts, and
 * then read the client through its provider. The fake backend records what was sent, which shows
 * whose token and cookies a request carried. Tokens can be held back to place a user change in the
 * middle of a fetch.
 */
#include "shared/src/api/http_client_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/async/clock.h"
#include "platform/state/global_provider_container.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"
#include "shared/src/errors/auth_required_exception.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/shared/src/api/http_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using platform::Future;
using test::FakeAuthController;
using test::FakeRequest;
using test::FakeResponse;
using Client = std::shared_ptr<HttpClientWrapper>;

class HttpClientControllerTest : public testing::Test {
 protected:
  HttpClientControllerTest() : scoped_(clock_) {
    // As at start-up, something listens to the controller for the container's whole life.
    using Value = platform::AsyncValue<Client>;
    // The subscription must be kept: without a listener the provider would have nobody to rebuild
    // for when the user changes.
    listening_ = container_.listen(httpClientControllerProvider, [](const Value*, const Value&) {});
    FakeResponse sticky{.status = 200, .body = "{}"};
    sticky.headers.add("Set-Cookie", "AWSALB=of-a");
    backend_.on("GET", "/go-api/sticky", [sticky](const FakeRequest&) { return sticky; });
    backend_.respond("GET", "/go-api/items", 200, "{}");
  }

  FakeAuthController& auth() { return container_.notifier(test::fakeAuthControllerProvider); }

  Client currentClient() { return test::runUntilComplete(container_.future(httpClientControllerProvider)); }

  // Lets the rebuild that a sign-in change scheduled start.
  void settle() {
    // Returns once the main context has nothing ready to run. A token fetch that a test holds back
    // can therefore still be open afterwards.
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }

  std::string url(const std::string& path) const { return backend_.baseUrl() + path; }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  // The order of these members matters: the seam is installed before the container exists and
  // removed after it is gone, and the subscription, declared last, ends before its container.
  test::ScopedFakeAuthSeam seam_;
  test::FakeBackend backend_;
  platform::ProviderContainer container_;
  platform::ProviderSubscription listening_;
};

TEST_F(HttpClientControllerTest, ReadingTheClientWhileSignedOutFailsAndLeavesNoClient) {
  settle();
  // The first round reads the controller's provider, the second the plain client provider; both
  // must give the same failure.
  for (int i = 0; i < 2; ++i) {
    Future<Client> read =
        i == 0 ? container_.future(httpClientControllerProvider) : container_.future(httpClientProvider);
    try {
      (void)test::runUntilComplete(read);
      ADD_FAILURE() << "a client was given";
    } catch (const AuthRequiredException& error) {
      EXPECT_EQ(error.message(), "Cannot create HTTP client: User not authenticated");
    }
  }
  // The missing user is noticed before a token is asked for.
  EXPECT_TRUE(auth().calls.empty());
}

TEST_F(HttpClientControllerTest, RebuildsForTheSameUserAndTokenKeepTheSameClient) {
  auth().signIn("user-a");
  settle();
  const Client first = currentClient();
  EXPECT_EQ(first->currentToken(), FakeAuthController::tokenFor("user-a", 0));
  EXPECT_FALSE(auth().calls.at(0).forceRefresh);
  // Signing in the same user again still causes a rebuild, seen in the second token call below,
  // but the token is equal and so the client object is kept.
  auth().signIn("user-a");
  settle();
  EXPECT_EQ(currentClient(), first);
  EXPECT_EQ(auth().calls.size(), 2U);
  EXPECT_EQ(test::runUntilComplete(container_.future(httpClientProvider)), first);
}

TEST_F(HttpClientControllerTest, ANewUserGetsANewClientAfterTheOldOneWasDisposedAndNoCookieOfTheOldUser) {
  auth().signIn("user-a");
  settle();
  const Client clientA = currentClient();
  (void)test::runUntilComplete(clientA->get(url("/go-api/sticky")));
  (void)test::runUntilComplete(clientA->get(url("/go-api/items")));
  // Makes sure that user-a's client really sends the cookie; otherwise its absence for user-b
  // would prove nothing.
  ASSERT_EQ(backend_.requests().back().headers.get("Cookie"), "AWSALB=of-a");

  auth().signIn("user-b");
  settle();
  // Checked before user-b's client is awaited: the old client is already closed by then.
  EXPECT_FALSE(clientA->hasPlatformClient());
  const Client clientB = currentClient();
  EXPECT_NE(clientB, clientA);
  (void)test::runUntilComplete(clientB->get(url("/go-api/items")));
  EXPECT_EQ(backend_.requests().back().headers.get("Authorization"),
            "Bearer " + FakeAuthController::tokenFor("user-b", 0));
  EXPECT_FALSE(backend_.requests().back().headers.has("Cookie"));
}

TEST_F(HttpClientControllerTest, ATokenOfTheOldUserArrivingAfterAnotherSignedInIsRefused) {
  auth().signIn("user-a");
  settle();
  const Client clientA = currentClient();
  // With 60 seconds left the token is too short-lived to use, so the next call has to fetch
  // another one, with forceRefresh set.
  clientA->setCurrentToken(test::makeToken("user-a-expiring", std::chrono::seconds(60)));
  auth().holdTokens = true;
  Future<HttpResponse> lateCall = clientA->get(url("/go-api/items"));
  ASSERT_TRUE(test::runLoopUntil([&] { return auth().held.size() == 1; }));
  EXPECT_TRUE(auth().calls.back().forceRefresh);

  auth().signIn("user-b");
  settle();
  // This token was made for user-a when the fetch began, yet arrives when user-b is signed in. The
  // waiting call must fail instead of going out under either identity.
  auth().releaseOldestToken();
  const auto error = test::apiFailureOf(lateCall);
  EXPECT_NE(error->message().find("Authenticated principal changed"), std::string::npos) << error->message();

  // The rebuild for user-b has its own token fetch, which is held as well and must be released
  // before its client can exist.
  ASSERT_TRUE(test::runLoopUntil([&] { return auth().held.size() == 1; }));
  auth().releaseOldestToken();
  const Client clientB = currentClient();
  // The fake counts refreshes across users: user-a's forced refresh raised the count from 0 to 1,
  // so user-b's token is made with 1.
  EXPECT_EQ(clientB->currentToken(), FakeAuthController::tokenFor("user-b", 1));
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(HttpClientControllerTest, SigningOutDisposesTheClientAndTheBuildFailsUntilTheNextSignIn) {
  auth().signIn("user-a");
  settle();
  const Client clientA = currentClient();
  auth().signOut();
  settle();
  EXPECT_FALSE(clientA->hasPlatformClient());
  EXPECT_THROW((void)currentClient(), AuthRequiredException);
  auth().signIn("user-a");
  settle();
  // User and token are the same as before, but a client disposed at sign-out is not taken up
  // again. Holding clientA keeps its address from being reused, so the comparison is reliable.
  EXPECT_NE(currentClient(), clientA);
}

TEST_F(HttpClientControllerTest, TheGlobalReaderNeedsTheGlobalContainer) {
  try {
    (void)readGlobalHttpClient();
    ADD_FAILURE() << "read without a global container";
  } catch (const platform::StateError& error) {
    EXPECT_STREQ(error.what(),
                 "Global provider container not initialized. Call initializeGlobalProviderContainer() first.");
  }
  platform::setGlobalProviderContainer(container_);
  auth().signIn("user-a");
  settle();
  EXPECT_EQ(test::runUntilComplete(readGlobalHttpClient()), currentClient());
  // The global must not keep referring to container_, which is destroyed with this test.
  platform::clearGlobalProviderContainer();
}

}  // namespace
}  // namespace tessarel
