// The notification streams on the client, for the targets "per-line stream handling under 0.1 ms" and "a burst of
// 100 change events" (the requests it makes and the longest main-loop stall). Everything runs over loopback from
// the tests' fake backend, signed in, on the real clock.
//   BM_StreamLinesThroughTheService: 10,000 lines of comments, heartbeats, data and ids (no change event) through
//   SystemNotificationStreamService, in writes of 100 lines; the process's CPU time per line includes the fake
//   server's side, so it bounds the client's cost from above.
//   BM_BareLinesOverTheSameStream: its baseline, the same writes read from the same kind of connection by a listener
//   that only counts the line ends.
//   BM_BurstOfHundredChangeEvents: 100 change events, one write each, into the user stream of the connected shell
//   streams; refreshes_made counts the "/go-api/notifications/active" requests the burst caused, longest_stall_ms
//   the longest gap of a 5 ms timeout on the loop until the last refresh published.
//   BM_OneRefresh: its baseline, one refresh called directly against the same replies.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/loop_measures.h"
#include "platform/state/container_ref_provider.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/system_notifications/system_notification_controller.h"
#include "shared/src/system_notifications/system_notification_stream_service.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel {
namespace {

constexpr int kLines = 10000;
constexpr int kLinesPerWrite = 100;
constexpr int kBurst = 100;
constexpr const char* kSystemStream = "/go-api/notifications/stream";
constexpr const char* kUserStream = "/go-api/notifications/me/stream";
constexpr const char* kActive = "/go-api/notifications/active";

void pumpUntil(const std::function<bool()>& done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

void pumpReady() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

// Line `n` of the mix, with its end: ten lines make two heartbeats, a data event of another name and a comment.
std::string lineText(int n) {
  switch (n % 10) {
    case 0:
    case 5:
      return "event: heartbeat\n";
    case 1:
    case 6:
      return "data: {\"at\":\"2025-05-03T12:00:00Z\"}\n";
    case 3:
      return "id: " + std::to_string(n) + "\n";
    case 8:
      return ": keep-alive " + std::to_string(n) + "\n";
    default:
      return "\n";
  }
}

std::vector<std::string> lineWrites() {
  std::vector<std::string> writes;
  for (int n = 0; n < kLines; n += kLinesPerWrite) {
    std::string batch;
    for (int k = n; k < n + kLinesPerWrite; ++k) batch += lineText(k);
    writes.push_back(std::move(batch));
  }
  return writes;
}

// Writes the lines' batches one at a time, each read as far as it goes before the next.
void writeLines(test::FakeStream& stream, const std::vector<std::string>& writes) {
  for (const std::string& batch : writes) {
    stream.write(batch);
    pumpReady();
  }
}

// Twenty published notices and ten personal deliveries: a refresh of believable size.
std::string activeReply() {
  std::string notices;
  for (int i = 0; i < 20; ++i) {
    if (i > 0) notices += ",";
    notices += R"({"id":"notice-)" + std::to_string(i) +
               R"(","type":"announcement","severity":"info","status":"published","audienceType":"global",)"
               R"("blocksApp":false,"title":"Notice )" +
               std::to_string(i) +
               R"(","message":"Visit www.example.com for the details of this change.","createdAt":)"
               R"("2025-05-03T11:00:00Z","updatedAt":"2025-05-03T11:00:00Z"})";
  }
  return R"({"serverTime":"2025-05-03T12:00:00Z","notifications":[)" + notices + "]}";
}

std::string personalReply() {
  std::string deliveries;
  for (int i = 0; i < 10; ++i) {
    if (i > 0) deliveries += ",";
    deliveries += R"({"id":"dl-)" + std::to_string(i) +
                  R"(","channel":"in_app","status":"delivered",)"
                  R"("notification":{"id":"pn-)" +
                  std::to_string(i) +
                  R"(","type":"announcement","severity":"info","status":"published","audienceType":"user",)"
                  R"("blocksApp":false,"source":"ticket_replied","title":"Support replied","message":"A reply.",)"
                  R"("createdAt":"2025-05-03T11:00:00Z","updatedAt":"2025-05-03T11:00:00Z"}})";
  }
  return R"({"notifications":[)" + deliveries + "]}";
}

