// Box put and get of 10,000 values of 4 KB, each awaited on the main loop as the application does (the target for
// a get is under 50 µs, median), and the SQLite read alone. Run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true for the medians.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/boxes/box_connection.h"
#include "platform/boxes/box_store.h"

namespace {

using tessarel::platform::Box;
using tessarel::platform::BoxConnection;
using tessarel::platform::BoxStore;
using tessarel::platform::Future;

constexpr int kEntries = 10'000;
constexpr std::size_t kValueSize = 4096;

template <class T>
T wait(Future<T> future) {
  while (!future.isReady()) g_main_context_iteration(nullptr, TRUE);
  if constexpr (std::is_void_v<T>) {
    future.get();
  } else {
    return future.get();
  }
}

std::filesystem::path freshDirectory() {
  gchar* made = g_dir_make_tmp("box-bench-XXXXXX", nullptr);
  std::filesystem::path directory = made;
  g_free(made);
  return directory;
}

std::string keyOf(int i) { return "content/sha256/" + std::to_string(1'000'000 + i); }

Box::Bytes valueOf(int i) { return Box::Bytes(kValueSize, static_cast<std::uint8_t>(i)); }

void BM_BoxPut(benchmark::State& state) {
  const std::filesystem::path directory = freshDirectory();
  {
    BoxStore store(directory);
    Box box = wait(store.openBox("bench"));
    int i = 0;
    for (auto _ : state) {
      wait(box.put(keyOf(i % kEntries), valueOf(i)));
      ++i;
    }
    state.SetItemsProcessed(state.iterations());
    wait(box.close());
  }
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_BoxPut)->Iterations(kEntries)->Unit(benchmark::kMicrosecond);

void BM_BoxGet(benchmark::State& state) {
  const std::filesystem::path directory = freshDirectory();
  {
    BoxStore store(directory);
    Box box = wait(store.openBox("bench"));
    for (int i = 0; i < kEntries; ++i) wait(box.put(keyOf(i), valueOf(i)));
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(0, kEntries - 1);
    for (auto _ : state) {
      auto value = wait(box.get(keyOf(pick(random))));
      benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
    wait(box.close());
  }
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_BoxGet)->Iterations(kEntries)->Unit(benchmark::kMicrosecond);

// The SQLite read alone, on the calling thread, to separate the storage cost from the hand-over to the loop.
void BM_BoxConnectionGet(benchmark::State& state) {
  const std::filesystem::path directory = freshDirectory();
  {
    BoxConnection connection;
    (void)connection.open(directory, "bench");
    for (int i = 0; i < kEntries; ++i) connection.put(keyOf(i), valueOf(i));
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(0, kEntries - 1);
    for (auto _ : state) {
      auto value = connection.get(keyOf(pick(random)));
      benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
  }
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_BoxConnectionGet)->Iterations(kEntries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
