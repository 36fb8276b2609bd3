/*
 * Runs the client's provider sign-in against a fake identity service and checks it from the launch
 * of the browser to the session. Most of the tests hand the client a launcher in place of a
 * browser: one that follows the redirect, one that only notes the URL, or one that does nothing.
 * The result is then read from the future that signInWithProvider returns, from the requests the
 * backend recorded and from the replies kept in the shared BrowserVisit. One test leaves the
 * client out and speaks to the loopback listener directly.
 */
#include <gtest/gtest.h>

#include <glib.h>
#include <libsoup/soup.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/identity/cognito_client.h"
#include "platform/identity/cognito_error.h"
#include "platform/identity/loopback_redirect_listener.h"
#include "platform/identity/pkce.h"
#include "tests/platform/identity/identity_test_env.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

using platform::AuthEvent;
using platform::HostedProvider;
using platform::HostedSignInError;

// Parses what follows the first '?'. Without a '?', find gives npos, and npos + 1 wraps to 0, so
// the whole text is parsed. Percent escapes are decoded, but a plus sign stays a plus sign because
// the form flag is not set.
std::map<std::string, std::string> queryOf(const std::string& url) {
  std::map<std::string, std::string> params;
  GHashTable* table = g_uri_parse_params(url.substr(url.find('?') + 1).c_str(), -1, "&", G_URI_PARAMS_NONE, nullptr);
  GHashTableIter iter;
  gpointer key = nullptr;
  gpointer value = nullptr;
  g_hash_table_iter_init(&iter, table);
  while (g_hash_table_iter_next(&iter, &key, &value)) {
    // Copied into std::string here, since the table owns both texts and frees them on the unref
    // below.
    params[static_cast<const char*>(key)] = static_cast<const char*>(value);
  }
  g_hash_table_unref(table);
  return params;
}

std::string withState(const std::string& url, const std::string& state) {
  const auto at = url.find("state=");
  return url.substr(0, at) + "state=" + state;
}

class HostedSignInTest : public testing::Test {
 protected:
  // Subscribes before the client is handed out, so an event raised early in a sign-in still lands
  // in `events`.
  std::shared_ptr<platform::CognitoClient> clientWith(platform::UrlLauncher launcher) {
    auto client = platform::CognitoClient::create(fakeIdentityConfig(service.baseUrl()), store, std::move(launcher));
    subscriptions.push_back(client->authEvents().listen([this](const AuthEvent& event) { events.push_back(event); }));
    return client;
  }

  FakeBackend backend;
  // Takes the backend in its constructor, so it has to stay declared after it: members are built
  // in order of declaration.
  FakeIdentityService service{backend};
  std::shared_ptr<platform::MemoryCredentialStore> store = std::make_shared<platform::MemoryCredentialStore>();
  std::shared_ptr<BrowserVisit> visit = std::make_shared<BrowserVisit>();
  std::vector<AuthEvent> events;
  // Declared last and therefore destroyed first, while the `events` vector that the listeners
  // write to still exists.
  std::vector<platform::Subscription> subscriptions;
};

// Pairs the enum value given to the client with the text that must appear as identity_provider in
// the authorize URL.
struct ProviderCase {
  HostedProvider provider;
  const char* identityProvider;
};

// GoogleTest finds this by argument-dependent lookup and prints the provider's name for a failing
// case instead of its raw bytes.
void PrintTo(const ProviderCase& c, std::ostream* os) { *os << c.identityProvider; }

class HostedSignInPerProvider : public HostedSignInTest, public testing::WithParamInterface<ProviderCase> {};

