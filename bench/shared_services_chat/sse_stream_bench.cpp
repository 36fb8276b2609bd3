// Cost of an agent event stream on the client, for the target "10,000 events per second from one stream cost under
// 10% of one core", that is under 100 ms of CPU per 10,000 events. Each iteration handles 10,000 events of a
// realistic mix (streamed tokens, part updates, entity changes, comments and heartbeats, with ids), about 2 MB.
//   BM_DecodeTenThousandEvents: the client's own work per event: the body in 16 KiB chunks through the line
//   reader, the event builder and the decoder (JSON and the event record).
//   BM_StreamTenThousandEvents: the whole road through GoAgentSseService over loopback from the fake backend,
//   written in batches of 100 events, decoded and delivered to one listener. The process's CPU time includes the
//   fake server's side too, so it bounds the client's cost from above.
//   BM_LineThatNeverEnds: a data line that does not end, in 64 KiB reads as the transport makes them, through the
//   line reader and the builder's check of the unfinished line until the event limit refuses it; slowest_read_us is
//   the longest one read took (a frame is 16,667 us) and most_held_KiB what the reader held at most. Its baseline,
//   BM_CopyReadsOfALine, only appends the same reads to one string.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/services/chat/go_agent_sse_service.h"
#include "shared/src/services/chat/sse_event_reader.h"
#include "tests/support/fake_backend.h"

namespace tessarel {
namespace {

constexpr int kEvents = 10000;
constexpr std::size_t kChunkBytes = 16384;
constexpr int kEventsPerWrite = 100;

// The text of event `n` of the mix.
std::string eventText(int n) {
  const std::string id = "id: " + std::to_string(n + 1) + "\n";
  switch (n % 10) {
    case 0:
      return ": keep-alive\n" + id + "event: heartbeat\ndata: {\"timestamp\":1714557600}\n\n";
    case 1:
      return id + "event: part_updated\ndata: {\"session_id\":\"s1\",\"part\":{\"id\":\"p" + std::to_string(n) +
             "\",\"message_id\":\"m1\",\"type\":\"tool\",\"status\":\"running\",\"tool\":{\"tool_call_id\":\"c1\","
             "\"name\":\"measure_wall\",\"arguments\":{\"image\":\"i1\",\"unit\":\"m\"}}}}\n\n";
    case 2:
      return id +
             "event: assessment_entity_changed\ndata: {\"assessmentId\":\"a1\",\"entityType\":\"line_item\","
             "\"action\":\"updated\",\"entityIds\":[\"l1\",\"l2\",\"l3\"]}\n\n";
    default:
      return id + "event: token\ndata: {\"session_id\":\"s1\",\"content\":\"the wall shows water damage near " +
             std::to_string(n) + "\",\"stream_offset\":" + std::to_string(n * 40) + ",\"timestamp\":1714557600}\n\n";
  }
}

const std::string& body() {
  static const std::string text = [] {
    std::string all;
    for (int n = 0; n < kEvents; ++n) all += eventText(n);
    return all;
  }();
  return text;
}

void BM_DecodeTenThousandEvents(benchmark::State& state) {
  const std::string& text = body();
  std::int64_t decoded = 0;
  for (auto _ : state) {
    SseLineReader reader;
    SseEventBuilder builder;
    for (std::size_t at = 0; at < text.size(); at += kChunkBytes) {
      reader.append(std::string_view(text).substr(at, kChunkBytes));
      while (const auto line = reader.nextLine()) {
        if (auto event = builder.addLine(*line)) {
          GoAgentEvent result = decodeSseEvent(*event, "s1");
          benchmark::DoNotOptimize(result);
          ++decoded;
        }
      }
    }
  }
  state.SetItemsProcessed(decoded);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_DecodeTenThousandEvents)->Unit(benchmark::kMillisecond);

constexpr std::size_t kTransportReadBytes = 64 * 1024;

void BM_LineThatNeverEnds(benchmark::State& state) {
  const std::string read(kTransportReadBytes, 'x');
  double slowest = 0;
  std::size_t mostHeld = 0;
  std::int64_t reads = 0;
  for (auto _ : state) {
    SseLineReader reader;
    SseEventBuilder builder;
    (void)builder.addLine("event: token");
    reader.append("data: ");
    try {
      for (;;) {
        const auto start = std::chrono::steady_clock::now();
        reader.append(read);
        while (const auto line = reader.nextLine()) (void)builder.addLine(*line);
        builder.checkUnfinishedLine(reader.unfinishedLine(), reader.unfinishedUnits());
        slowest = std::max(slowest,
                           std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        mostHeld = std::max(mostHeld, reader.heldBytes());
        ++reads;
      }
    } catch (const SseProtocolViolation&) {
    }
  }
  state.counters["slowest_read_us"] = slowest;
  state.counters["most_held_KiB"] = static_cast<double>(mostHeld) / 1024.0;
  state.SetItemsProcessed(reads);
}
BENCHMARK(BM_LineThatNeverEnds)->Unit(benchmark::kMillisecond);

void BM_CopyReadsOfALine(benchmark::State& state) {
  const std::string read(kTransportReadBytes, 'x');
  double slowest = 0;
  std::int64_t reads = 0;
  for (auto _ : state) {
    std::string line;
    while (line.size() <= SseEventBuilder::kMaxDataUnits) {
      const auto start = std::chrono::steady_clock::now();
      line += read;
      benchmark::DoNotOptimize(line.data());
      slowest = std::max(slowest,
                         std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
      ++reads;
    }
  }
  state.counters["slowest_read_us"] = slowest;
  state.SetItemsProcessed(reads);
}
BENCHMARK(BM_CopyReadsOfALine)->Unit(benchmark::kMillisecond);

// An unsigned token that expires in 2100, so the client never asks for another.
constexpr const char* kToken = "eyJhbGciOiJub25lIn0.eyJleHAiOjQxMDI0NDQ4MDB9.sig";

void BM_StreamTenThousandEvents(benchmark::State& state) {
  test::FakeBackend backend;
  test::FakeStream stream;
  backend.on("GET", "/go-api/agent/sessions/s1/stream",
             [stream](const test::FakeRequest&) { return test::FakeResponse::streaming(stream); });
  const auto token = [] { return platform::Future<std::optional<std::string>>::ready(std::string(kToken)); };
  auto client = std::make_shared<HttpClientWrapper>(token, token);
  auto service = GoAgentSseService::create(client);
  std::int64_t received = 0;
  platform::Subscription listening = service->events().listen([&received](const GoAgentEvent&) { ++received; });
  platform::Future<void> connecting = service->connect(backend.baseUrl() + "/go-api/agent/sessions/s1/stream");
  while (!connecting.isReady()) g_main_context_iteration(nullptr, TRUE);
  connecting.get();

  std::vector<std::string> writes;
  for (int n = 0; n < kEvents; n += kEventsPerWrite) {
    std::string batch;
    for (int k = n; k < n + kEventsPerWrite; ++k) batch += eventText(k);
    writes.push_back(std::move(batch));
  }
  std::int64_t target = 0;
  for (auto _ : state) {
    target += kEvents;
    for (const std::string& batch : writes) {
      stream.write(batch);
      while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
    }
    while (received < target) g_main_context_iteration(nullptr, TRUE);
  }
  state.SetItemsProcessed(received);
  service->dispose();
}
BENCHMARK(BM_StreamTenThousandEvents)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace tessarel

BENCHMARK_MAIN();
