// Speed of the log calls and of draining the telemetry buffer.
//   BM_LogCallWithThreeProperties: one logInfo with three text properties (target: under 5 µs).
//   BM_FlushThousandRecords: 1,000 buffered records sent in batches; "max_block_ms" is the longest single stretch
//   for which the flush held the main loop (target: never over 5 ms). The sender answers in a later loop iteration,
//   as a network sender does; BM_FlushThousandRecordsInstantSender answers at once, the worst case.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <algorithm>
#include <chrono>

#include "shared/src/logging/app_logging_service.h"
#include "shared/src/logging/string_logging_extension.h"

namespace {

using tessarel::AppLoggingService;
using tessarel::Json;
using tessarel::RelayLogSendResult;
using tessarel::platform::Completer;
using tessarel::platform::Future;

void runReadyLoopWork() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

AppLoggingService& initializedService() {
  AppLoggingService& service = AppLoggingService::instance();
  if (!service.isInitialized()) {
    Future<void> initialized = service.initialize("1.0.0");
    runReadyLoopWork();
  }
  return service;
}

void BM_LogCallWithThreeProperties(benchmark::State& state) {
  initializedService();
  for (auto _ : state) {
    tessarel::logInfo("[AssessmentScreen] loaded line items for the current assessment",
                      {{"assessmentId", "3f1c9a52-7d4e-4b8a-9c61-2f0e8d7b5a13"}, {"count", "42"}, {"source", "cache"}});
  }
}
BENCHMARK(BM_LogCallWithThreeProperties);

void fillBuffer(AppLoggingService& service) {
  for (int i = 0; i < 1000; ++i) {
    service.trackTrace("[Bench] record " + std::to_string(i) + " with a message of ordinary length",
                       {{"screen", "assessment"}, {"index", i}, {"detail", "some detail text"}},
                       tessarel::Severity::information);
  }
}

// Longest single main-loop dispatch while a flush of 1,000 records runs.
void measureFlush(benchmark::State& state, bool instant) {
  double maxBlockMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    AppLoggingService service;
    Future<void> initialized = service.initialize("1.0.0");
    fillBuffer(service);
    runReadyLoopWork();
    state.ResumeTiming();

    auto attachStart = std::chrono::steady_clock::now();
    service.attachRelaySender([instant](Json batch) {
      benchmark::DoNotOptimize(batch);
      if (instant) return Future<RelayLogSendResult>::ready(RelayLogSendResult::success);
      Completer<RelayLogSendResult> answer;
      g_idle_add(
          [](gpointer data) -> gboolean {
            auto* pending = static_cast<Completer<RelayLogSendResult>*>(data);
            pending->complete(RelayLogSendResult::success);
            delete pending;
            return G_SOURCE_REMOVE;
          },
          new Completer<RelayLogSendResult>(answer));
      return answer.future();
    });
    maxBlockMs = std::max(
        maxBlockMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - attachStart).count());
    while (!service.bufferedRecords().empty() || g_main_context_pending(nullptr)) {
      const auto start = std::chrono::steady_clock::now();
      g_main_context_iteration(nullptr, FALSE);
      maxBlockMs = std::max(
          maxBlockMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  state.counters["max_block_ms"] = maxBlockMs;
}

void BM_FlushThousandRecords(benchmark::State& state) { measureFlush(state, false); }
BENCHMARK(BM_FlushThousandRecords)->Unit(benchmark::kMillisecond);

void BM_FlushThousandRecordsInstantSender(benchmark::State& state) { measureFlush(state, true); }
BENCHMARK(BM_FlushThousandRecordsInstantSender)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
