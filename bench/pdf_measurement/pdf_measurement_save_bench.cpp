// The save of a measured page in real time: 100 bursts of five edits 100 ms apart, each followed by the first request
// of its save at a loopback fake backend, beside a bare one-second GLib timeout that posts the same body. Reported
// per variant: the mean and the largest distance of the delay from one second (ms), the requests that opened a
// save per burst (exactly 1: one save per burst, none overlapping the next).
#include <benchmark/benchmark.h>
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/screens/assessments/tender/widgets/pdf_measurement_save_chain.h"
#include "app/services/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/models/linear_annotation.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace tessarel;
using Steady = std::chrono::steady_clock;

constexpr int kBursts = 100;
constexpr int kEditsPerBurst = 5;
constexpr auto kEditGap = std::chrono::milliseconds(100);

void pumpFor(std::chrono::milliseconds duration) {
  bool done = false;
  const guint source = g_timeout_add(
      static_cast<guint>(duration.count()),
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &done);
  while (!done) g_main_context_iteration(nullptr, TRUE);
  (void)source;
}

template <class Condition>
void pumpUntil(Condition condition) {
  while (!condition()) g_main_context_iteration(nullptr, TRUE);
}

struct Figures {
  std::vector<double> delays;
  int requests = 0;
};

void report(benchmark::State& state, const Figures& figures) {
  double sum = 0;
  double worst = 0;
  for (const double delay : figures.delays) {
    sum += delay;
    worst = std::max(worst, std::abs(delay - 1000));
  }
  state.counters["mean_delay_ms"] = figures.delays.empty() ? 0 : sum / static_cast<double>(figures.delays.size());
  state.counters["max_off_1s_ms"] = worst;
  state.counters["requests_per_burst"] = static_cast<double>(figures.requests) / kBursts;
}

std::shared_ptr<HttpClientWrapper> makeClient() {
  const auto token = [] { return platform::Future<std::optional<std::string>>::ready("token"); };
  return std::make_shared<HttpClientWrapper>(token, token);
}

void BM_SaveChainLastEditToRequest(benchmark::State& state) {
  test::FakeBackend backend;
  Config::overrideRestBaseUrl(backend.baseUrl());
  Steady::time_point firstRequest;
  int saves = 0;
  const auto opened = [&] {
    ++saves;
    firstRequest = Steady::now();
  };
  backend.on("POST", "/go-api/pdf-pages", [&](const test::FakeRequest&) {
    opened();
    return test::FakeResponse{.body = R"({"id": "P1"})"};
  });
  backend.on("POST", "/go-api/image-measurement-results",
             [](const test::FakeRequest&) { return test::FakeResponse{.body = R"({"id": "R1", "annotations": []})"}; });
  backend.on("GET", "/go-api/image-measurement-results/R1", [&](const test::FakeRequest&) {
    opened();
    return test::FakeResponse{.body = R"({"id": "R1", "annotations": []})"};
  });
  backend.on("PATCH", "/go-api/image-measurement-results/R1",
             [](const test::FakeRequest&) { return test::FakeResponse{.body = R"({"id": "R1", "annotations": []})"}; });
  const std::shared_ptr<HttpClientWrapper> client = makeClient();
  Figures figures;
  for (auto _ : state) {
    auto session = std::make_shared<PdfMeasurementSession>();
    auto chain = std::make_shared<PdfMeasurementSaveChain>(
        [client] { return platform::Future<std::shared_ptr<HttpClientWrapper>>::ready(client); },
        PdfMeasurementSaveHooks{});
    const PdfMeasurementEditorController::AnnotationList annotations = {std::make_shared<LinearAnnotation>(
        "annotation_1", AnnotationPaint{}, AnnotationType::line, Point2D{0.1, 0.2}, Point2D{0.6, 0.2})};
    for (int burst = 0; burst < kBursts; ++burst) {
      Steady::time_point lastEdit;
      for (int edit = 0; edit < kEditsPerBurst; ++edit) {
        if (edit > 0) pumpFor(kEditGap);
        chain->schedule([&] {
          return std::optional(PdfMeasurementSaveRequest{
              .session = session, .pageNumber = 1, .fileId = "F", .annotations = annotations, .pageSize = {100, 100}});
        });
        lastEdit = Steady::now();
      }
      const int before = saves;
      pumpUntil([&] { return !chain->isPending(); });
      platform::Future<void> saving = chain->flush();
      pumpUntil([&] { return saving.isReady(); });
      figures.requests += saves - before;
      figures.delays.push_back(std::chrono::duration<double, std::milli>(firstRequest - lastEdit).count());
    }
  }
  report(state, figures);
  Config::overrideRestBaseUrl(std::nullopt);
}
BENCHMARK(BM_SaveChainLastEditToRequest)->Iterations(1)->Unit(benchmark::kSecond);

// The same bursts with a bare timeout restarted by each edit, posting directly.
void BM_BareTimeoutLastEditToRequest(benchmark::State& state) {
  test::FakeBackend backend;
  Config::overrideRestBaseUrl(backend.baseUrl());
  Steady::time_point arrived;
  int requests = 0;
  backend.on("POST", "/go-api/image-measurement-results", [&](const test::FakeRequest&) {
    ++requests;
    arrived = Steady::now();
    return test::FakeResponse{.body = R"({"id": "R1"})"};
  });
  const std::shared_ptr<HttpClientWrapper> client = makeClient();
  Figures figures;
  struct Pending {
    std::shared_ptr<HttpClientWrapper> client;
    std::optional<platform::Future<HttpResponse>> sending;
  };
  for (auto _ : state) {
    for (int burst = 0; burst < kBursts; ++burst) {
      Pending pending{client, std::nullopt};
      guint timer = 0;
      Steady::time_point lastEdit;
      for (int edit = 0; edit < kEditsPerBurst; ++edit) {
        if (edit > 0) pumpFor(kEditGap);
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
        lastEdit = Steady::now();
      }
      const int before = requests;
      pumpUntil([&] { return pending.sending && pending.sending->isReady(); });
      figures.requests += requests - before;
      figures.delays.push_back(std::chrono::duration<double, std::milli>(arrived - lastEdit).count());
    }
  }
  report(state, figures);
  Config::overrideRestBaseUrl(std::nullopt);
}
BENCHMARK(BM_BareTimeoutLastEditToRequest)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
