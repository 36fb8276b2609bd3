// The module's override count over a portfolio of 50 projects, every reply 5 ms late on the loopback fake backend.
//   BM_BareSequentialGets: the project list and 50 GETs one after another through the same client (the baseline).
//   BM_CountActiveOverrides: the count as the bar's counter fetches it: the list, then each project's overrides in
//   turn, read and counted (target: at most 1.1 times the baseline, and under 400 ms).

#include <benchmark/benchmark.h>
#include <glib.h>

#include <memory>
#include <optional>
#include <string>

#include "hub/src/cadix_counts_api.h"
#include "platform/json/json_reader.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "tests/support/fake_backend.h"

namespace {

namespace platform = tessarel::platform;
using tessarel::test::FakeBackend;
using tessarel::test::FakeHold;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

constexpr int kProjects = 50;
constexpr unsigned kReplyDelayMs = 5;

template <class T>
T finished(platform::Future<T> future) {
  while (!future.isReady()) g_main_context_iteration(nullptr, TRUE);
  return future.get();
}

// Every answer held back 5 ms, as a backend under load answers.
FakeResponse late(std::string body) {
  FakeHold hold;
  auto* releasing = new FakeHold(hold);
  g_timeout_add(
      kReplyDelayMs,
      +[](gpointer held) -> gboolean {
        auto* owned = static_cast<FakeHold*>(held);
        owned->release();
        delete owned;
        return G_SOURCE_REMOVE;
      },
      releasing);
  return FakeResponse{.body = std::move(body), .hold = hold};
}

struct Portfolio {
  Portfolio() {
    tessarel::Json projects = tessarel::Json::array();
    for (int i = 0; i < kProjects; ++i) projects.push_back({{"id", "prj-" + std::to_string(i)}, {"name", "Project"}});
    const std::string list = projects.dump();
    backend.setRecording(false);
    backend.on("GET", "/go-api/pm/projects", [list](const FakeRequest&) { return late(list); });
    backend.onPrefix("GET", "/go-api/pm/projects/", [](const FakeRequest&) {
      return late(R"([{"active": true, "field": "margin"}, {"active": false, "field": "retention"}])");
    });
    tessarel::Config::overrideRestBaseUrl(backend.baseUrl());
    const tessarel::TokenFunction token = [] {
      return platform::Future<std::optional<std::string>>::ready(std::string("bench-token"));
    };
    client = std::make_shared<tessarel::HttpClientWrapper>(token, token);
  }
  ~Portfolio() { tessarel::Config::overrideRestBaseUrl(std::nullopt); }

  FakeBackend backend;
  std::shared_ptr<tessarel::HttpClientWrapper> client;
};

platform::Future<int> bareSequentialGets(std::shared_ptr<tessarel::HttpClientWrapper> client, std::string base) {
  int answered = 0;
  tessarel::HttpResponse list = co_await client->get(base + "/go-api/pm/projects");
  answered += list.statusCode() == 200;
  for (int i = 0; i < kProjects; ++i) {
    tessarel::HttpResponse reply =
        co_await client->get(base + "/go-api/pm/projects/prj-" + std::to_string(i) + "/overrides");
    answered += reply.statusCode() == 200;
  }
  co_return answered;
}

void BM_BareSequentialGets(benchmark::State& state) {
  Portfolio portfolio;
  for (auto _ : state) {
    const int answered = finished(bareSequentialGets(portfolio.client, portfolio.backend.baseUrl()));
    if (answered != kProjects + 1) state.SkipWithError("a request failed");
  }
}
BENCHMARK(BM_BareSequentialGets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_CountActiveOverrides(benchmark::State& state) {
  Portfolio portfolio;
  cadix::CadixCountsApi api(portfolio.client);
  for (auto _ : state) {
    const std::int64_t count = finished(api.countActiveOverrides());
    if (count != kProjects) state.SkipWithError("wrong count");
  }
}
BENCHMARK(BM_CountActiveOverrides)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
