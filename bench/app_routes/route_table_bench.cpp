/*
 * Times the application's route table in two ways: matching parsed locations against its tree, and
 * replacing the router when the signed-in user changes. Both read the router from
 * authRouterProvider in their own container, after setUser has put an auth state there; a null
 * user means signed out.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/router/auth_router.h"
#include "app/routes/route_table.h"
#include "platform/router/location.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/user.h"

namespace {

using namespace tessarel;

const std::vector<std::string> kLocations = {
    "/dashboard",
    "/assessments/123?chat=1",
    "/assessments/a/quotes/q/comparison",
    "/settings/email/preferences",
    "/reports/r1",
    "/contacts/c1/rates",
    "/tickets/t1",
    "/nowhere/at/all",
    "/settings/policies/p",
    "/s/reportpub_abc",
};

void setUser(platform::ProviderContainer& container, std::shared_ptr<User> user) {
  container.notifier(authControllerProvider).setState(platform::AsyncValue<std::shared_ptr<User>>::data(user));
}

// One location matched against every route of the table, the last one (not found) trying them all.
void BM_MatchLocationAgainstRouteTable(benchmark::State& state) {
  platform::ProviderContainer container;
  setUser(container, nullptr);
  const std::shared_ptr<platform::Router> router = container.read(authRouterProvider);
  std::vector<platform::Location> parsed;
  // Parsed up front, so the loop times matching alone.
  for (const std::string& location : kLocations) parsed.push_back(platform::Location::parse(location));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(router->tree().match(parsed[next]));
    // Wraps after the tenth location, so the reported time is a mean over short, deep and
    // unmatched paths.
    next = (next + 1) % parsed.size();
  }
}
BENCHMARK(BM_MatchLocationAgainstRouteTable);

// A sign-in or sign-out: a new router with the whole table takes over the pages and redirects where the user is.
void BM_RebuildRouterOnSignInChange(benchmark::State& state) {
  platform::ProviderContainer container;
  const auto user = std::make_shared<User>("user-1", "ann@example.com", "Ann", "Lee");
  setUser(container, user);
  std::shared_ptr<platform::Router> router = container.read(authRouterProvider);
  router->go("/contacts/c1/rates");
  router->go("/settings/profile");
  bool signedIn = true;
  for (auto _ : state) {
    // Starts true, so the first iteration signs out, the second signs in, and the time averages
    // both.
    signedIn = !signedIn;
    setUser(container, signedIn ? user : nullptr);
    // The previous router stays alive through this variable until the new one is assigned.
    router = container.read(authRouterProvider);
    benchmark::DoNotOptimize(router->location());
    // Returns to the settings page so that each sign-out starts from there; this navigation is
    // timed too.
    if (signedIn) router->go("/settings/profile");
  }
}
BENCHMARK(BM_RebuildRouterOnSignInChange);

}  // namespace

BENCHMARK_MAIN();
