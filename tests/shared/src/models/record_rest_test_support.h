#pragma once

// A signed-in user against the fake backend on loopback, for the tests of the records' own REST calls: the global
// provider container with the user's HTTP client, the records' base URL pointed at the backend, and virtual time so
// that retries and time limits take no real time.

#include <glib.h>
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "platform/async/clock.h"
#include "platform/state/global_provider_container.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/config.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/shared/src/api/http_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

// A user signed in through the fake sign-in controller: the container's HTTP client sends the user's token.
class SignedInContainer {
 public:
  explicit SignedInContainer(std::string user = "user-a") : user_(std::move(user)) {
    using Value = platform::AsyncValue<std::shared_ptr<HttpClientWrapper>>;
    listening_ = container.listen(httpClientControllerProvider, [](const Value*, const Value&) {});
    container.notifier(fakeAuthControllerProvider).signIn(user_);
    runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }

  // The Authorization header of the user's client.
  [[nodiscard]] std::string bearer() const { return "Bearer " + FakeAuthController::tokenFor(user_, 0); }
  // The sign-in controller's token fetches so far.
  [[nodiscard]] std::size_t tokenFetches() { return container.notifier(fakeAuthControllerProvider).calls.size(); }
  // Signs the user out, which takes the user's client away.
  void signOut() {
    container.notifier(fakeAuthControllerProvider).signOut();
    runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }

 private:
  ScopedFakeAuthSeam seam_;

 public:
  platform::ProviderContainer container;

 private:
  std::string user_;
  platform::ProviderSubscription listening_;
};

class SignedInBackendTest : public testing::Test {
 protected:
  SignedInBackendTest() : scoped_(clock_) {
    platform::setGlobalProviderContainer(container_);
    Config::overrideRestBaseUrl(backend_.baseUrl());
  }

  ~SignedInBackendTest() override {
    Config::overrideRestBaseUrl(std::nullopt);
    platform::clearGlobalProviderContainer();
  }

  // The bearer token of the user's authenticated client.
  [[nodiscard]] static std::string clientBearer() { return "Bearer " + FakeAuthController::tokenFor("user-a", 0); }

  // The only request the backend received; fails the test when there are more or none.
  [[nodiscard]] const FakeRequest& onlyRequest() const {
    EXPECT_EQ(backend_.requests().size(), 1U);
    if (backend_.requests().empty()) throw std::runtime_error("no request");
    return backend_.requests().front();
  }
  // The only request was `method` to `path` with the signed-in client's token; `what` names the case.
  void expectOnlySignedRequest(const std::string& method, const std::string& path, const std::string& what) const {
    const FakeRequest& sent = onlyRequest();
    EXPECT_EQ(sent.method, method) << what;
    EXPECT_EQ(sent.path, path) << what;
    EXPECT_EQ(sent.headers.get("Authorization"), clientBearer()) << what;
  }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  FakeBackend backend_;
  SignedInContainer signedIn_;
  platform::ProviderContainer& container_ = signedIn_.container;
};

// The message of the failure `future` ends in, of type E.
template <class E, class T>
std::string failureMessageOf(platform::Future<T> future) {
  return failureOf<E>(std::move(future)).what();
}

}  // namespace tessarel::test
