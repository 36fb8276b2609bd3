// Costs of a chat session's stream handling, for the targets "a 1 MiB reply streamed as 16,384 tokens through
// decode, fold and publish beside a 2,000-message transcript costs under 1 ms of CPU per token, flat as the text
// grows, and no event blocks the loop past a 16 ms frame" and "a transcript snapshot and a GET state of 1,000
// messages (about 2 MB) each apply in under 15 ms".
//   BM_StreamReplyThroughTheStreamClientOnly / BM_StreamReplyIntoASession: the 16,384 token events written by the
//   fake agent service in batches of 256 over loopback, first to a bare stream client with one listener (the
//   baseline: transport and decoding), then to a connected session controller whose transcript holds 2,000 messages
//   and whose streamed text a view watches. us_per_token_first / _last are the process's CPU time per token over the
//   first and the last quarter of the reply (flat means the same); longest_dispatch_ms is the longest single turn of
//   the main loop (a frame is 16.7 ms). The process's CPU time includes the fake server's side, so it bounds the
//   client's cost from above.
//   BM_FoldReplyIntoALargeState: the fold's own step per token (text extended, state copied) without transport.
//   BM_ApplyTranscriptOf1000Messages: the transcript snapshot's apply step on its decoded payload of 1,000 messages
//   (2 MB): the messages read, reconciled with a 2,000-message transcript, the tool timeline and reasoning taken.
//   BM_SnapshotOf1000MessagesIntoASession: the same apply in the controller, for the largest snapshot the stream
//   carries (a 1 MB event), from the event's arrival to the published state; longest_dispatch_ms as above, with the
//   event's JSON decoding in it.
//   BM_StateReadOf1000MessagesIntoASession: a GET state of 1,000 messages (2 MB) asked by a "state_changed" event,
//   from the event to the published state over loopback; longest_dispatch_ms as above, with the reply's decoding in
//   it. BM_DecodeStateReplyOf1000Messages splits that decoding into the JSON text and the buffer record, and
//   BM_ApplyStateBufferOf1000Messages is the session's own apply step on the decoded buffer.

#include <benchmark/benchmark.h>
#include <glib.h>
#include <time.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/transcript_message_json.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/config.h"
#include "shared/src/providers/chat/agent_tool_timeline.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/chat_transcript_reconcile.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/support/fake_agent_service.h"
#include "tests/support/fake_backend.h"

namespace tessarel {
namespace {

constexpr int kTokens = 16384;
constexpr int kTokenBytes = 64;
constexpr int kTokensPerWrite = 256;
constexpr int kTranscriptMessages = 2000;
constexpr int kSnapshotMessages = 1000;
constexpr const char* kKey = "bench";

double processCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The longest turn of the default main loop while it is attached: from the end of a turn's poll to the start of the
// next turn, which is the time the turn's dispatches held the loop.
class DispatchProbe {
 public:
  DispatchProbe() {
    static GSourceFuncs funcs = {
        &DispatchProbe::prepare, &DispatchProbe::check, &DispatchProbe::dispatch, nullptr, nullptr, nullptr};
    source_ = reinterpret_cast<Source*>(g_source_new(&funcs, sizeof(Source)));
    source_->longest = 0;
    source_->checkedAt = 0;
    g_source_attach(&source_->base, nullptr);
  }
  ~DispatchProbe() {
    g_source_destroy(&source_->base);
    g_source_unref(&source_->base);
  }
  void reset() { source_->longest = 0; }
  [[nodiscard]] double longestMillis() const { return static_cast<double>(source_->longest) / 1000.0; }

 private:
  struct Source {
    GSource base;
    gint64 checkedAt;
    gint64 longest;
  };
  static gboolean prepare(GSource* source, gint* timeout) {
    auto* self = reinterpret_cast<Source*>(source);
    if (self->checkedAt) self->longest = std::max(self->longest, g_get_monotonic_time() - self->checkedAt);
    *timeout = -1;
    return FALSE;
  }
  static gboolean check(GSource* source) {
    reinterpret_cast<Source*>(source)->checkedAt = g_get_monotonic_time();
    return FALSE;
  }
  static gboolean dispatch(GSource*, GSourceFunc, gpointer) { return G_SOURCE_CONTINUE; }

