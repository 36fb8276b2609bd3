// The main loop's cost of reading a 2 MB agent state reply, for the target "off the main loop; no frame over 16 ms".
// Both read the same reply from the fake backend on loopback (served by the same loop, a copy of a ready body);
// longest_turn_ms is the loop's longest stall, the longest frame it would have held up.
//   BM_StateReadDecodedOnLoop: the baseline, the reply's JSON parsed and read into its record on the loop.
//   BM_StateReadThroughTheService: GoAgentRestService::getState, which reads the record on the worker pool.
//   BM_StateReplyOnly: the same request with no reading at all, the transport's and the fake server's own share.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "bench/support/loop_measures.h"
#include "bench/support/transcript_message_json.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/models/chat/session_state_buffer.h"
#include "shared/src/services/chat/go_agent_rest_service.h"
#include "tests/support/fake_backend.h"

namespace tessarel {
namespace {

constexpr int kMessages = 4800;
constexpr const char* kStatePath = "/go-api/agent/sessions/s1/state";
// An unsigned token that expires in 2100, so the client never asks for another.
constexpr const char* kToken = "eyJhbGciOiJub25lIn0.eyJleHAiOjQxMDI0NDQ4MDB9.sig";

// About 2 MB: a long conversation with a tool part on every other message.
const std::string& stateBody() {
  static const std::string text = [] {
    const Json call = {{"name", "measure_wall"},
                       {"arguments", {{"image", "i1"}, {"unit", "m"}, {"wall", "north"}}},
                       {"result", std::string(320, 'r')}};
    Json messages = Json::array();
    for (int n = 0; n < kMessages; ++n) {
      messages.push_back(
          bench::transcriptMessageJson(n,
                                       "The north wall of the kitchen shows water damage along the skirting, item " +
                                           std::to_string(n) + ". Measure the affected area and add the lining.",
                                       call));
    }
    return Json{{"version", 40}, {"status", "idle"}, {"agent_type", "build"}, {"messages", std::move(messages)}}.dump();
  }();
  return text;
}

std::shared_ptr<HttpClientWrapper> tokenClient() {
  const auto token = [] { return platform::Future<std::optional<std::string>>::ready(std::string(kToken)); };
  return std::make_shared<HttpClientWrapper>(token, token);
}

template <class Read>
void measureReads(benchmark::State& bench, Read read) {
  test::FakeBackend backend;
  backend.setRecording(false);
  backend.respond("GET", kStatePath, 200, stateBody());
  Config::overrideRestBaseUrl(backend.baseUrl());
  const std::shared_ptr<HttpClientWrapper> client = tokenClient();
  double longest = 0;
  std::size_t messages = 0;
  // The first read pays for the connection and the pool's threads.
  (void)read(client, backend.baseUrl() + kStatePath);
  for (auto _ : bench) {
    SessionStateBuffer buffer;
    {
      const bench::LoopStallProbe probe;
      buffer = read(client, backend.baseUrl() + kStatePath);
      g_main_context_iteration(nullptr, FALSE);  // the probe's next turn ends the stall the last step made
      longest = std::max(longest, probe.longestMs());
    }
    messages = buffer.messages.size();
  }
  bench.counters["longest_turn_ms"] = longest;
  bench.counters["messages"] = static_cast<double>(messages);
  bench.counters["reply_MB"] = static_cast<double>(stateBody().size()) / 1e6;
  Config::overrideRestBaseUrl(std::nullopt);
}

void BM_StateReadDecodedOnLoop(benchmark::State& bench) {
  measureReads(bench, [](const std::shared_ptr<HttpClientWrapper>& client, const std::string& url) {
    const HttpResponse response = bench::runLoopUntilReady(client->get(url, "getAgentState"));
    return SessionStateBuffer::fromJson(*response.json());
  });
}
BENCHMARK(BM_StateReadDecodedOnLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StateReadThroughTheService(benchmark::State& bench) {
  measureReads(bench, [](const std::shared_ptr<HttpClientWrapper>& client, const std::string&) {
    return bench::runLoopUntilReady(GoAgentRestService(client).getState("s1"));
  });
}
BENCHMARK(BM_StateReadThroughTheService)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StateReplyOnly(benchmark::State& bench) {
  measureReads(bench, [](const std::shared_ptr<HttpClientWrapper>& client, const std::string& url) {
    benchmark::DoNotOptimize(bench::runLoopUntilReady(client->get(url, "getAgentState")).body().size());
    return SessionStateBuffer{};
  });
}
BENCHMARK(BM_StateReplyOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tessarel
