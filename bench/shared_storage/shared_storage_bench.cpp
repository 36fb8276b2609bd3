// The local file cache's start-up over 10,000 entries, and hashing 1 GB against `openssl dgst -sha256` on the same
// file, with the longest main-loop stall seen while hashing.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/storage/file_cache_service.h"
#include "shared/src/files/sha256_file.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

template <class T>
T runLoop(tessarel::platform::Future<T> future) {
  while (!future.isReady()) g_main_context_iteration(nullptr, TRUE);
  if constexpr (std::is_void_v<T>) {
    future.get();
  } else {
    return future.get();
  }
}

const fs::path& scratch() {
  static const fs::path directory = [] {
    gchar* made = g_dir_make_tmp("tessarel-bench-XXXXXX", nullptr);
    fs::path path(made);
    g_free(made);
    return path;
  }();
  return directory;
}

void BM_FileCacheInit(benchmark::State& state) {
  const fs::path store = scratch() / "cache";
  if (!fs::exists(store)) {
    runLoop(tessarel::FileCacheService::init(store));
    for (int i = 0; i < 10000; ++i) {
      char key[96];
      std::snprintf(key, sizeof key, "content/sha256/%064d", i);
      runLoop(tessarel::FileCacheService::put(key, std::vector<std::uint8_t>(64, std::uint8_t(i))));
    }
    runLoop(tessarel::FileCacheService::close());
  }
  for (auto _ : state) {
    runLoop(tessarel::FileCacheService::init(store));
    state.PauseTiming();
    state.counters["entries"] = double(tessarel::FileCacheService::count());
    runLoop(tessarel::FileCacheService::close());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FileCacheInit)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

const fs::path& bigFile() {
  static const fs::path path = [] {
    fs::path file = scratch() / "one-gigabyte.bin";
    std::ofstream out(file, std::ios::binary);
    std::vector<char> block(1 << 20);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = char(i * 131 + 7);
    for (int i = 0; i < 1024; ++i) {
      block[0] = char(i);
      out.write(block.data(), std::streamsize(block.size()));
    }
    return file;
  }();
  return path;
}

double opensslSeconds(const fs::path& file) {
  const std::string command = "openssl dgst -sha256 '" + file.string() + "' > /dev/null";
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) return 0;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Sha256File1GB(benchmark::State& state) {
  const fs::path& file = bigFile();
  opensslSeconds(file);  // warms the page cache for both
  double ours = 0;
  double theirs = 0;
  double maxStallMs = 0;
  for (auto _ : state) {
    Clock::time_point last = Clock::now();
    struct Probe {
      Clock::time_point* last;
      double* maxStallMs;
    } probe{&last, &maxStallMs};
    const guint ticker = g_timeout_add(
        5,
        [](gpointer data) -> gboolean {
          auto* p = static_cast<Probe*>(data);
          const auto now = Clock::now();
          *p->maxStallMs = std::max(*p->maxStallMs, std::chrono::duration<double, std::milli>(now - *p->last).count());
          *p->last = now;
          return G_SOURCE_CONTINUE;
        },
        &probe);
    const auto start = Clock::now();
    benchmark::DoNotOptimize(runLoop(tessarel::sha256File(file.string())));
    ours += std::chrono::duration<double>(Clock::now() - start).count();
    g_source_remove(ticker);
    state.PauseTiming();
    theirs += opensslSeconds(file);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fs::file_size(file)));
  state.counters["rate_vs_openssl"] = theirs / ours;
  state.counters["max_loop_stall_ms"] = maxStallMs;
}
BENCHMARK(BM_Sha256File1GB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  fs::remove_all(scratch(), error);
  return 0;
}