  Source* source_;
};

bool runUntil(const std::function<bool()>& done, int seconds = 30) {
  const gint64 deadline = g_get_monotonic_time() + seconds * G_USEC_PER_SEC;
  while (!done() && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
  return done();
}

std::string filler(std::size_t bytes, int seed) {
  std::string text = "Item " + std::to_string(seed) + ": the north wall of the kitchen shows water damage. ";
  while (text.size() < bytes) text += text;
  text.resize(bytes);
  return text;
}

Json messagesJson(int count, std::size_t contentBytes) {
  const Json call = {{"name", "create_line_items"},
                     {"arguments", {{"items", Json::array({{{"name", "Wall tiles"}}})}}}};
  Json list = Json::array();
  for (int n = 0; n < count; ++n) {
    Json message = bench::transcriptMessageJson(n, filler(contentBytes, n), call);
    message["created_at"] = "2024-05-01T10:00:00Z";
    list.push_back(std::move(message));
  }
  return list;
}

std::string tokenEvent(int n) {
  const Json data = {{"session_id", "s1"},
                     {"content", filler(kTokenBytes, n)},
                     {"stream_offset", static_cast<std::int64_t>(n) * kTokenBytes}};
  return "event: token\ndata: " + data.dump() + "\n\n";
}

class KeyAdapter final : public ChatDomainAdapter {
 public:
  [[nodiscard]] std::string sessionKey() const override { return kKey; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {.assessmentUid = "a1"}; }
};

// A signed-in user's container against the fake agent service, with one connected session.
class BenchSession {
 public:
  BenchSession() {
    backend_.setRecording(false);
    Config::overrideRestBaseUrl(backend_.baseUrl());
    using ClientValue = platform::AsyncValue<std::shared_ptr<HttpClientWrapper>>;
    client_ = container_.listen(httpClientControllerProvider, [](const ClientValue*, const ClientValue&) {});
    container_.notifier(test::fakeAuthControllerProvider).signIn("user-a");
    container_.read(chatAdapterRegistryProvider)->registerAdapter(kKey, std::make_shared<KeyAdapter>());
    starting_ = controller().initSession();
    ok_ = runUntil([this] { return state().phase == GoAgentSessionPhase::ready; });
  }
  ~BenchSession() { Config::overrideRestBaseUrl(std::nullopt); }

  [[nodiscard]] bool ok() const { return ok_; }
  GoAgentSessionController& controller() { return container_.notifier(goAgentSessionControllerProvider(kKey)); }
  const GoAgentSessionState& state() { return container_.read(goAgentSessionControllerProvider(kKey)); }
  platform::ProviderContainer& container() { return container_; }
  test::FakeAgentService& agent() { return agent_; }
  test::FakeBackend& backend() { return backend_; }
  void send(const std::string& type, const Json& data) { agent_.sendEvent("s1", type, data); }
  void write(const std::string& text) { agent_.streams("s1").back().write(text); }

 private:
  test::FakeBackend backend_;
  test::FakeAgentService agent_{backend_};
  test::ScopedFakeAuthSeam seam_;
  platform::ProviderContainer container_;
  platform::ProviderSubscription client_;
  platform::Future<void> starting_;
  bool ok_ = false;
};

// Writes the reply in batches, each once the one before was handled, and reports the CPU per token of the first and
// the last quarter and the longest turn of the loop.
void streamReply(benchmark::State& bench, const std::function<void(const std::string&)>& write,
                 const std::function<int()>& tokensHandled) {
  std::vector<std::string> batches;
  for (int first = 0; first < kTokens; first += kTokensPerWrite) {
    std::string batch;
    for (int n = first; n < first + kTokensPerWrite; ++n) batch += tokenEvent(n);
    batches.push_back(std::move(batch));
  }
  DispatchProbe probe;
  constexpr int kQuarter = kTokens / 4;
  double firstQuarter = 0;
  double lastQuarter = 0;
  for (auto _ : bench) {
    const double start = processCpuMicros();
    for (std::size_t index = 0; index < batches.size(); ++index) {
      const int target = static_cast<int>(index + 1) * kTokensPerWrite;
      write(batches[index]);
      if (!runUntil([&] { return tokensHandled() >= target; })) {
        bench.SkipWithError("the reply was not handled");
        return;
      }
      if (target == kQuarter) firstQuarter = processCpuMicros() - start;
      if (target == kTokens - kQuarter) lastQuarter = processCpuMicros();
    }
    lastQuarter = processCpuMicros() - lastQuarter;
  }
  bench.counters["us_per_token_first"] = firstQuarter / kQuarter;
  bench.counters["us_per_token_last"] = lastQuarter / kQuarter;
  bench.counters["longest_dispatch_ms"] = probe.longestMillis();
  bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations()) * kTokens);
}

void BM_StreamReplyThroughTheStreamClientOnly(benchmark::State& bench) {
  BenchSession session;
  if (!session.ok()) {
    bench.SkipWithError("no session");
    return;
  }
  // A second stream client of the same user on the session's stream, beside the controller's.
  platform::Future<std::shared_ptr<GoAgentSseService>> making = session.controller().createSseService();
  runUntil([&] { return making.isReady(); });
  const std::shared_ptr<GoAgentSseService> sse = making.get();
  int received = 0;
  const platform::Subscription listening = sse->events().listen([&received](const GoAgentEvent& event) {
    if (event.type == GoAgentEventType::token) ++received;
  });
  session.controller().disconnect();
  platform::Future<void> opening = sse->connect(GoAgentRestService::getStreamUrl("s1"));
  runUntil([&] { return opening.isReady(); });
  streamReply(
      bench, [&session](const std::string& text) { session.write(text); }, [&received] { return received; });
  sse->dispose();
}
BENCHMARK(BM_StreamReplyThroughTheStreamClientOnly)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_StreamReplyIntoASession(benchmark::State& bench) {
  BenchSession session;
  if (!session.ok()) {
    bench.SkipWithError("no session");
    return;
  }
  session.send("transcript.snapshot", {{"complete", true}, {"messages", messagesJson(kTranscriptMessages, 200)}});
  session.send("runtime.snapshot",
               {{"state_version", 1}, {"status", "running"}, {"streaming_text", ""}, {"streaming_text_offset", 0}});
  if (!runUntil(
          [&] { return session.state().messages.size() == kTranscriptMessages && session.state().streamFoldValid; })) {
    bench.SkipWithError("the transcript was not applied");
    return;
  }
  // A view of the streamed text, as the chat panel has.
  std::size_t shownBytes = 0;
  const platform::ProviderSubscription view = session.container().listen(
      goAgentStreamingMessageProvider(kKey),
      [&shownBytes](const SharedText*, const SharedText& text) { shownBytes = text.size(); });
  streamReply(
      bench, [&session](const std::string& text) { session.write(text); },
      [&shownBytes] { return static_cast<int>(shownBytes / kTokenBytes); });
  bench.counters["shown_MiB"] = static_cast<double>(shownBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_StreamReplyIntoASession)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The fold's own step per token, without transport or decoding: the streamed text extended and a copy of a state
// that holds 2,000 messages made with it, 16,384 times; ns_per_token_first / _last over the first and last quarter.
void BM_FoldReplyIntoALargeState(benchmark::State& bench) {
  std::vector<ChatMessage> transcript;
  for (int n = 0; n < kTranscriptMessages; ++n) {
    transcript.push_back(ChatMessage{.id = "m" + std::to_string(n), .role = "user", .content = filler(200, n)});
  }
  const GoAgentSessionState start =
      GoAgentSessionState{}.copyWith({.messages = std::move(transcript), .streamFoldValid = true});
  const std::string token = filler(kTokenBytes, 1);
  constexpr int kQuarter = kTokens / 4;
  double first = 0;
  double last = 0;
  for (auto _ : bench) {
    GoAgentSessionState state = start;
    gint64 mark = g_get_monotonic_time();
    for (int n = 0; n < kTokens; ++n) {
      if (n == kTokens - kQuarter) mark = g_get_monotonic_time();
      state = state.copyWith({.streamingMessage = state.streamingMessage.append(token),
                              .streamFoldOffset = state.streamFoldOffset + kTokenBytes,
                              .isStreaming = true});
      if (n == kQuarter - 1) first += static_cast<double>(g_get_monotonic_time() - mark);
    }
    last += static_cast<double>(g_get_monotonic_time() - mark);
    benchmark::DoNotOptimize(state);
  }
  const double runs = static_cast<double>(bench.iterations());
  bench.counters["ns_per_token_first"] = first * 1000.0 / kQuarter / runs;
  bench.counters["ns_per_token_last"] = last * 1000.0 / kQuarter / runs;
  bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations()) * kTokens);
}
BENCHMARK(BM_FoldReplyIntoALargeState)->Unit(benchmark::kMillisecond);

