// Cost of decoding one agent event, for the target "decoding an event costs at most twice a bare parse of its data,
// and a 1 MiB token decodes in under 20 ms". Each case runs twice over the same data text:
//   BM_BareParse: the project's bounded JSON parser alone (parseJson), the floor of any decoder.
//   BM_DecodeEvent: decodeSseEvent, the stream client's whole step from the event's data to a GoAgentEvent (the
//   parse, the session id filled in, the event decoder and its records).
// The cases: a streamed token, a tool part update, a "transcript.snapshot" of 50 messages and a 1 MiB token.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/services/chat/go_agent_sse_service.h"
#include "shared/src/services/chat/sse_event_reader.h"

namespace tessarel {
namespace {

SseEvent tokenEvent() {
  return {.type = "token",
          .data = R"({"session_id":"s1","content":"The north wall shows water damage below the window sill",)"
                  R"("stream_offset":4120,"timestamp":1714557600})",
          .sequence = 42};
}

SseEvent toolPartEvent() {
  return {.type = "part_updated",
          .data = R"({"session_id":"s1","part":{"id":"p7","message_id":"m3","type":"tool","status":"running",)"
                  R"("tool":{"tool_call_id":"c1","name":"measure_wall","arguments":{"image":"i1","unit":"m",)"
                  R"("points":[[12.5,40.25],[88.0,40.75]]}},"created_at":"2024-05-01T10:00:00Z"}})",
          .sequence = 43};
}

SseEvent transcriptSnapshotEvent() {
  std::string messages;
  for (int n = 0; n < 50; ++n) {
    const std::string id = std::to_string(n + 1);
    const std::string role = n % 2 == 0 ? "user" : "assistant";
    const std::string text = "Message " + id +
                             ": the ceiling of the kitchen has a stain of about 40 by 60 centimetres near the "
                             "light fitting, the plaster is soft and the paint has lifted along the joint.";
    if (n > 0) messages += ',';
    messages += R"({"id":"m)" + id + R"(","role":")" + role + R"(","content":")" + text +
                R"(","created_at":"2024-05-01T10:00:00Z","parts":[{"id":"p)" + id + R"(","type":"text","text":")" +
                text + R"("}]})";
  }
  return {.type = "transcript.snapshot",
          .data = R"({"session_id":"s1","state_version":"1207","baseline":true,"complete":true,"messages":[)" +
                  messages + R"(],"streaming_text":"","streaming_text_offset":0})",
          .sequence = 44};
}

SseEvent mebibyteTokenEvent() {
  std::string content;
  const std::string sentence = "The gutter above the back door overflows onto the wall. ";
  while (content.size() < std::size_t{1024} * 1024) content += sentence;
  content.resize(std::size_t{1024} * 1024);
  return {.type = "token",
          .data = R"({"session_id":"s1","content":")" + content + R"(","stream_offset":0,"timestamp":1714557600})",
          .sequence = 45};
}

void BM_BareParse(benchmark::State& state, SseEvent (*make)()) {
  const SseEvent event = make();
  for (auto _ : state) {
    Json data = parseJson(event.data);
    benchmark::DoNotOptimize(data);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(event.data.size()));
}

void BM_DecodeEvent(benchmark::State& state, SseEvent (*make)()) {
  const SseEvent event = make();
  for (auto _ : state) {
    GoAgentEvent decoded = decodeSseEvent(event, "s1");
    benchmark::DoNotOptimize(decoded);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(event.data.size()));
}

BENCHMARK_CAPTURE(BM_BareParse, Token, tokenEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeEvent, Token, tokenEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BareParse, ToolPartUpdate, toolPartEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeEvent, ToolPartUpdate, toolPartEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BareParse, TranscriptSnapshotOf50, transcriptSnapshotEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeEvent, TranscriptSnapshotOf50, transcriptSnapshotEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BareParse, MebibyteToken, mebibyteTokenEvent)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeEvent, MebibyteToken, mebibyteTokenEvent)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarel
