#include <benchmark/benchmark.h>

#include <vector>

#include "platform/state/provider_container.h"
#include "platform/state/state_provider.h"

namespace tessarel::platform {
namespace {

inline const auto counterProvider = StateProvider<int>("counterProvider", [](Ref&) { return 0; });

// One set of a provider with N listeners; items are listener calls, so the time per item is the cost per listener.
void notifyListenersOfOneProvider(benchmark::State& state) {
  const auto listenerCount = static_cast<int>(state.range(0));
  ProviderContainer container;
  long long sum = 0;
  std::vector<ProviderSubscription> subscriptions;
  subscriptions.reserve(listenerCount);
  for (int i = 0; i < listenerCount; ++i) {
    subscriptions.push_back(container.listen(counterProvider, [&sum](const int*, const int& next) { sum += next; }));
  }
  auto& counter = container.notifier(counterProvider);
  int value = 0;
  for (auto _ : state) counter.set(++value);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * listenerCount);
}

BENCHMARK(notifyListenersOfOneProvider)->Arg(1000);

}  // namespace
}  // namespace tessarel::platform

BENCHMARK_MAIN();
