// The selection bar's status change of 1,000 issues against a loopback backend answering each PUT after 20 ms, in
// real time:
// - BM_BatchStatusThroughTheHub: batchUpdateTaskStatus as the List tab runs it (each a status edit of the project's
//   tasks: the authenticated client, each PUT behind the issue's earlier writes, at most eight in flight), with the
//   longest main-loop stall beside it.
// - BM_BatchStatusOnABareSession: the same PUTs sent eight at a time on a plain SoupSession, the floor to compare.

#include <benchmark/benchmark.h>
#include <libsoup/soup.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/hub_providers/slow_project_backend.h"
#include "hub/providers/issue_batch_controller.h"
#include "platform/state/container_ref_provider.h"
#include "shared/src/models/line_item.h"

namespace {

using namespace tessarel;

constexpr int kIssues = 1000;
constexpr guint kAnswerMs = 20;
constexpr std::size_t kWindow = cadix::kIssueBatchInFlight;

void answerPutsAfter20Ms(test::FakeBackend& backend) {
  for (const char* path : {"/go-api/pm/issues/", "/go-api/pm/projects/"}) {
    backend.onPrefix("PUT", path, [](const test::FakeRequest&) { return bench::answerAfter(kAnswerMs, "{}", 200); });
  }
}

void BM_BatchStatusThroughTheHub(benchmark::State& state) {
  bench::SlowProjectBackend slow("[]");
  answerPutsAfter20Ms(slow.backend);
  (void)slow.httpClient();
  cadix::BatchIssues issues;
  for (int i = 0; i < kIssues; ++i) issues.push_back(std::make_shared<LineItem>("i" + std::to_string(i)));
  double longestStall = 0;
  int stalls = 0;
  bench::maxInFlight = 0;
  for (auto _ : state) {
    bench::LoopStallProbe probe;
    bench::runLoopUntilReady(cadix::batchUpdateTaskStatus(slow.container.read(platform::containerRefProvider), issues,
                                                          ProcessingStatus::succeeded,
                                                          [](const LineItem&) { return std::string("prj-0"); }));
    longestStall = std::max(longestStall, probe.longestMs());
    stalls += probe.gapsOverAFrame();
  }
  state.counters["max_in_flight"] = bench::maxInFlight;
  state.counters["longest_stall_ms"] = longestStall;
  state.counters["stalls_over_16ms"] = stalls;
}

struct BareRun {
  SoupSession* session = nullptr;
  std::string base;
  int next = 0;
  int done = 0;
  std::size_t open = 0;
};

void sendMore(BareRun& run) {
  while (run.open < kWindow && run.next < kIssues) {
    const std::string url = run.base + "/go-api/pm/issues/i" + std::to_string(run.next++);
    SoupMessage* message = soup_message_new("PUT", url.c_str());
    static const char kBody[] = R"({"set":{"status":"SUCCEEDED"}})";
    GBytes* body = g_bytes_new_static(kBody, sizeof kBody - 1);
    soup_message_set_request_body_from_bytes(message, "application/json", body);
    g_bytes_unref(body);
    ++run.open;
    soup_session_send_and_read_async(
        run.session, message, G_PRIORITY_DEFAULT, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          auto& self = *static_cast<BareRun*>(data);
          if (GBytes* read = soup_session_send_and_read_finish(SOUP_SESSION(source), result, nullptr)) {
            g_bytes_unref(read);
          }
          --self.open;
          ++self.done;
          sendMore(self);
        },
        &run);
    g_object_unref(message);
  }
}

void BM_BatchStatusOnABareSession(benchmark::State& state) {
  test::FakeBackend backend;
  backend.setRecording(false);
  answerPutsAfter20Ms(backend);
  SoupSession* session = soup_session_new_with_options("max-conns", 64, "max-conns-per-host", 32, nullptr);
  bench::maxInFlight = 0;
  for (auto _ : state) {
    BareRun run{.session = session, .base = backend.baseUrl()};
    sendMore(run);
    while (run.done < kIssues) g_main_context_iteration(nullptr, TRUE);
  }
  g_object_unref(session);
  state.counters["max_in_flight"] = bench::maxInFlight;
}

BENCHMARK(BM_BatchStatusThroughTheHub)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BatchStatusOnABareSession)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
