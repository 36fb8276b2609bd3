// The save of a measured photo in real time, as bench/support/save_bursts.h measures it: the view's state of a
// signed-in user's photo against the bare timeout. The state also counts the saves under way at once (1: never two
// in flight).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/services/measurement/image_measurement_view_state.h"
#include "bench/support/save_bursts.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/painter_controller.h"
#include "shared/src/api/http_client_controller.h"
#include "tests/shared/src/api/fake_auth_controller.h"

namespace {

using namespace tessarel;
using namespace tessarel::bench;

constexpr const char* kResultReply = R"({"id": "R1", "source": "drawing_tool", "annotations": []})";

// The photo "img1" at 1:100 on A3 with nothing saved: the first save creates "R1", every later one fetches and then
// patches it. The first change of all draws a line; every later one renames it.
void BM_ViewStateLastChangeToRequest(benchmark::State& state) {
  test::FakeBackend backend;
  Config::overrideRestBaseUrl(backend.baseUrl());
  test::ScopedFakeAuthSeam seam;
  platform::ProviderContainer container;
  using Client = platform::AsyncValue<std::shared_ptr<HttpClientWrapper>>;
  const platform::ProviderSubscription listening =
      container.listen(httpClientControllerProvider, [](const Client*, const Client&) {});
  container.notifier(test::fakeAuthControllerProvider).signIn("user-a");

  Steady::time_point opened;
  int saves = 0;
  int inFlight = 0;
  SaveBurstFigures figures;
  const auto open = [&] {
    ++saves;
    figures.mostInFlight = std::max(figures.mostInFlight, ++inFlight);
    opened = Steady::now();
  };
  backend.on("GET", "/go-api/assessment-images/img1/image-measurement-results",
             [](const test::FakeRequest&) { return test::FakeResponse{.body = "[]"}; });
  backend.on("POST", "/go-api/image-measurement-results", [&](const test::FakeRequest&) {
    open();
    --inFlight;
    return test::FakeResponse{.body = kResultReply};
  });
  backend.on("GET", "/go-api/image-measurement-results/R1", [&](const test::FakeRequest&) {
    open();
    return test::FakeResponse{.body = kResultReply};
  });
  backend.on("PATCH", "/go-api/image-measurement-results/R1", [&](const test::FakeRequest&) {
    --inFlight;
    return test::FakeResponse{.body = kResultReply};
  });

  for (auto _ : state) {
    ImageMeasurementViewState view({.scaleDenominator = 100,
                                    .paperFormat = "A3",
                                    .unitSystem = "metric",
                                    .imageId = "img1",
                                    .container = &container},
                                   [] {});
    view.setImageSize({4000, 3000});
    view.handleSizeChanged({1000, 1000});
    view.attach();
    pumpUntil([&] { return view.historyLoaded(); });
    for (int burst = 0; burst < kSaveBursts; ++burst) {
      const Steady::time_point lastChange = burstOfChanges([&](int change) {
        if (view.entries().empty()) {
          view.painter().painterController()->addDrawables({std::make_shared<const LineDrawable>(
              Point2D{500, 500}, 100, Paint{.color = kBlack, .strokeWidth = 3, .style = PaintStyle::stroke})});
          view.drawableCreated();
        } else {
          view.renameEntry(0, "Ridge " + std::to_string(burst) + "." + std::to_string(change));
        }
      });
      const int before = saves;
      pumpUntil([&] { return !view.savePending(); });
      platform::Future<void> saving = view.flushSave();
      pumpUntil([&] { return saving.isReady(); });
      figures.requests += saves - before;
      figures.delays.push_back(millisecondsBetween(lastChange, opened));
    }
  }
  reportSaveBursts(state, figures);
  Config::overrideRestBaseUrl(std::nullopt);
}
BENCHMARK(BM_ViewStateLastChangeToRequest)->Iterations(1)->Unit(benchmark::kSecond);

void BM_BareTimeoutLastChangeToRequest(benchmark::State& state) { runBareTimeoutBursts(state); }
BENCHMARK(BM_BareTimeoutLastChangeToRequest)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
