// GET throughput of HttpClientWrapper against a bare SoupSession on the same loopback fake backend, in one run:
// 1,000 sequential GETs and 50 concurrent GETs per iteration (the target is 0.95 of the bare session's rate in
// both). Compare the items_per_second of the pairs' medians, from
//   --benchmark_repetitions=30 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// since single runs on a shared machine vary by a third.

#include <benchmark/benchmark.h>
#include <glib.h>
#include <libsoup/soup.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/api/http_client_wrapper.h"
#include "tests/support/fake_backend.h"

namespace tessarel {
namespace {

using platform::Future;

constexpr int kSequential = 1000;
constexpr int kConcurrent = 50;
// An unsigned token that expires in 2100, so the client never asks for another.
constexpr const char* kToken = "eyJhbGciOiJub25lIn0.eyJleHAiOjQxMDI0NDQ4MDB9.sig";

test::FakeBackend& backend() {
  static test::FakeBackend* server = [] {
    auto* made = new test::FakeBackend();
    made->respond("GET", "/go-api/ping", 200, R"({"ok":true})");
    return made;
  }();
  return *server;
}

std::string pingUrl() { return backend().baseUrl() + "/go-api/ping"; }

template <class T>
void await(const Future<T>& future) {
  while (!future.isReady()) g_main_context_iteration(nullptr, TRUE);
  (void)future.get();
}

HttpClientWrapper& client() {
  static HttpClientWrapper* made =
      new HttpClientWrapper([] { return Future<std::optional<std::string>>::ready(std::string(kToken)); },
                            [] { return Future<std::optional<std::string>>::ready(std::string(kToken)); });
  return *made;
}

// The same request by hand: the two headers and a whole-body read, nothing else.
void bareGet(SoupSession* session, int* pending) {
  SoupMessage* message = soup_message_new("GET", pingUrl().c_str());
  SoupMessageHeaders* headers = soup_message_get_request_headers(message);
  soup_message_headers_append(headers, "Authorization", (std::string("Bearer ") + kToken).c_str());
  soup_message_headers_append(headers, "Content-Type", "application/json");
  soup_session_send_and_read_async(
      session, message, G_PRIORITY_DEFAULT, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        GBytes* body = soup_session_send_and_read_finish(SOUP_SESSION(source), result, nullptr);
        if (body) g_bytes_unref(body);
        --*static_cast<int*>(data);
      },
      pending);
  g_object_unref(message);
}

void waitForAll(const int& pending) {
  while (pending > 0) g_main_context_iteration(nullptr, TRUE);
}

SoupSession* bareSession() {
  static SoupSession* session = soup_session_new();
  return session;
}

void BM_ClientSequentialGets(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kSequential; ++i) await(client().get(pingUrl(), "ping"));
  }
  state.SetItemsProcessed(state.iterations() * kSequential);
}

void BM_BareSoupSequentialGets(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kSequential; ++i) {
      int pending = 1;
      bareGet(bareSession(), &pending);
      waitForAll(pending);
    }
  }
  state.SetItemsProcessed(state.iterations() * kSequential);
}

void BM_ClientConcurrentGets(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<Future<HttpResponse>> calls;
    for (int i = 0; i < kConcurrent; ++i) calls.push_back(client().get(pingUrl(), "ping"));
    for (const auto& call : calls) await(call);
  }
  state.SetItemsProcessed(state.iterations() * kConcurrent);
}

void BM_BareSoupConcurrentGets(benchmark::State& state) {
  for (auto _ : state) {
    int pending = kConcurrent;
    for (int i = 0; i < kConcurrent; ++i) bareGet(bareSession(), &pending);
    waitForAll(pending);
  }
  state.SetItemsProcessed(state.iterations() * kConcurrent);
}

BENCHMARK(BM_BareSoupSequentialGets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientSequentialGets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSoupConcurrentGets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientConcurrentGets)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarel

int main(int argc, char** argv) {
  // Both clients connect directly, without the desktop proxy lookup on a worker thread.
  g_setenv("GIO_USE_PROXY_RESOLVER", "dummy", TRUE);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