void BM_ApplyTranscriptOf1000Messages(benchmark::State& bench) {
  const Json payload = {{"complete", true}, {"messages", messagesJson(kSnapshotMessages, 2000)}};
  std::vector<ChatMessage> local;
  for (int n = 0; n < kTranscriptMessages; ++n) {
    local.push_back(ChatMessage{.id = "m" + std::to_string(n), .role = "user", .content = filler(200, n)});
  }
  for (auto _ : bench) {
    std::vector<ClientMessage> messages;
    for (const Json& element : payload.at("messages")) {
      if (element.is_object()) messages.push_back(ClientMessage::fromJson(element));
    }
    std::vector<ChatMessage> merged = reconcileChatMessages(messages, local);
    std::vector<Part> timeline = toolTimelineFromMessages(messages);
    std::optional<std::string> reasoning = latestReasoningText(messages);
    const std::string answer = latestAssistantContent(messages);
    benchmark::DoNotOptimize(merged);
    benchmark::DoNotOptimize(timeline);
    benchmark::DoNotOptimize(reasoning);
    benchmark::DoNotOptimize(answer);
  }
  bench.counters["payload_MB"] = static_cast<double>(payload.dump().size()) / 1e6;
}
BENCHMARK(BM_ApplyTranscriptOf1000Messages)->Unit(benchmark::kMillisecond);

