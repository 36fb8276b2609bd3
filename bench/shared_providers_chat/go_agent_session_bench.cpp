// Costs of the chat session's state and connection, for the targets "copyWith of a state holding 2,000 messages and
// 300 timeline parts within 2x of one holding none" and "10 idle connected sessions on loopback cost under 1 % of
// one core over 60 s".
//   BM_CopyWithEmptyState / BM_CopyWithLargeState: one copyWith that changes the streamed text, the step taken per
//   streamed token; the lists are shared, so the two should cost the same.
//   BM_IdleLoopBaseline / BM_TenIdleConnectedSessions: 60 s of real time on the main loop, bare, then with ten
//   session controllers connected to the fake agent service over loopback (a keep-alive comment on every stream
//   each 15 s, as the server sends). The process's CPU time includes the fake server's side too, so it bounds the
//   client's cost from above; divide by 60 s for the share of one core.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/config.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_session_state.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/support/fake_agent_service.h"
#include "tests/support/fake_backend.h"

namespace tessarel {
namespace {

constexpr int kMessages = 2000;
constexpr int kTimelineParts = 300;
constexpr int kSessions = 10;
constexpr guint kIdleSeconds = 60;
constexpr guint kKeepAliveSeconds = 15;

GoAgentSessionState largeState() {
  std::vector<ChatMessage> messages;
  messages.reserve(kMessages);
  for (int n = 0; n < kMessages; ++n) {
    messages.push_back(
        ChatMessage{.id = "m" + std::to_string(n),
                    .role = n % 2 == 0 ? "user" : "assistant",
                    .content = "The north wall of the kitchen shows water damage, item " + std::to_string(n)});
  }
  std::vector<Part> parts;
  parts.reserve(kTimelineParts);
  for (int n = 0; n < kTimelineParts; ++n) {
    parts.push_back(
        Part{.id = "p" + std::to_string(n), .messageId = "m1", .type = PartType::tool, .text = "measure_wall"});
  }
  return GoAgentSessionState{}.copyWith({.messages = std::move(messages), .toolTimelineParts = std::move(parts)});
}

void copyWithLoop(benchmark::State& bench, const GoAgentSessionState& start) {
  GoAgentSessionState state = start;
  std::int64_t offset = 0;
  for (auto _ : bench) {
    state = state.copyWith({.streamingMessage = "Hello", .streamFoldOffset = ++offset});
    benchmark::DoNotOptimize(state);
  }
}

void BM_CopyWithEmptyState(benchmark::State& bench) { copyWithLoop(bench, GoAgentSessionState{}); }
BENCHMARK(BM_CopyWithEmptyState);

void BM_CopyWithLargeState(benchmark::State& bench) { copyWithLoop(bench, largeState()); }
BENCHMARK(BM_CopyWithLargeState);

// Runs the main loop for `seconds` of real time.
void runLoopFor(guint seconds) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_timeout_add_seconds(
      seconds,
      [](gpointer data) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(data));
        return G_SOURCE_REMOVE;
      },
      loop);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
}

void BM_IdleLoopBaseline(benchmark::State& bench) {
  for (auto _ : bench) runLoopFor(kIdleSeconds);
}
BENCHMARK(BM_IdleLoopBaseline)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

class KeyAdapter final : public ChatDomainAdapter {
 public:
  explicit KeyAdapter(std::string key) : key_(std::move(key)) {}
  [[nodiscard]] std::string sessionKey() const override { return key_; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {.assessmentUid = key_}; }

 private:
  std::string key_;
};

// One signed-in user's container with one session controller. Each has its own HTTP client, and so its own
// connections: the transport allows two connections per host, and every open stream holds one.
class SessionHost {
 public:
  explicit SessionHost(const std::string& key) : key_(key) {
    using ClientValue = platform::AsyncValue<std::shared_ptr<HttpClientWrapper>>;
    client_ = container_.listen(httpClientControllerProvider, [](const ClientValue*, const ClientValue&) {});
    container_.notifier(test::fakeAuthControllerProvider).signIn("user-a");
    container_.read(chatAdapterRegistryProvider)->registerAdapter(key, std::make_shared<KeyAdapter>(key));
    starting_ = container_.notifier(goAgentSessionControllerProvider(key)).initSession();
  }

  [[nodiscard]] bool ready() {
    return container_.read(goAgentSessionControllerProvider(key_)).phase == GoAgentSessionPhase::ready;
  }

 private:
  std::string key_;
  platform::ProviderContainer container_;
  platform::ProviderSubscription client_;
  platform::Future<void> starting_;
};

void BM_TenIdleConnectedSessions(benchmark::State& bench) {
  test::FakeBackend backend;
  test::FakeAgentService agent(backend);
  backend.setRecording(false);
  const test::ScopedFakeAuthSeam seam;
  Config::overrideRestBaseUrl(backend.baseUrl());
  {
    std::vector<std::unique_ptr<SessionHost>> hosts;
    for (int n = 0; n < kSessions; ++n) hosts.push_back(std::make_unique<SessionHost>("a" + std::to_string(n)));
    const auto readyCount = [&] {
      return std::count_if(hosts.begin(), hosts.end(), [](const auto& host) { return host->ready(); });
    };
    const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
    while (readyCount() < kSessions && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
    if (readyCount() < kSessions) {
      bench.SkipWithError(("only " + std::to_string(readyCount()) + " sessions connected").c_str());
      return;
    }
    const guint keepAlive = g_timeout_add_seconds(
        kKeepAliveSeconds,
        [](gpointer data) -> gboolean {
          static_cast<test::FakeAgentService*>(data)->keepStreamsAlive();
          return G_SOURCE_CONTINUE;
        },
        &agent);
    for (auto _ : bench) runLoopFor(kIdleSeconds);
    g_source_remove(keepAlive);
    bench.counters["sessions_ready_after"] = static_cast<double>(readyCount());
  }
  Config::overrideRestBaseUrl(std::nullopt);
}
BENCHMARK(BM_TenIdleConnectedSessions)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace tessarel

BENCHMARK_MAIN();
