/*
 * Construction points the REST base URL at the fake backend and then signs a user in through the
 * fake auth providers; httpClient() afterwards runs the main loop until the client provider
 * completes. The URL override lives in Config, not in the object, so instances must not overlap:
 * the first one destroyed clears the override for the other as well.
 */
#pragma once

// A signed-in user's container against a loopback backend, for the benchmarks that go through the real REST path.

#include <memory>
#include <optional>

#include "app/core/auth_controller.h"
#include "bench/support/loop_measures.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/models/user.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/support/fake_backend.h"

namespace tessarel::bench {

struct SignedInBackend {
  // Members are destroyed in reverse order, so the subscription goes before the container it
  // listens to, and the container before the backend and the seam.
  test::ScopedFakeAuthSeam seam;
  test::FakeBackend backend;
  platform::ProviderContainer container;
  platform::ProviderSubscription client;

  SignedInBackend() {
    Config::overrideRestBaseUrl(backend.baseUrl());
    backend.setRecording(false);
    using Client = platform::AsyncValue<std::shared_ptr<HttpClientWrapper>>;
    client = container.listen(httpClientControllerProvider, [](const Client*, const Client&) {});
    container.notifier(test::fakeAuthControllerProvider).signIn("user-bench");
    container.notifier(authControllerProvider)
        .setState(platform::AsyncValue<std::shared_ptr<User>>::data(
            std::make_shared<User>("user-bench", "bench@b.nz", "Bench", "User")));
  }
  ~SignedInBackend() { Config::overrideRestBaseUrl(std::nullopt); }
  SignedInBackend(const SignedInBackend&) = delete;
  SignedInBackend& operator=(const SignedInBackend&) = delete;

  std::shared_ptr<HttpClientWrapper> httpClient() {
    // Blocks while iterating the default main context; a failed future rethrows its error here.
    return runLoopUntilReady(container.future(httpClientControllerProvider));
  }
};

}  // namespace tessarel::bench
