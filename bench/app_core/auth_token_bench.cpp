// The path every REST call takes for its bearer token: AuthController::getAccessToken with a cached token that has
// more than ten minutes left. Signs in once against the fake identity service, then asks for the token in a loop;
// "identity_requests" counts the identity service's requests during the loop (it must stay 0: no I/O).

#include <benchmark/benchmark.h>
#include <glib.h>

#include <memory>
#include <string>

#include "app/core/auth_controller.h"
#include "app/core/cloud_clients.h"
#include "platform/identity/credential_store.h"
#include "platform/state/provider_container.h"
#include "shared/src/config/deployment_settings.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fake_identity_service.h"

namespace tessarel {
namespace {

using platform::Future;

template <class T>
T await(Future<T> future) {
  while (!future.isReady()) g_main_context_iteration(nullptr, TRUE);
  if constexpr (!std::is_void_v<T>) return future.get();
}

void BM_CachedAccessToken(benchmark::State& state) {
  test::FakeBackend identityBackend;
  test::FakeIdentityService identity(identityBackend);
  identity.addUser("ada@example.com", "Correct-Horse-7", {{"email", "ada@example.com"}});
  DeploymentSettings settings;
  settings.userPoolId = test::FakeIdentityService::kUserPoolId;
  settings.appClientId = test::FakeIdentityService::kClientId;
  settings.identityPoolId = test::FakeIdentityService::kIdentityPoolId;
  settings.userPoolEndpoint = identityBackend.baseUrl() + "/";
  settings.identityPoolEndpoint = identityBackend.baseUrl() + "/";
  settings.hostedSignInEndpoint = identityBackend.baseUrl();
  settings.storageEndpoint = identityBackend.baseUrl();
  settings.restUrl = settings.webAppUrl = identityBackend.baseUrl();
  settings.bucket = settings.dataBucket = "bucket";
  settings.region = "eu-central-1";
  useDeploymentSettings(settings);
  auto store = std::make_shared<platform::MemoryCredentialStore>();
  auto clients = CloudClients::create({.storeFactory = [store] { return store; }, .launcher = {}, .configText = {}});
  CloudClients::install(clients);
  await(clients->configureForCurrentEnvironment());
  (void)await(clients->identity()->signIn("ada@example.com", "Correct-Horse-7"));

  platform::ProviderContainer container;
  AuthController& controller = container.notifier(authControllerProvider);
  const std::string first = await(controller.getAccessToken());
  const std::size_t before = identityBackend.requests().size();
  for (auto _ : state) {
    Future<std::string> token = controller.getAccessToken();
    if (!token.isReady() || token.get() != first) state.SkipWithError("the cached token was not handed out at once");
    benchmark::DoNotOptimize(token);
  }
  state.counters["identity_requests"] = static_cast<double>(identityBackend.requests().size() - before);
  CloudClients::install(nullptr);
}

BENCHMARK(BM_CachedAccessToken)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessarel

BENCHMARK_MAIN();