TEST_P(HostedSignInPerProvider, CompletesThroughTheLoopbackListenerWithPkce) {
  auto client = clientWith(fakeBrowser(visit));
  const platform::AuthSession session = runUntilComplete(client->signInWithProvider(GetParam().provider));
  // A completed session future does not prove that the event was delivered too, so the loop runs
  // on until it arrives.
  runLoopUntil([this] { return !events.empty(); });

  EXPECT_FALSE(session.accessToken.empty());
  EXPECT_FALSE(session.refreshToken.empty());
  EXPECT_TRUE(client->isSignedIn());
  EXPECT_EQ(events, std::vector{AuthEvent::signedIn});
  // The fake service gives the same user whichever provider was asked for, so the Apple case
  // expects this name as well.
  EXPECT_EQ(runUntilComplete(client->getUser()).username, "Google_108");

  const auto authorize = queryOf(visit->authorizeUrl);
  EXPECT_TRUE(visit->authorizeUrl.starts_with(service.baseUrl() + "/oauth2/authorize?"));
  EXPECT_EQ(authorize.at("identity_provider"), GetParam().identityProvider);
  EXPECT_EQ(authorize.at("code_challenge_method"), "S256");
  EXPECT_EQ(authorize.at("scope"), "openid email profile aws.cognito.signin.user.admin");
  EXPECT_TRUE(authorize.at("redirect_uri").starts_with("http://127.0.0.1:"));
  EXPECT_GE(authorize.at("state").size(), 32u);

  // The page the browser got back tells nothing of what came in.
  const auto redirect = queryOf(visit->authorize.location);
  EXPECT_EQ(visit->redirect.status, 200u);
  EXPECT_NE(visit->redirect.body.find("Sign-in is complete"), std::string::npos);
  EXPECT_EQ(visit->redirect.body.find(redirect.at("code")), std::string::npos);
  EXPECT_EQ(visit->redirect.body.find(redirect.at("state")), std::string::npos);

  // The getUser call above sent the last request, which puts the token exchange second to last.
  // Another service call placed between them would shift this index, and the path check below
  // would stop the test.
  const RecordedRequest& exchange = backend.requests().at(backend.requests().size() - 2);
  ASSERT_EQ(exchange.path, "/oauth2/token");
  const auto form = queryOf("?" + exchange.body);
  // The verifier appears only in the exchange and its hash only in the authorize URL. Hashing the
  // one must give the other, or a real service would refuse the code.
  EXPECT_EQ(platform::pkceChallenge(form.at("code_verifier")), authorize.at("code_challenge"));
  EXPECT_EQ(form.at("redirect_uri"), authorize.at("redirect_uri"));
}

INSTANTIATE_TEST_SUITE_P(Providers, HostedSignInPerProvider,
                         testing::Values(ProviderCase{HostedProvider::google, "Google"},
                                         ProviderCase{HostedProvider::apple, "SignInWithApple"}));

// The launcher only notes the URL, so the test plays the browser by hand and can send other
// requests between the authorize reply and the real redirect.
TEST_F(HostedSignInTest, AForeignRequestGets400AndTheRealReplyStillSignsIn) {
  auto client = clientWith([this](std::string url) {
    visit->authorizeUrl = std::move(url);
    return platform::Future<void>::ready();
  });
  platform::Future<platform::AuthSession> signingIn = client->signInWithProvider(HostedProvider::google);
  runLoopUntil([this] { return !visit->authorizeUrl.empty(); });
  // The reply's location already holds the genuine code and state, but it is not followed until
  // the foreign requests have been answered.
  const BrowserReply authorize = runUntilComplete(browserGet(visit->authorizeUrl));
  const std::string redirectUri = queryOf(visit->authorizeUrl).at("redirect_uri");
  // Any local page can reach the listener's port before the browser comes back.
  for (const std::string& foreign :
       {redirectUri + "?code=evil", redirectUri + "?code=evil&state=forged-state", redirectUri + "?error=denied"}) {
    // The three URLs cover a code without a state, a code with the wrong state and an error
    // without a state. Each must be refused without its text being echoed.
    const BrowserReply reply = runUntilComplete(browserGet(foreign));
    EXPECT_EQ(reply.status, 400u) << foreign;
    EXPECT_EQ(reply.body.find("evil"), std::string::npos);
    EXPECT_EQ(reply.body.find("forged-state"), std::string::npos);
  }
  // Even the foreign error must leave the sign-in waiting; otherwise any local page could end it.
  EXPECT_FALSE(signingIn.isReady());
  EXPECT_EQ(runUntilComplete(browserGet(authorize.location)).status, 200u);
  const platform::AuthSession session = runUntilComplete(signingIn);
  EXPECT_FALSE(session.accessToken.empty());
  EXPECT_TRUE(client->isSignedIn());
  ASSERT_EQ(backend.requestCount("POST", "/oauth2/token"), 1u);
  for (const RecordedRequest& request : backend.requests()) {
    if (request.path == "/oauth2/token") {
      // The code that was exchanged must be the one from the real redirect, not the one sent by a
      // foreign request.
      EXPECT_EQ(queryOf("?" + request.body).at("code"), queryOf(authorize.location).at("code"));
    }
  }
}

