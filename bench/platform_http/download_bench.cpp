// Peak memory of a 64 MB download from the loopback fake backend: through HttpTransport::download, which writes the
// body to disk as it arrives, against send(), which holds the whole body. The counter peak_growth_MiB is how far the
// process's peak resident size rose during one download (reset through /proc/self/clear_refs before it); to disk it
// should stay near a few read chunks, in memory it is at least the body's size.
// BM_ReplyPastItsBound: a 256 MB reply of another type than JSON, without a length, read by send() under the default
// bound of 64 MB, as binary (application/octet-stream) and as Latin-1 text; the peak should stay near the bound.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/loop_measures.h"
#include "platform/http/http_transport.h"
#include "tests/support/fake_backend.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kBodyBytes = std::size_t{64} * 1024 * 1024;
constexpr std::size_t kServedChunkBytes = std::size_t{1024} * 1024;

void drainLoop() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

// Serves the body one chunk at a time as the client takes it (`taken` says how much it has), so that the server,
// in this same process, never holds more than a couple of chunks and only the client's memory is measured.
template <class Start, class Taken>
void serveOnce(benchmark::State& state, Start start, Taken taken) {
  test::FakeBackend backend;
  const std::string chunk(kServedChunkBytes, 'x');
  for (auto _ : state) {
    test::FakeStream stream;
    backend.on("GET", "/big", [stream](const test::FakeRequest&) {
      return test::FakeResponse::streaming(stream, "application/octet-stream");
    });
    drainLoop();
    const long before = bench::peakResidentKib(true);
    auto done = start(backend.baseUrl() + "/big");
    while (!stream.connected()) g_main_context_iteration(nullptr, TRUE);
    for (std::size_t sent = 0; sent < kBodyBytes; sent += chunk.size()) {
      stream.write(chunk);
      drainLoop();
      while (taken() + 2 * kServedChunkBytes < sent + chunk.size()) g_main_context_iteration(nullptr, TRUE);
    }
    stream.close();
    while (!done.isReady()) g_main_context_iteration(nullptr, TRUE);
    if (done.error()) state.SkipWithError("the download failed");
    state.counters["peak_growth_MiB"] = static_cast<double>(bench::peakResidentKib(false) - before) / 1024.0;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodyBytes));
}

void BM_DownloadToDisk(benchmark::State& state) {
  // A private folder of this run, never a fixed shared path.
  const std::filesystem::path folder = bench::makeScratchFolder("tessarel-download-bench-XXXXXX");
  if (folder.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  platform::HttpTransport transport;
  serveOnce(
      state,
      [&](const std::string& url) {
        return transport.download(platform::HttpRequest{.url = url}, folder / "body.bin", 30s,
                                  platform::HttpTimeLimitScope::head);
      },
      // What has reached the file so far, under its temporary name (the last run's file is under the final one).
      [&folder] {
        std::size_t size = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
          if (entry.path().filename() != "body.bin") size += entry.file_size();
        }
        return size;
      });
  std::filesystem::remove_all(folder);
}

void BM_WholeBodyInMemory(benchmark::State& state) {
  platform::HttpTransport transport;
  // Reading into memory never waits for a write, so it keeps up with the server on its own.
  serveOnce(
      state,
      [&](const std::string& url) {
        return transport.send(platform::HttpRequest{.url = url}, 30s, platform::HttpTimeLimitScope::head);
      },
      [] { return kBodyBytes; });
}

void BM_ReplyPastItsBound(benchmark::State& state) {
  constexpr std::uint64_t kHugeBytes = std::uint64_t{256} * 1024 * 1024;
  const std::string type = state.range(0) == 0 ? "application/octet-stream" : "text/plain";
  test::FakeBackend backend;
  platform::HttpTransport transport;
  for (auto _ : state) {
    const test::FakeLargeBody huge(kHugeBytes, '\xE9', {}, false);
    backend.on("GET", "/huge", [huge, type](const test::FakeRequest&) {
      return test::FakeResponse{.contentType = type, .largeBody = huge};
    });
    drainLoop();
    const long before = bench::peakResidentKib(true);
    auto done = transport.send(platform::HttpRequest{.url = backend.baseUrl() + "/huge"}, 30s,
                               platform::HttpTimeLimitScope::head);
    while (!done.isReady()) g_main_context_iteration(nullptr, TRUE);
    if (!done.error()) state.SkipWithError("the reply was read whole");
    state.counters["peak_growth_MiB"] = static_cast<double>(bench::peakResidentKib(false) - before) / 1024.0;
    state.counters["served_MiB"] = static_cast<double>(huge.sent()) / (1024.0 * 1024.0);
  }
}

BENCHMARK(BM_DownloadToDisk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WholeBodyInMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplyPastItsBound)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1);

}  // namespace
}  // namespace tessarel

BENCHMARK_MAIN();