// The fake backend with both streams (a fresh one per request) and the two refresh replies, and a signed-in
// container whose HTTP client reaches it.
struct StreamBackend {
  StreamBackend() {
    Config::overrideRestBaseUrl(backend.baseUrl());
    backend.on("GET", kSystemStream, [this](const test::FakeRequest&) {
      system = test::FakeStream();
      return test::FakeResponse::streaming(system);
    });
    backend.on("GET", kUserStream, [this](const test::FakeRequest&) {
      user = test::FakeStream();
      return test::FakeResponse::streaming(user);
    });
    const std::string active = activeReply();
    const std::string personal = personalReply();
    backend.on("GET", kActive, [active](const test::FakeRequest&) { return test::FakeResponse{.body = active}; });
    backend.on("GET", "/go-api/notifications/me",
               [personal](const test::FakeRequest&) { return test::FakeResponse{.body = personal}; });
    signedIn = std::make_unique<test::SignedInContainer>();
  }
  ~StreamBackend() {
    signedIn.reset();
    Config::overrideRestBaseUrl(std::nullopt);
  }

  test::FakeBackend backend;
  test::FakeStream system;
  test::FakeStream user;
  std::unique_ptr<test::SignedInContainer> signedIn;
};

void BM_StreamLinesThroughTheService(benchmark::State& state) {
  StreamBackend streams;
  int changes = 0;
  SystemNotificationStreamConnectionStatus status = SystemNotificationStreamConnectionStatus::disconnected;
  auto service = std::make_shared<SystemNotificationStreamService>(
      streams.signedIn->container.read(platform::containerRefProvider), [&changes] { ++changes; },
      [&status](SystemNotificationStreamConnectionStatus now) { status = now; });
  service->connect();
  pumpUntil([&] { return status == SystemNotificationStreamConnectionStatus::connected; });
  const std::vector<std::string> writes = lineWrites();
  std::int64_t lines = 0;
  for (auto _ : state) {
    writeLines(streams.user, writes);
    // A change event closes each pass, so that the pass ends once the service has read every line before it.
    const int before = changes;
    streams.user.write("event: user_notifications_changed\n\n");
    pumpUntil([&] { return changes > before; });
    lines += kLines + 2;
  }
  state.SetItemsProcessed(lines);
  state.counters["per_line"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  service->dispose();
}
BENCHMARK(BM_StreamLinesThroughTheService)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_BareLinesOverTheSameStream(benchmark::State& state) {
  StreamBackend streams;
  const std::shared_ptr<HttpClientWrapper> client =
      bench::runLoopUntilReady(streams.signedIn->container.future(httpClientProvider));
  platform::HttpRequest request;
  request.url = goApiUrl(kUserStream);
  request.headers = {{"Accept", "text/event-stream"}};
  const std::shared_ptr<HttpStreamingConnection> connection =
      bench::runLoopUntilReady(client->openStreamingConnection(std::move(request)));
  std::int64_t ends = 0;
  platform::Subscription reading = connection->body().listen([&ends](const std::string& chunk) {
    for (const char* at = chunk.data();
         (at = static_cast<const char*>(std::memchr(at, '\n', chunk.data() + chunk.size() - at))) != nullptr; ++at) {
      ++ends;
    }
  });
  const std::vector<std::string> writes = lineWrites();
  std::int64_t lines = 0;
  for (auto _ : state) {
    writeLines(streams.user, writes);
    streams.user.write("event: user_notifications_changed\n\n");
    lines += kLines + 2;
    pumpUntil([&] { return ends >= lines; });
  }
  state.SetItemsProcessed(lines);
  state.counters["per_line"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  reading.cancel();
  connection->close();
}
BENCHMARK(BM_BareLinesOverTheSameStream)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The controller listened to as the shell listens, so that its state lives through the run.
struct ShellNotifications {
  explicit ShellNotifications(platform::ProviderContainer& container) : container_(container) {
    listening_ = container.listen(systemNotificationControllerProvider,
                                  [](const SystemNotificationState*, const SystemNotificationState&) {});
    streams_ = container.listen(
        systemNotificationStreamControllerProvider,
        [](const SystemNotificationStreamConnectionStatus*, const SystemNotificationStreamConnectionStatus&) {});
  }
  [[nodiscard]] bool idle() const { return !container_.read(systemNotificationControllerProvider).isLoading; }

  platform::ProviderContainer& container_;
  platform::ProviderSubscription listening_;
  platform::ProviderSubscription streams_;
};

// Waits until the backend has seen no new refresh for a while after the controller went idle: a pending refresh
// starts in a later turn than the one that ended the refresh before it, and a change event that came within the
// refresh spacing of the refresh before it is read when the spacing has passed.
void settleRefreshes(StreamBackend& streams, const ShellNotifications& shell) {
  const gint64 quietFor =
      (std::chrono::microseconds(SystemNotificationStreamController::kRefreshSpacing) + std::chrono::milliseconds(100))
          .count();
  std::size_t seen = 0;
  gint64 quietSince = g_get_monotonic_time();
  while (g_get_monotonic_time() - quietSince < quietFor) {
    g_main_context_iteration(nullptr, FALSE);
    const std::size_t now = streams.backend.requestCount("GET", kActive);
    if (now != seen || !shell.idle()) quietSince = g_get_monotonic_time();
    seen = now;
    if (!g_main_context_pending(nullptr)) g_usleep(200);
  }
}

void reportBurst(benchmark::State& state, double refreshes, double longestStallMs) {
  state.counters["refreshes_made"] = refreshes / static_cast<double>(state.iterations());
  state.counters["longest_stall_ms"] = longestStallMs;
}

void BM_BurstOfHundredChangeEvents(benchmark::State& state) {
  StreamBackend streams;
  platform::ProviderContainer& container = streams.signedIn->container;
  const ShellNotifications shell(container);
  container.notifier(systemNotificationStreamControllerProvider).connect();
  pumpUntil([&] {
    return container.read(systemNotificationStreamControllerProvider) ==
           SystemNotificationStreamConnectionStatus::connected;
  });
  double refreshes = 0;
  double longest = 0;
  for (auto _ : state) {
    const std::size_t before = streams.backend.requestCount("GET", kActive);
    bench::LoopStallProbe probe;
    for (int event = 0; event < kBurst; ++event) streams.user.write("event: user_notifications_changed\ndata: {}\n\n");
    settleRefreshes(streams, shell);
    refreshes += static_cast<double>(streams.backend.requestCount("GET", kActive) - before);
    longest = std::max(longest, probe.longestMs());
  }
  reportBurst(state, refreshes, longest);
  container.notifier(systemNotificationStreamControllerProvider).disconnect();
}
BENCHMARK(BM_BurstOfHundredChangeEvents)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OneRefresh(benchmark::State& state) {
  StreamBackend streams;
  platform::ProviderContainer& container = streams.signedIn->container;
  const ShellNotifications shell(container);
  double refreshes = 0;
  double longest = 0;
  for (auto _ : state) {
    const std::size_t before = streams.backend.requestCount("GET", kActive);
    bench::LoopStallProbe probe;
    bench::runLoopUntilReady(container.notifier(systemNotificationControllerProvider).refresh());
    settleRefreshes(streams, shell);
    refreshes += static_cast<double>(streams.backend.requestCount("GET", kActive) - before);
    longest = std::max(longest, probe.longestMs());
  }
  reportBurst(state, refreshes, longest);
}
BENCHMARK(BM_OneRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tessarel