TEST_F(HostedSignInTest, ARefusedSignInFailsWithoutATokenExchange) {
  auto client = clientWith(fakeBrowser(visit, [](std::string url) {
    // The state is carried over because the listener answers 400 to an error without it, and the
    // sign-in would go on waiting. So `/callback?code=C&state=S` becomes
    // `/callback?error=access_denied&state=S`.
    const std::string state = queryOf(url).at("state");
    return url.substr(0, url.find('?')) + "?error=access_denied&state=" + state;
  }));
  try {
    runUntilComplete(client->signInWithProvider(HostedProvider::apple));
    FAIL() << "a refused sign-in signed in";
  } catch (const HostedSignInError& error) {
    EXPECT_EQ(error.reason(), HostedSignInError::Reason::refused);
  }
  EXPECT_EQ(backend.requestCount("POST", "/oauth2/token"), 0u);
}

// The refused requests come first, because the one good GET uses the listener up.
TEST_F(HostedSignInTest, TheListenerAnswersOnlyAGetWithItsOwnHostAndOnlyOnce) {
  platform::LoopbackRedirectListener listener(0, "expected-state", std::chrono::minutes(1), {});
  const std::string uri = listener.redirectUri();
  const std::string good = uri + "?code=the-code&state=expected-state";
  // The test asks for port 0 and so does not know the real one; it is read back from the redirect
  // URI to build Host headers with the right port.
  GUri* parsed = g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr);
  const std::string port = std::to_string(g_uri_get_port(parsed));
  g_uri_unref(parsed);

  EXPECT_EQ(runUntilComplete(browserGet(good, "POST")).status, 405u);
  EXPECT_EQ(runUntilComplete(browserGet(good, "HEAD")).status, 405u);
  // The port is right and the name means the same machine, yet the Host differs from the one in
  // the redirect URI, so the request is refused.
  EXPECT_EQ(runUntilComplete(browserGet(good, "GET", "localhost:" + port)).status, 400u);
  EXPECT_EQ(runUntilComplete(browserGet(good, "GET", "attacker.example:" + port)).status, 400u);
  EXPECT_EQ(runUntilComplete(browserGet(uri.substr(0, uri.find("/callback")) + "/favicon.ico")).status, 404u);
  // None of the refusals, though four of them carried the right code and state, may have completed
  // the code.
  EXPECT_FALSE(listener.code().isReady());

  EXPECT_EQ(runUntilComplete(browserGet(good)).status, 200u);
  EXPECT_EQ(runUntilComplete(listener.code()), "the-code");
  // A repeat of the good request gets 410: the listener still answers, but the code is already
  // spent.
  EXPECT_EQ(runUntilComplete(browserGet(good)).status, 410u);
}

TEST_F(HostedSignInTest, TimesOutWhenTheBrowserNeverComesBack) {
  platform::VirtualClock clock;
  // Installed before the client is made, so that the whole sign-in runs under the virtual clock.
  platform::ScopedClock scoped(clock);
  auto client = clientWith([](std::string) { return platform::Future<void>::ready(); });
  try {
    runUntilComplete(client->signInWithProvider(HostedProvider::google));
    FAIL() << "the sign-in finished without a redirect";
  } catch (const HostedSignInError& error) {
    EXPECT_EQ(error.reason(), HostedSignInError::Reason::timedOut);
  }
  EXPECT_FALSE(client->isSignedIn());
}

TEST_F(HostedSignInTest, StopsWhenCancelled) {
  auto client = clientWith([](std::string) { return platform::Future<void>::ready(); });
  platform::CancellationScope scope;
  platform::Future<platform::AuthSession> signingIn = client->signInWithProvider(HostedProvider::google, scope.token());
  // Lets the sign-in run until the loop has nothing left to do, so the cancel meets it while it
  // waits for the redirect and not before it has started.
  runLoopUntil([] { return !g_main_context_pending(nullptr); });
  scope.cancel();
  EXPECT_THROW(runUntilComplete(signingIn), platform::CancelledError);
}

}  // namespace
}  // namespace tessarel::test
