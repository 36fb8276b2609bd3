// The local file cache's start-up over 10,000 entries, and hashing 1 GB against `openssl dgst -sha256` on the same
// file, with the longest main-loop stall seen while hashing.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/loop_measures.h"
#include "platform/async/future.h"
#include "shared/src/files/sha256_file.h"
#include "shared/src/storage/file_cache_service.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The folder is made on the first call and the same path is returned after that, so both
// benchmarks and the clean-up in main work on one folder.
const fs::path& scratch() {
  static const fs::path directory = tessarel::bench::makeScratchFolder("tessarel-bench-XXXXXX");
  return directory;
}

// Filling the store takes 10,000 puts, so it happens outside the timed loop and only while the
// folder doesn't exist yet; a repeated run in the same process reuses it.
void BM_FileCacheInit(benchmark::State& state) {
  const fs::path store = scratch() / "cache";
  if (!fs::exists(store)) {
    tessarel::bench::runLoopUntilReady(tessarel::FileCacheService::init(store));
    for (int i = 0; i < 10000; ++i) {
      // 15 characters of prefix, 64 digits and the terminator need 80 bytes, so 96 hold every key.
      // Entry 42 becomes 62 zeros followed by "42".
      char key[96];
      std::snprintf(key, sizeof key, "content/sha256/%064d", i);
      tessarel::bench::runLoopUntilReady(
          tessarel::FileCacheService::put(key, std::vector<std::uint8_t>(64, std::uint8_t(i))));
    }
    // The service is closed after the fill, so that the first timed init opens the store just as
    // the later ones do.
    tessarel::bench::runLoopUntilReady(tessarel::FileCacheService::close());
  }
  for (auto _ : state) {
    tessarel::bench::runLoopUntilReady(tessarel::FileCacheService::init(store));
    // Counting and closing stay out of the measured time, but the close has to come before the
    // next pass calls init again.
    state.PauseTiming();
    state.counters["entries"] = double(tessarel::FileCacheService::count());
    tessarel::bench::runLoopUntilReady(tessarel::FileCacheService::close());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FileCacheInit)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The lambda runs once, on the first call, and writes 1024 blocks of 1 MiB, which is 1,073,741,824
// bytes.
const fs::path& bigFile() {
  static const fs::path path = [] {
    fs::path file = scratch() / "one-gigabyte.bin";
    std::ofstream out(file, std::ios::binary);
    std::vector<char> block(1 << 20);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = char(i * 131 + 7);
    for (int i = 0; i < 1024; ++i) {
      // The first byte is the block number modulo 256, so neighbouring blocks differ; block 256
      // equals block 0 again.
      block[0] = char(i);
      out.write(block.data(), std::streamsize(block.size()));
    }
    // The stream is destroyed as the lambda returns, which flushes and closes the file before a
    // caller gets its path.
    return file;
  }();
  return path;
}

// The time covers starting the shell and the process as well as the hashing. A command that fails
// counts as 0 seconds.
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
    // Held in an optional so that the probe can end in the middle of a pass, before openssl runs.
    std::optional<tessarel::bench::LoopStallProbe> probe(std::in_place);
    const auto start = Clock::now();
    benchmark::DoNotOptimize(tessarel::bench::runLoopUntilReady(tessarel::sha256File(file.string())));
    ours += std::chrono::duration<double>(Clock::now() - start).count();
    maxStallMs = std::max(maxStallMs, probe->longestMs());
    // opensslSeconds blocks this thread, and with it the main loop; a probe still alive then could
    // take that wait for a stall of the hashing.
    probe.reset();
    state.PauseTiming();
    theirs += opensslSeconds(file);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fs::file_size(file)));
  // Both sides hash the same bytes, so the ratio of the times is the inverse ratio of the speeds:
  // 6 s for openssl against 4 s here gives 1.5, and above 1 means that sha256File was faster.
  state.counters["rate_vs_openssl"] = theirs / ours;
  state.counters["max_loop_stall_ms"] = maxStallMs;
}
BENCHMARK(BM_Sha256File1GB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

// Written out instead of BENCHMARK_MAIN because the folder has to be removed after the last
// benchmark. The error_code overload reports a failed removal without throwing.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  fs::remove_all(scratch(), error);
  return 0;
}