void BM_SnapshotOf1000MessagesIntoASession(benchmark::State& bench) {
  BenchSession session;
  if (!session.ok()) {
    bench.SkipWithError("no session");
    return;
  }
  DispatchProbe probe;
  int round = 0;
  for (auto _ : bench) {
    // Each round a transcript of other ids, so that each replaces the one before whole.
    Json messages = messagesJson(kSnapshotMessages, 750);
    for (Json& message : messages) message["id"] = message["id"].get<std::string>() + "r" + std::to_string(round);
    const std::string lastId = messages.back()["id"];
    ++round;
    probe.reset();
    session.send("transcript.snapshot", {{"complete", true}, {"messages", std::move(messages)}});
    if (!runUntil([&] { return !session.state().messages.empty() && session.state().messages.back().id == lastId; })) {
      bench.SkipWithError("the snapshot was not applied");
      return;
    }
  }
  bench.counters["longest_dispatch_ms"] = probe.longestMillis();
}
BENCHMARK(BM_SnapshotOf1000MessagesIntoASession)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StateReadOf1000MessagesIntoASession(benchmark::State& bench) {
  BenchSession session;
  if (!session.ok()) {
    bench.SkipWithError("no session");
    return;
  }
  const Json messages = messagesJson(kSnapshotMessages, 2000);
  DispatchProbe probe;
  int version = 1;
  std::size_t bytes = 0;
  for (auto _ : bench) {
    ++version;
    // The reply's text made beforehand, so that the server's side costs the loop no more than sending it.
    const std::string body = Json{{"version", version}, {"status", "idle"}, {"messages", messages}}.dump();
    bytes = body.size();
    session.backend().respond("GET", "/go-api/agent/sessions/s1/state", 200, body);
    probe.reset();
    session.send("state_changed", {{"content", std::to_string(version)}});
    if (!runUntil([&] { return session.state().stateVersion == BigInteger(version); })) {
      bench.SkipWithError("the state was not applied");
      return;
    }
  }
  bench.counters["longest_dispatch_ms"] = probe.longestMillis();
  bench.counters["reply_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_StateReadOf1000MessagesIntoASession)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts of a state read that come before the session's apply: the reply's JSON text decoded, then read into the
// state buffer record.
void BM_DecodeStateReplyOf1000Messages(benchmark::State& bench) {
  const std::string body =
      Json{{"version", 2}, {"status", "idle"}, {"messages", messagesJson(kSnapshotMessages, 2000)}}.dump();
  double parseMicros = 0;
  double readMicros = 0;
  for (auto _ : bench) {
    const gint64 start = g_get_monotonic_time();
    const Json reply = parseJson(body);
    const gint64 parsed = g_get_monotonic_time();
    SessionStateBuffer buffer = SessionStateBuffer::fromJson(reply);
    benchmark::DoNotOptimize(buffer);
    parseMicros += static_cast<double>(parsed - start);
    readMicros += static_cast<double>(g_get_monotonic_time() - parsed);
  }
  bench.counters["json_text_ms"] = parseMicros / 1000.0 / static_cast<double>(bench.iterations());
  bench.counters["record_ms"] = readMicros / 1000.0 / static_cast<double>(bench.iterations());
}
BENCHMARK(BM_DecodeStateReplyOf1000Messages)->Unit(benchmark::kMillisecond);

// The session's own apply of a state read, on the decoded buffer: reconciled with a 2,000-message transcript, the
// tool timeline and reasoning taken.
void BM_ApplyStateBufferOf1000Messages(benchmark::State& bench) {
  const SessionStateBuffer buffer =
      SessionStateBuffer::fromJson(Json{{"version", 2}, {"messages", messagesJson(kSnapshotMessages, 2000)}});
  std::vector<ChatMessage> local;
  for (int n = 0; n < kTranscriptMessages; ++n) {
    local.push_back(ChatMessage{.id = "m" + std::to_string(n), .role = "user", .content = filler(200, n)});
  }
  for (auto _ : bench) {
    std::vector<ChatMessage> merged = reconcileChatMessages(buffer.messages, local);
    std::vector<Part> timeline = toolTimelineFromMessages(buffer.messages);
    std::optional<std::string> reasoning = latestReasoningText(buffer.messages);
    benchmark::DoNotOptimize(merged);
    benchmark::DoNotOptimize(timeline);
    benchmark::DoNotOptimize(reasoning);
  }
}
BENCHMARK(BM_ApplyStateBufferOf1000Messages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarel
