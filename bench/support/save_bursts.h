#pragma once

// The debounced saves' benchmarks in real time: 100 bursts of five changes 100 ms apart, each followed by the first
// request of its save at a loopback fake backend, and the bare baseline beside them: a one-second GLib timeout
// restarted by each change that posts directly. Reported per variant: the mean and the largest distance of the delay
// from one second (ms), the requests that opened a save per burst (exactly 1: one save per burst) and, where
// counted, the most saves under way at once.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "tests/support/fake_backend.h"

namespace tessarel::bench {

using Steady = std::chrono::steady_clock;

constexpr int kSaveBursts = 100;
constexpr int kChangesPerBurst = 5;
constexpr auto kChangeGap = std::chrono::milliseconds(100);

inline void pumpFor(std::chrono::milliseconds duration) {
  bool done = false;
  g_timeout_add(
      static_cast<guint>(duration.count()),
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &done);
  while (!done) g_main_context_iteration(nullptr, TRUE);
}

template <class Condition>
void pumpUntil(Condition condition) {
  while (!condition()) g_main_context_iteration(nullptr, TRUE);
}

// Makes the burst's changes (`change(index)`), kChangeGap apart; the time of the last.
template <class Change>
Steady::time_point burstOfChanges(Change change) {
  Steady::time_point last;
  for (int index = 0; index < kChangesPerBurst; ++index) {
    if (index > 0) pumpFor(kChangeGap);
    change(index);
    last = Steady::now();
  }
  return last;
}

struct SaveBurstFigures {
  std::vector<double> delays;
  int requests = 0;
  int mostInFlight = 0;  // 0: not counted
};

[[nodiscard]] inline double millisecondsBetween(Steady::time_point from, Steady::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

inline void reportSaveBursts(benchmark::State& state, const SaveBurstFigures& figures) {
  double sum = 0;
  double worst = 0;
  for (const double delay : figures.delays) {
    sum += delay;
    worst = std::max(worst, std::abs(delay - 1000));
  }
  state.counters["mean_delay_ms"] = figures.delays.empty() ? 0 : sum / static_cast<double>(figures.delays.size());
  state.counters["max_off_1s_ms"] = worst;
  state.counters["requests_per_burst"] = static_cast<double>(figures.requests) / kSaveBursts;
  if (figures.mostInFlight > 0) state.counters["most_in_flight"] = figures.mostInFlight;
}

[[nodiscard]] inline std::shared_ptr<HttpClientWrapper> fixedTokenClient() {
  const auto token = [] { return platform::Future<std::optional<std::string>>::ready("token"); };
  return std::make_shared<HttpClientWrapper>(token, token);
}

// The baseline: the same bursts with a bare timeout restarted by each change, posting an empty result directly.
inline void runBareTimeoutBursts(benchmark::State& state) {
  test::FakeBackend backend;
  Config::overrideRestBaseUrl(backend.baseUrl());
  Steady::time_point arrived;
  int requests = 0;
  backend.on("POST", "/go-api/image-measurement-results", [&](const test::FakeRequest&) {
    ++requests;
    arrived = Steady::now();
    return test::FakeResponse{.body = R"({"id": "R1"})"};
  });
  const std::shared_ptr<HttpClientWrapper> client = fixedTokenClient();
  SaveBurstFigures figures;
  struct Pending {
    std::shared_ptr<HttpClientWrapper> client;
    std::optional<platform::Future<HttpResponse>> sending;
  };
  for (auto _ : state) {
    for (int burst = 0; burst < kSaveBursts; ++burst) {
      Pending pending{client, std::nullopt};
      guint timer = 0;
      const Steady::time_point lastChange = burstOfChanges([&](int) {
        if (timer) g_source_remove(timer);
        timer = g_timeout_add(
            1000,
            [](gpointer data) {
              auto* waiting = static_cast<Pending*>(data);
              waiting->sending = waiting->client->post(goApiUrl("/go-api/image-measurement-results"),
                                                       Json{{"annotations", Json::array()}});
              return G_SOURCE_REMOVE;
            },
            &pending);
      });
      const int before = requests;
      pumpUntil([&] { return pending.sending && pending.sending->isReady(); });
      figures.requests += requests - before;
      figures.delays.push_back(millisecondsBetween(lastChange, arrived));
    }
  }
  reportSaveBursts(state, figures);
  Config::overrideRestBaseUrl(std::nullopt);
}

}  // namespace tessarel::bench
